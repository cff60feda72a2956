// The server's creatable classes, as DllGetClassObject looks them up.
#pragma once

#include <span>

#include "platform/com/classfactory.h"

std::span<const ObjectMapEntry> ServerObjectMap();
