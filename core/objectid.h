// The process-wide object counter: every map view and every login object takes the next number,
// so no two of them share an id (the id their requests carry). UI thread only.
#pragma once

namespace CG {
// Increments the counter and returns its new value (1 for the first object).
int NextObjectId();
}  // namespace CG
