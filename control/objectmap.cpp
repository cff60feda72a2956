/*
 * Pairs each creatable class's CLSID with its factory in a static table, so the returned span
 * stays valid.
 */
#include "control/objectmap.h"

#include "control/drovikan.h"
#include "control/login.h"

namespace {
const ObjectMapEntry kObjectMap[] = {
    {&TypeLib::CLSID_Drovikan, &FactoryOf<CDrovikan>},
    {&TypeLib::CLSID_Login, &FactoryOf<CLogin>},
};
}  // namespace

std::span<const ObjectMapEntry> ServerObjectMap() { return kObjectMap; }
