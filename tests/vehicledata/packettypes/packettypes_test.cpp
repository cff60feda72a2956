/*
 * Checks the packet type table from both directions: a code must lead to its id, and an id must
 * lead to its row, code, name and group. The reference is a list of codes written by hand, in
 * which the array position is the id, so a row that moves or changes its code fails against it.
 * Further tests pin the order of the code index, totals over the rows and the full content of
 * chosen rows. Bad input is covered as well, with null, wrong case, ids out of range and short
 * buffers. The last test replaces a text for the whole process, so a new test that reads the same
 * text would depend on the order of the tests.
 */
#include "vehicledata/packettypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "core/texttable.h"

namespace {

using namespace PacketTypeTable;

// The codes in id order, written out independently of the table's data file.
constexpr const char* kCodesById[kPacketTypeCount] = {
    "", "MARK", "NULL", "ACC+", "ACC-", "ACLC", "ACL-", "C333", "C334", "SPD2",  // 0-9
    "C445", "C447", "C448", "C328", "C345", "C330", "C331", "C332", "C335", "C329",  // 10-19
    "C521", "C618", "C622", "C619", "C623", "C620", "C624", "C621", "C625", "C632",  // 20-29
    "C633", "C636", "C637", "ACDT", "ACD-", "TRP+", "TRP-", "MOV+", "MOV-", "IDLE",  // 30-39
    "REG+", "REG-", "ROT+", "ROT-", "C548", "C604", "SCR+", "SCR-", "SPD+", "C551",  // 40-49
    "C552", "SPD-", "ACT+", "ACT-", "C341", "C342", "C343", "C344", "C549", "C574",  // 50-59
    "C592", "C949", "BOOT", "C553", "C554", "C510", "C511", "C512", "C513", "C544",  // 60-69
    "C545", "C546", "C547", "C424", "C425", "C426", "C427", "C432", "C433", "NTID",  // 70-79
    "C481", "C651", "C526", "C664", "C665", "C593", "C422", "C423", "C733", "C914",  // 80-89
    "C915", "C671", "C946", "C947", "C696", "C713", "C707", "C813", "C711", "C712",  // 90-99
    "C738", "C739", "C725", "HJAK", "HJA-", "C744", "C745", "C538", "C746", "C747",  // 100-109
    "D088", "D089", "D090", "D091", "C760", "C761", "D092", "D093", "D094", "D095",  // 110-119
    "C748", "C749", "C750", "C751", "C752", "C753", "C754", "C755", "C918", "C919",  // 120-129
    "C920", "C921", "C756", "C757", "C812", "C909", "C916", "C917", "C800", "C801",  // 130-139
    "C759", "C937", "C815", "C816", "C817", "C726", "C727", "C728", "C729", "C730",  // 140-149
    "C731", "C802", "C803", "C804", "C899", "C908", "O10B", "O10F", "O110", "O111",  // 150-159
    "O11F", "O101", "O151", "O131", "O902", "O90A", "C821", "C822", "C823", "C824",  // 160-169
    "C825", "C826", "C827", "C828", "C829", "C948", "C834", "C835", "C836", "C837",  // 170-179
    "C838", "C839", "C840", "C841", "C842", "C851", "C852", "C853", "C854", "C855",  // 180-189
    "C856", "C857", "C858", "C860", "C862", "C863", "C864", "C865", "C866", "C867",  // 190-199
    "C868", "C869", "C870", "C871", "C872", "C873", "C874", "C875", "C876", "C877",  // 200-209
    "C878", "C879", "C880", "C881", "C882", "C883", "C884", "C885", "C886", "C887",  // 210-219
    "C888", "C889", "C890", "C891", "C892", "C893", "C894", "C905", "C906", "C907",  // 220-229
    "C922", "C923", "C924", "C925", "C926", "C927", "C928", "C929", "C930", "C931",  // 230-239
    "C932", "C933", "C934", "C935", "D033", "D034", "D035", "D036", "D037", "D038",  // 240-249
    "D039", "D040", "D041", "D042", "D043", "D044", "D045", "D046", "D047", "D048",  // 250-259
    "D049", "D050", "D051", "C951", "D096", "D097", "D098", "D099", "D100", "D101",  // 260-269
    "D102", "D103", "D104", "D105", "D106", "D107", "D108", "D109", "D110", "D111",  // 270-279
    "D112", "D113", "D114", "D115", "D116", "D117", "D118", "D119", "D120", "D121",  // 280-289
    "D122", "D123", "D124", "D125", "D126", "D127", "D128", "D129", "D130", "D131",  // 290-299
    "D132", "D133", "D134", "C938", "C939", "C940", "C941", "C942", "C943", "C944",  // 300-309
    "C346", "C348", "C953", "C954", "C955", "C956", "C957", "C970", "C958", "C959",  // 310-319
    "C960", "C961", "C962", "C952", "C963", "D178", "D179", "D180", "D181", "C964",  // 320-329
    "C965", "D060", "C972", "C973", "C974", "C975", "C976", "C977", "C978", "C979",  // 330-339
    "SLLM", "D052", "D055", "D053", "D056", "D054", "D057", "D058", "D059", "D062",  // 340-349
    "D063", "D064", "D065", "D066", "D067", "D068", "D069", "D070", "D071", "D072",  // 350-359
    "D073", "D074", "D075", "D186", "D187", "D188", "D189", "D190", "D191", "D192",  // 360-369
    "D193", "D194", "D195", "D196", "D197", "D147", "D148", "D149", "D150", "D151",  // 370-379
    "D152", "D166", "D167", "C560", "C561",  // 380-384
};

// Returning a string copies the characters, so EXPECT_EQ compares texts and not addresses.
std::u16string Name(int language, int id) { return GetName(language, id); }

TEST(PacketTypeTable, FindByCodeFindsEveryCode) {
  // The loop checks two things at once: the lookup returns the id, and row number id of kRows
  // carries the same code, so the rows must stay in id order.
  for (int id = 0; id < kPacketTypeCount; ++id) {
    EXPECT_EQ(FindByCode(kCodesById[id]), id) << kCodesById[id];
    EXPECT_STREQ(kRows[id].Code, kCodesById[id]);
  }
}

TEST(PacketTypeTable, FindByCodeEdgeCases) {
  // A comma may follow MARK, so "MARK,120.5,3" gives 1, but "C510,12.5" gives -1 although "C510"
  // alone is 65. Longer, shorter and lower-case spellings are unknown codes. The empty text is a
  // real code, that of row 0, and must not be reported as unknown.
  const std::pair<const char*, int> cases[] = {
      {"MARK", 1},   {"MARK,120.5,3", 1}, {"MARKS", -1}, {"MARK1", -1}, {"C510", 65}, {"HJA-", 104},
      {"ACL-", 6},   {"C510,12.5", -1},   {"C5100", -1}, {"C51", -1},   {"", 0},      {"mark", -1},
      {"c510", -1},  {"ZZZZ", -1},        {"\x01", -1},  {"\xFF\xFF\xFF\xFF", -1},  {"0000", -1},
      {"D197", 374}, {"ACC+", 3},         {"O90A", 165},
  };
  for (const auto& [code, id] : cases) EXPECT_EQ(FindByCode(code), id) << code;
  // Null and the empty text differ: null is no code and gives -1, the empty text gives 0.
  EXPECT_EQ(FindByCode(nullptr), -1);
}

TEST(PacketTypeTable, FindByCodeWConvertsTheWideCode) {
  EXPECT_EQ(FindByCodeW(u"C510"), 65);
  EXPECT_EQ(FindByCodeW(u"HJA-"), 104);
  EXPECT_EQ(FindByCodeW(u""), 0);
  EXPECT_EQ(FindByCodeW(nullptr), -1);
  // The 46 units do not make the lookup fail, because MARK followed by a comma is decided at the
  // front of the text. The next case is also long but has a blank after C510, so it stays unknown.
  EXPECT_EQ(FindByCodeW(u"MARK,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17"), 1);  // longer than 31
  EXPECT_EQ(FindByCodeW(u"C510 with a long tail of more than thirty-one units"), -1);
  // A letter beyond ASCII must not be turned into something that matches a code.
  EXPECT_EQ(FindByCodeW(u"C\u0130510"), -1);
}

TEST(PacketTypeTable, CodeIndexIsSortedBytewise) {
  EXPECT_EQ(kCodeIndex[0], 0);  // the empty code first
  // As many distinct ids as there are rows means that no id occurs twice in the index.
  std::set<int> ids(kCodeIndex.begin(), kCodeIndex.end());
  EXPECT_EQ(ids.size(), static_cast<size_t>(kPacketTypeCount));
  for (int i = 1; i < kPacketTypeCount; ++i) {
    // Strictly less also rules out two rows with the same code, which a test for "not greater"
    // would let through.
    EXPECT_LT(CompareCodes(kCodeIndex[i - 1], kCodeIndex[i]), 0) << i;
    // The same order is checked a second time without CompareCodes. std::string compares its chars
    // as unsigned bytes, so an error in CompareCodes cannot hide itself here.
    EXPECT_LT(std::string(kRows[kCodeIndex[i - 1]].Code), std::string(kRows[kCodeIndex[i]].Code));
  }
  EXPECT_LT(CompareCodeTexts("ACC+", "ACC-"), 0);
  // As a signed char 0xC3 would be -61 and sort before 'Z' (90); as an unsigned byte it is 195 and
  // sorts after it.
  EXPECT_GT(CompareCodeTexts("\xC3", "Z"), 0);  // unsigned bytes
}

TEST(PacketTypeTable, Counts) {
  std::set<std::string> codes;
  int hasValue = 0;
  int information = 0;
  for (const PacketTypeRow& row : kRows) {
    codes.insert(row.Code);
    // Adding up the flags counts the rows, which holds because the checks below limit a flag to 0
    // or 1.
    hasValue += row.HasValue;
    information += row.Information;
    EXPECT_LE(row.HasValue, 1);
    EXPECT_LE(row.Information, 1);
    EXPECT_GE(row.ValueKind, 0);
    EXPECT_LE(row.ValueKind, 19);
    EXPECT_NE(row.ValueKind, 6);  // no row uses kind 6
    EXPECT_GE(row.Decimals, 0);
    EXPECT_LE(row.Decimals, 2);
    // NameKey is used to look up a text, so it has to lie within 0 to kTextKeyCount - 1.
    EXPECT_GE(row.NameKey, 0);
    EXPECT_LT(row.NameKey, kTextKeyCount);
  }
  // The set drops repetitions, so 385 entries mean 385 different codes. A new row changes this
  // total and possibly the two after it.
  EXPECT_EQ(codes.size(), 385u);
  EXPECT_EQ(hasValue, 222);
  EXPECT_EQ(information, 171);
  EXPECT_EQ(kPacketTypeCount - information, 214);
}

TEST(PacketTypeTable, SpotRows) {
  struct Spot {
    int id;
    const char* code;
    int nameKey, groupKey, valueKind, decimals, hasValue, information;
  };
  // The numbers stand in the order of the struct: {65, "C510", 677, 676, 4, 1, 1, 1} is name key
  // 677, group key 676, value kind 4, one decimal, has a value, is information. HasValue does not
  // follow from ValueKind: row 78 has kind 4 without a value, row 303 has kind 0 with one.
  const Spot spots[] = {
      {0, "", 465, 309, 0, 0, 0, 1},        {1, "MARK", 465, 309, 0, 0, 0, 1},
      {9, "SPD2", 359, 309, 2, 0, 1, 0},    {20, "C521", 744, 746, 0, 0, 0, 0},
      {61, "C949", 177, 175, 11, 2, 1, 1},  {65, "C510", 677, 676, 4, 1, 1, 1},
      {78, "C433", 675, 676, 4, 1, 0, 0},   {135, "C909", 509, 640, 19, 0, 1, 1},
      {141, "C937", 505, 309, 1, 0, 0, 0},  {183, "C841", 52, 150, 10, 1, 1, 1},
      {251, "D040", 53, 150, 9, 0, 1, 1},   {264, "D096", 155, 150, 1, 0, 1, 1},
      {303, "C938", 40, 448, 0, 0, 1, 0},   {305, "C940", 442, 448, 17, 2, 1, 0},
      {307, "C942", 443, 448, 16, 2, 1, 0}, {323, "C952", 581, 309, 0, 0, 0, 0},
      {349, "D062", 647, 643, 0, 0, 0, 0},  {381, "D166", 803, 640, 15, 1, 1, 1},
      {384, "C561", 196, 640, 0, 0, 0, 0},
  };
  for (const Spot& s : spots) {
    const PacketTypeRow* row = GetRow(s.id);
    // ASSERT leaves the test here, so a missing row is not dereferenced below.
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Id, s.id);
    EXPECT_STREQ(row->Code, s.code);
    EXPECT_EQ(row->NameKey, s.nameKey) << s.id;
    EXPECT_EQ(row->GroupKey, s.groupKey) << s.id;
    EXPECT_EQ(row->ValueKind, s.valueKind) << s.id;
    EXPECT_EQ(row->Decimals, s.decimals) << s.id;
    EXPECT_EQ(row->HasValue, s.hasValue) << s.id;
    EXPECT_EQ(row->Information, s.information) << s.id;
  }
  EXPECT_EQ(GetRow(-1), nullptr);
  // The count is one past the last id: 384 still has a row, 385 has none.
  EXPECT_EQ(GetRow(kPacketTypeCount), nullptr);
  // The named constants are positions in the table, so a row put in before one of them shifts it
  // away from its constant. PKT_UNDEFINED equals the -1 that a failed code lookup returns.
  EXPECT_EQ(PKT_LOCATION_MARK, 1);
  EXPECT_EQ(PKT_TEMPERATURE_SENSOR_1, 65);
  EXPECT_EQ(PKT_DEVICE_SLEEP, 384);
  EXPECT_EQ(PKT_TYPE_MAX, kPacketTypeCount);
  EXPECT_EQ(PKT_UNDEFINED, -1);
}

TEST(PacketTypeTable, NamesAndGroupsInEnglish) {
  // Id 56 is a known row whose own name is "Undefined Packet Type". An id outside the table gives
  // an empty name instead.
  const std::pair<int, const char16_t*> names[] = {
      {0, u"Location Information"},   {2, u"No GPS Signal"},      {5, u"Emergency Alarm"},
      {6, u"Emergency Ended"},        {7, u"Ignition Switched On"}, {8, u"Ignition Switched Off"},
      {9, u"Speed Alarm"},            {21, u"Door Opened"},       {22, u"Door Closed"},
      {39, u"Idling Alarm"},          {43, u"Exited Route"},      {65, u"Temperature (Sensor 1)"},
      {68, u"Temperature (Sensor 4)"}, {80, u"Humidity"},         {82, u"Dew Point"},
      {103, u"Vehicle Being Towed Alarm"}, {104, u"Towing ended"}, 
      {384, u"Device is sleeping."},  {56, u"Undefined Packet Type"}, {302, u"CAN Bus Values"},
  };
  for (const auto& [id, name] : names) EXPECT_EQ(Name(ENGLISH, id), name) << id;

  const std::pair<int, const char16_t*> groups[] = {
      {0, u"GPS"},      {5, u"Sensors"}, {20, u"Driver Identification Unit"}, {44, u"Device Status"},
      {65, u"Temperature Sensor"}, {145, u"OBD"}, {176, u"CAN Bus"}, {303, u"Kinematic"}, {352, u"Shuttle"},
  };
  for (const auto& [id, group] : groups) EXPECT_EQ(std::u16string(GetGroupName(ENGLISH, id)), group) << id;
}

TEST(PacketTypeTable, OutOfRangeIdsGiveEmptyAnswers) {
  for (int id : {-1, kPacketTypeCount, 100000}) {
    EXPECT_EQ(Name(ENGLISH, id), u"");
    EXPECT_EQ(std::u16string(GetGroupName(ENGLISH, id)), u"");
    // Both outputs start with values other than 0, so the zeros expected below prove that the call
    // writes them for a bad id too.
    int kind = 7;
    BYTE hasValue = 1;
    EXPECT_EQ(std::u16string(GetNameAndValueKind(ENGLISH, id, &kind, &hasValue)), u"");
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(hasValue, 0);
    // The buffer starts filled for the same reason: a bad id must empty it and not leave the old
    // text.
    char code[8] = "x";
    EXPECT_EQ(GetCode(code, 8, id), 0);
    EXPECT_STREQ(code, "");
  }
}

TEST(PacketTypeTable, NameFollowsLanguageAndValueKind) {
  EXPECT_EQ(Name(TURKISH, 56), TextLookup(TURKISH, 782));
  EXPECT_EQ(Name(MACEDONIAN, 56), u"Undefined Packet Type");  // no column: English
  int kind = -1;
  BYTE hasValue = 0;
  EXPECT_EQ(std::u16string(GetNameAndValueKind(ENGLISH, 65, &kind, &hasValue)), u"Temperature (Sensor 1)");
  EXPECT_EQ(kind, 4);
  EXPECT_EQ(hasValue, 1);
  // Both outputs are optional; null means the caller wants the name alone.
  EXPECT_EQ(std::u16string(GetNameAndValueKind(ENGLISH, 2, nullptr, nullptr)), u"No GPS Signal");
  kind = -1;
  // Without a language argument the name comes in the user's language. Key 359 is the name key of
  // row 9.
  EXPECT_EQ(GetNameAndValueKind(9, &kind, &hasValue), TextLookup(GetUserLanguage(), 359));  // current language
  EXPECT_EQ(kind, 2);
}

TEST(PacketTypeTable, GetCodeIsBounded) {
  char code[8];
  // The result is the length without the terminator.
  EXPECT_EQ(GetCode(code, sizeof code, 65), 4);
  EXPECT_STREQ(code, "C510");
  // Three chars hold "C5" and the terminator. The cut text is still terminated, and -1 tells the
  // caller that it is incomplete.
  EXPECT_EQ(GetCode(code, 3, 65), -1);
  EXPECT_STREQ(code, "C5");
  // A result of 0 is the true length of the empty code. An id out of range gives 0 as well, so the
  // result alone does not tell the two apart.
  EXPECT_EQ(GetCode(code, sizeof code, 0), 0);
  EXPECT_STREQ(code, "");
}

// Changes process-wide state (an override of key 509); no other test here reads that key.
TEST(PacketTypeTable, NameFollowsOverrides) {
  // The override names its key by text; this one is key 509, the name key of row 135.
  ASSERT_TRUE(SetTextOverride(u"MIKSER_DONUS_HIZI", u"Drum speed"));
  EXPECT_EQ(Name(ENGLISH, 135), u"Drum speed");
  // One override replaces the text in both languages, not just in the current one.
  EXPECT_EQ(Name(TURKISH, 135), u"Drum speed");
}

}  // namespace
