#include "control/objectmap.h"

#include "control/login.h"

namespace {
// The control's class joins this map with the control itself.
const ObjectMapEntry kObjectMap[] = {
    {&TypeLib::CLSID_Login, &FactoryOf<CLogin>},
};
}  // namespace

std::span<const ObjectMapEntry> ServerObjectMap() { return kObjectMap; }
