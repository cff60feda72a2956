/*
 * Writes a vehicle's map label by going down a fixed list of columns and letting LabelWriter
 * append a line for those that are on and have a text. The writer works straight into the caller's
 * VehicleLabel buffer through a TextBuilder, so the order of the calls is the order of the lines
 * and decides which texts are lost when the buffer fills. Values come from the node and its latest
 * report, or, for humidity, temperature, door and liquid readings, from its stored reports. The
 * title length is settled by the first line written.
 */
#include "vehicles/vehiclelabel.h"

#include <string>

#include "core/textbuilder.h"
#include "core/texttable.h"
#include "core/units.h"
#include "vehicledata/cplog.h"
#include "vehicledata/lazytext.h"
#include "vehicledata/node.h"
#include "vehicledata/packettypes.h"
#include "vehicles/vehiclesonmap.h"

namespace {

constexpr int kHumidityType = 80;
constexpr int kLiquidLevelType = 91;
constexpr int kLastYearWithoutSensorDate = 2001;

// Columns that may supply the title. Membership alone is not enough: Line also asks that nothing
// was written before, so a card driver's name that follows a phone number line is no title.
bool IsTitleColumn(int column) {
  switch (column) {
    case COL_VEHICLE:
    case COL_LICENSE_PLATE:
    case COL_DRIVER:
    case COL_CREW:
    case COL_SERVICE_NO:
    case COL_NODE:
    case COL_NODE_GROUP:
    case COL_SCDRIVER:
      return true;
    default:
      return false;
  }
}

class LabelWriter {
 public:
  LabelWriter(const IniSettings::Columns& columns, VehicleLabel* label)
      : columns_(columns), label_(label), builder_{label->Text, kLabelCapacity, 0, false} {
    label->Text[0] = 0;
    label->TitleLength = -1;
  }

  // The range check comes before the lookup, so a column number outside the flags counts as off.
  // That holds for -1 too, which is why the Line overloads test for a negative column before
  // asking here.
  bool On(int column) const {
    return column >= 0 && column < kColumnCount && columns_[static_cast<std::size_t>(column)] != 0;
  }

  // One line made of the pieces, when the column is on (-1: always) and the first piece is not
  // empty.
  void Line(int column, std::initializer_list<const WCHAR*> pieces) {
    if (column >= 0 && !On(column)) return;
    const WCHAR* first = *pieces.begin();
    // Only the first piece decides whether there is a line. Callers that put a caption first must
    // therefore test the value themselves, or the caption would stand alone.
    if (first == nullptr || first[0] == 0) return;
    const bool firstLine = builder_.length == 0 && !builder_.overflow;
    if (!firstLine) builder_.Append(u"\r\n");
    for (const WCHAR* piece : pieces) builder_.Append(piece);
    // Measured before the next line's separator is added, so the length covers the title's
    // characters alone: a first line "AB 12" gives 5. A title that did not fit is not recorded.
    if (firstLine && IsTitleColumn(column) && !builder_.overflow) label_->TitleLength = builder_.length;
  }
  // The column is asked first: a label is built for every vehicle drawn and most columns are
  // off, so a column that is off reads nothing of the record.
  void Line(int column, const std::u16string& text) {
    if (column >= 0 && !On(column)) return;
    Line(column, {text.c_str()});
  }
  // A text made when first read is read (and so made) only when its column is on.
  template <int N, typename Recipe>
  void Line(int column, const LazyText<N, Recipe>& text) {
    if (column >= 0 && !On(column)) return;
    Line(column, {text.Text()});
  }

 private:
  const IniSettings::Columns& columns_;
  VehicleLabel* label_;
  TextBuilder builder_;
};

// A type outside the table gives an empty name, which Line then drops, so an unknown packet type
// leaves no line.
const WCHAR* PacketTypeName(int type) {
  return type >= 0 && type < kPacketTypeCount ? PacketTypeTable::GetName(GetUserLanguage(), type) : u"";
}

// The display time of a sensor report when its year is past 2001.
const WCHAR* SensorDateText(const CPLOG* report) {
  return report != nullptr && report->LocalDateTime.wYear > kLastYearWithoutSensorDate ? report->DisplayTimeText : u"";
}

}  // namespace

// The pieces of a line are looked up, formatted or found among the stored reports only when its
// column is on: a label is built for every vehicle drawn, every frame.
void BuildVehicleLabel(const CNode& node, const IniSettings::Columns& columns, VehicleLabel* label) {
  LabelWriter w(columns, label);
  const CPLOG& r = node.State.LatestReport;
  const int speedUnit = CG::Units.speedUnit;
  const int distanceUnit = CG::Units.distanceUnit;
  WCHAR number[32] = {};

  w.Line(COL_VEHICLE, node.DisplayName);
  w.Line(COL_LICENSE_PLATE, node.LicensePlate);
  w.Line(COL_DRIVER, node.Driver);
  w.Line(COL_CREW, node.AlternateNameE);
  w.Line(COL_SERVICE_NO, node.AlternateNameO);
  w.Line(COL_NODE, node.VehicleId);
  w.Line(COL_NODE_GROUP, node.Group);
  w.Line(COL_VEHICLE_PHONE_NO, node.VehiclePhone);
  w.Line(COL_DRIVER_PHONE_NO, node.DriverPhone);
  w.Line(COL_BELONGS_TO, node.Owner);
  w.Line(COL_VEHICLE_TYPE, node.FurtherText1);
  w.Line(COL_VEHICLE_CLASS, node.VehicleClass);
  w.Line(COL_VEHICLE_BRAND, node.Brand);
  w.Line(COL_VEHICLE_MODEL, node.Model);
  w.Line(COL_LOAD, node.FurtherText2);
  // The guard stands outside Line because the pieces are evaluated before the call: without it the
  // card reader text would be translated even for a column that is off.
  if (w.On(COL_SCDRIVER)) w.Line(COL_SCDRIVER, {TranslateCardReaderError(r.DriverText.c_str())});
  w.Line(COL_DATETIME, r.DisplayTimeText);
  w.Line(COL_LAST_COMMUNICATION_DATETIME, node.State.LastCommunicationText);
  if (w.On(COL_SPEED) && r.Speed > 0) w.Line(COL_SPEED, {r.SpeedText, u" ", GetSpeedUnitName(speedUnit)});
  if (w.On(COL_PKTTYPE)) w.Line(COL_PKTTYPE, {PacketTypeName(r.PacketType)});
  w.Line(COL_DOUBLE_VALUE, r.PacketValueText);
  w.Line(COL_RADIO_STATUS, {r.RadioStatusName});
  if (w.On(COL_DAILY_DISTANCE)) w.Line(COL_DAILY_DISTANCE, {node.DailyDistanceText, u" ", GetDistanceUnitName(distanceUnit)});
  if (w.On(COL_ODOMETER) && r.Odometer > 0) w.Line(COL_ODOMETER, {r.OdometerText, u" ", GetDistanceUnitName(distanceUnit)});
  // Zero and kNoValue give no line, while other negative altitudes are still written.
  if (w.On(COL_ALTITUDE) && r.Altitude != 0 && r.Altitude != kNoValue) {
    w.Line(COL_ALTITUDE, {r.AltitudeText, u" ", GetDistanceUnitName(CG::Units.altitudeUnit)});
  }
  w.Line(COL_CELLINFO, node.State.CellLocationInfo);
  if (w.On(COL_STANDSTILL) && r.StandstillSeconds > 0) w.Line(COL_STANDSTILL, {GetText(232), u" ", r.StandstillText});
  if (w.On(COL_IDLING) && r.IdlingSeconds > 0) w.Line(COL_IDLING, {GetText(596), u" ", r.IdlingText});
  if (w.On(COL_IGNTIME) && r.IgnitionSeconds > 0) w.Line(COL_IGNTIME, {GetText(458), u" ", r.IgnitionText});
  if (w.On(COL_FUEL_LEVEL_PERCENT) && r.FuelLevelPercent > 0) {
    FormatPercent(number, 32, r.FuelLevelPercent, 0, true);
    w.Line(COL_FUEL_LEVEL_PERCENT, {GetText(845), u" ", number});
  }
  if (w.On(COL_FUEL_LEVEL_LITRE) && r.FuelLevelLitre > 0) w.Line(COL_FUEL_LEVEL_LITRE, {GetText(845), u" ", r.FuelLevelLitreText, u" ", GetText(487)});
  if (w.On(COL_TRAILERID) && !node.State.TrailerId.empty()) w.Line(COL_TRAILERID, {GetText(223), u" ", node.State.TrailerId.c_str()});
  if (w.On(COL_MIXER_SPEED) && r.MixerSpeedText[0] != 0) w.Line(COL_MIXER_SPEED, {GetText(509), u" ", r.MixerSpeedText});
  // One lookup serves both humidity columns and is made when either is on. A null result skips
  // both lines.
  const CPLOG* humidity = w.On(COL_HUMIDITY) || w.On(COL_HUMIDITY_DATE) ? node.State.GetStored(kHumidityType) : nullptr;
  if (humidity != nullptr) {
    if (humidity->HumidityText[0] != 0) {
      FormatPercent(number, 32, humidity->Humidity, 1, true);
      w.Line(COL_HUMIDITY, {number});
    }
    w.Line(COL_HUMIDITY_DATE, humidity->DisplayTimeText);
  }
  for (int sensor = 1; sensor <= kTemperatureSensorCount; ++sensor) {
    if (!w.On(COL_TEMPERATURE_SENSOR_1 + sensor - 1) && !w.On(COL_TEMPERATURE_SENSOR_1_DATE + sensor - 1)) continue;
    // Sensor n is read from packet type 64 + n, so sensor 1 from type 65. The column arithmetic
    // needs the sensor columns, and likewise their date columns, to be numbered consecutively.
    const CPLOG* t = node.State.GetStored(64 + sensor);
    if (t != nullptr) w.Line(COL_TEMPERATURE_SENSOR_1 + sensor - 1, {t->TemperatureText, u" ", GetTemperatureUnitName(CG::Units.temperatureUnit)});
    w.Line(COL_TEMPERATURE_SENSOR_1_DATE + sensor - 1, {SensorDateText(t)});
  }
  for (int sensor = 1; sensor <= 4; ++sensor) {
    if (!w.On(COL_DOOR_SENSOR_1 + sensor - 1) && !w.On(COL_DOOR_SENSOR_1_DATE + sensor - 1)) continue;
    const CPLOG* door = node.State.GetLatestDoorPLOG(sensor);
    if (door != nullptr) w.Line(COL_DOOR_SENSOR_1 + sensor - 1, {PacketTypeName(door->PacketType)});
    w.Line(COL_DOOR_SENSOR_1_DATE + sensor - 1, {SensorDateText(door)});
  }
  const bool anyLiquid = w.On(COL_LIQUID_LEVEL_PERCENT) || w.On(COL_LIQUID_LEVEL_LITRE) || w.On(COL_LIQUID_LEVEL_DATE);
  const CPLOG* liquid = anyLiquid ? node.State.GetStored(kLiquidLevelType) : nullptr;
  if (liquid != nullptr && liquid->LiquidLevelPercent != kNoValueReal) {
    w.Line(COL_LIQUID_LEVEL_PERCENT, liquid->LiquidLevelPercentText);
  }
  // Litres fall back to the latest report only when no liquid level report is stored. A stored one
  // without a litre value gives no line, and percentage and date have no fallback.
  const CPLOG& litres = liquid != nullptr ? *liquid : r;
  if (anyLiquid && litres.LiquidLevelLitre != kNoValueReal) w.Line(COL_LIQUID_LEVEL_LITRE, litres.LiquidLevelLitreText);
  w.Line(COL_LIQUID_LEVEL_DATE, {SensorDateText(liquid)});
  w.Line(COL_ROUTE, {r.RouteText});
  w.Line(COL_ROUTE_DEPARTURE, {r.RouteDepartureText});
  // Entry i belongs to column COL_ADDRESS_BUILDING_REGION + i, so this order must follow the
  // numbering of the address columns: entry 2, the district, goes with the third of them.
  constexpr int kLabelAddressParts[9] = {ADDR_BUILDING, ADDR_ROAD,     ADDR_DISTRICT, ADDR_VILLAGE, ADDR_POSTAL_CODE,
                                         ADDR_TOWN,     ADDR_CITY,     ADDR_COUNTRY,  ADDR_LAKE_RIVER_SEA_OCEAN};
  for (int part = 0; part < 9; ++part) {
    if (w.On(COL_ADDRESS_BUILDING_REGION + part)) {
      w.Line(COL_ADDRESS_BUILDING_REGION + part, {r.GetAddressPart(kLabelAddressParts[part])});
    }
  }
  w.Line(COL_LATITUDE, r.LatitudeText);
  w.Line(COL_LONGITUDE, r.LongitudeText);
  w.Line(COL_CHARGE_PERCENT, node.State.ChargePercentText);
  if (w.On(COL_POWER_LEVEL) && node.State.PowerLevelText[0] != 0) w.Line(COL_POWER_LEVEL, {GetText(14), u" ", node.State.PowerLevelText, u" V"});
  // No column governs these lines or the attribute rows below. With -1 they are written whatever
  // the user's choice, and they leave the label without a title when they come first.
  if (node.State.LoadedState == 1) w.Line(-1, {GetText(56)});
  if (node.State.LoadedState == 2) w.Line(-1, {GetText(60)});
  for (int i = 0; i < node.Attributes.Count(); ++i) {
    const NodeSubRecord& row = node.Attributes[i];
    if (!row.IsFree() && row.LabelShown != 0) w.Line(-1, row.Value);
  }
}
