/*
 * Hands out increasing object numbers from one unsynchronized counter.
 */
#include "core/objectid.h"

namespace CG {
namespace {
int g_objectCounter = 0;
}

int NextObjectId() { return ++g_objectCounter; }
}  // namespace CG
