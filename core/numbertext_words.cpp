#include "core/numbertext_words.h"

namespace Words {
namespace {

struct Word {
  int key;
  const WCHAR* text;
};

// English texts of the keys the formatters use, until the text table serves them.
constexpr Word kWords[] = {
    {kSec, u"sec"},       {kMin, u"min"},       {kHr, u"hr"},
    {kDays, u"day(s)"},   {kNorth, u"North"},   {kEast, u"East"},
    {kLatitude, u"Latitude"}, {kLongitude, u"Longitude"}, {kKm, u"km"},
    {kMile, u"mile"},     {kNauticalMile, u"nm"}, {kMetre, u"m"},
    {kFeet, u"ft"},       {kKmPerHour, u"km/h"}, {kMph, u"mph"},
    {kKnot, u"kn"},       {kRpm, u"rpm"},       {kHours, u"hour(s)"},
    {kLitre, u"liter"},   {kLitrePerHour, u"lt/hr"}, {kLitrePer100Km, u"lt/100km"},
    {kVoltage, u"Voltage"},
};

}  // namespace

const WCHAR* Text(int key) {
  for (const Word& w : kWords) {
    if (w.key == key) return w.text;
  }
  return u"";
}

int Language() { return 1; }

}  // namespace Words
