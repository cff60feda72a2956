// The map label of a vehicle: the texts of the columns the user chose for map labels, one line
// each in a fixed order, cut once the 400-unit buffer is full. The title is the first line when
// it comes from a title column (name, plate, driver, crew, service number, id, group, card
// driver).
//
// Thread: the UI thread only.
#pragma once

#include <array>

#include "core/inisettings.h"
#include "platform/win/wintypes.h"

class CNode;

inline constexpr int kLabelCapacity = 400;

struct VehicleLabel {
  WCHAR Text[kLabelCapacity] = {};
  int TitleLength = -1;  // units of the title line; -1: no title
};

// Builds the label of the vehicle for the column flags (one per COLUMN value).
void BuildVehicleLabel(const CNode& node, const IniSettings::Columns& columns, VehicleLabel* label);
