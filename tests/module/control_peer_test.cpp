// The control as a host uses it: created by ProgID from the library, its session set up and
// started by member name through IDispatch, the vehicles and their report fields read back by
// name while the stand-in application server on 127.0.0.1 sends them; the vehicle commands and
// address searches arrive at the stand-in as their exact request lines.
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "control/idrovikan.h"
#include "moduletest.h"
#include "platform/com/connectionpoint.h"
#include "platform/win/window.h"
#include "support/peerprocess.h"
#include "support/recordingsink.h"

namespace {

using namespace ModuleTest;

constexpr DWORD kSafetyLimitMs = 30000;

class ControlPeerTest : public PeerSuite<RegistryFixture> {
 protected:
  void SetUp() override {
    RegistryFixture::SetUp();
    ASSERT_TRUE(peer_->Running());
    peer_->Control("clear");
    ASSERT_EQ(exports_.registerServer(), S_OK);
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"tesmolyDesktop.Drovikan", &clsid), S_OK);
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IDispatch::kIid, control_.PutVoid()), S_OK);
    ComPtr<IConnectionPointContainer> container = control_.As<IConnectionPointContainer>();
    ASSERT_EQ(container->FindConnectionPoint(TypeLib::DIID__IDrovikanEvents, point_.Put()), S_OK);
    ASSERT_EQ(point_->Advise(&sink_, &cookie_), S_OK);
  }
  void TearDown() override {
    if (control_) Call(u"StopSession", {});
    if (point_) point_->Unadvise(cookie_);
    point_.Reset();
    control_.Reset();
    RegistryFixture::TearDown();
  }

  // A member by name, the arguments in declared order; the member's result.
  Variant Call(const char16_t* member, std::vector<Variant> declared, WORD flags = DISPATCH_METHOD) {
    std::u16string name = member;
    LPOLESTR names[] = {name.data()};
    DISPID id = 0;
    EXPECT_EQ(control_->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK) << ToUtf8(name);
    std::vector<Variant> reversed(declared.rbegin(), declared.rend());
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    DISPID put = DISPID_PROPERTYPUT;
    if (flags == DISPATCH_PROPERTYPUT) {
      params.rgdispidNamedArgs = &put;
      params.cNamedArgs = 1;
    }
    Variant result;
    EXPECT_EQ(control_->Invoke(id, IID_NULL, 0, flags, &params, &result, nullptr, nullptr), S_OK) << ToUtf8(name);
    return result;
  }
  void Put(const char16_t* member, Variant value) { Call(member, {std::move(value)}, DISPATCH_PROPERTYPUT); }
  Variant Get(const char16_t* member) { return Call(member, {}, DISPATCH_PROPERTYGET); }
  static std::string Text(const Variant& v) {
    return v.vt == VT_BSTR && v.bstrVal ? ToUtf8(std::u16string(v.bstrVal, SysStringLen(v.bstrVal))) : "";
  }
  LONG Index(const char16_t* vehicle) { return Call(u"GetNodeIndex", {Variant::Text(vehicle)}).lVal; }
  double Longitude(LONG index) { return Call(u"GetLongitudeX", {Variant::I4(index)}).dblVal; }

  // Sets the data folder, server, user and PINs by name and starts the session, as a script does.
  void StartSession() {
    const std::u16string data = FromUtf8((folder_ / "data").string());
    Call(u"SetStringValue", {Variant::I4(TypeLib::SV_ROOT_PATH), Variant::Text(data)});
    Put(u"ServerAddr", Variant::Text(u"127.0.0.1"));
    Put(u"ServerPort", Variant::I4(peer_->Port()));
    Put(u"UseSSL", Variant::Bool(false));
    Put(u"User", Variant::Text(u"demo"));
    Put(u"PIN1", Variant::Text(u"1234"));
    Put(u"PIN2", Variant::Text(u"5678"));
    Call(u"StartSession", {Variant::Text(u"127.0.0.1"), Variant::I4(peer_->Port()), Variant::Text(u"demo"),
                           Variant::Text(u"1234"), Variant::Text(u"5678"), Variant::Bool(false)});
  }

  ComPtr<IDispatch> control_;
  ComPtr<IConnectionPoint> point_;
  RecordingSink sink_{TypeLib::DIID__IDrovikanEvents};
  DWORD cookie_ = 0;
};

// The JSON string that starts at text[pos] (just past its opening quote), unescaped to UTF-8.
std::string JsonString(const std::string& text, std::size_t pos) {
  std::u16string units;
  for (; pos < text.size() && text[pos] != '"'; ++pos) {
    if (text[pos] != '\\' || pos + 1 >= text.size()) {
      units += static_cast<char16_t>(static_cast<unsigned char>(text[pos]));
      continue;
    }
    const char escaped = text[++pos];
    if (escaped == 'u' && pos + 4 < text.size()) {
      units += static_cast<char16_t>(std::stoi(text.substr(pos + 1, 4), nullptr, 16));
      pos += 4;
    } else {
      const char16_t plain = static_cast<char16_t>(escaped);
      units += escaped == 'r' ? u'\r' : escaped == 'n' ? u'\n' : escaped == 't' ? u'\t' : plain;
    }
  }
  return ToUtf8(units);
}

// Every line of every packet the stand-in received, in order.
std::vector<std::string> ReceivedLines(const PeerProcess& peer) {
  std::vector<std::string> lines;
  const std::string key = "\"pkt\": \"";
  for (const std::string& request : peer.Requests()) {
    const std::size_t at = request.find(key);
    if (at == std::string::npos) continue;
    const std::string packet = JsonString(request, at + key.size());
    for (std::size_t start = 0; start < packet.size();) {
      std::size_t end = packet.find("\r\n", start);
      if (end == std::string::npos) end = packet.size();
      lines.push_back(packet.substr(start, end - start));
      start = end + 2;
    }
  }
  return lines;
}

TEST_F(ControlPeerTest, AScriptStartsTheSessionAndReadsTheVehicles) {
  StartSession();
  EXPECT_TRUE(Text(Get(u"PIN1")).empty()) << "PINs are not readable back";
  EXPECT_EQ(Text(Get(u"ServerAddr")), "127.0.0.1");
  // The definitions and the last positions come with the login batches.
  ASSERT_TRUE(PumpMessagesUntil([&] { return Index(u"V4") >= 0 && Longitude(Index(u"V4")) != -10000; },
                                kSafetyLimitMs));
  const LONG v1 = Index(u"V1");
  EXPECT_EQ(Text(Call(u"GetLicensePlate", {Variant::I4(v1)})), "06 ABC 101");
  EXPECT_EQ(Text(Call(u"GetNode", {Variant::I4(v1)})), "V1");
  EXPECT_FALSE(Text(Get(u"UserGUID")).empty());
  const std::string list = Text(Call(u"GetStringList", {Variant::Text(u"nodelist")}));
  EXPECT_EQ(list.rfind("nodelist,", 0), 0u) << list;
  EXPECT_NE(list.find("06 GHI 303"), std::string::npos) << list;
  const std::string tree = Text(Call(u"GetStringList", {Variant::Text(u"vtree")}));
  EXPECT_EQ(tree.rfind("vtree,", 0), 0u) << tree;
  EXPECT_NE(tree.find("Merkez"), std::string::npos) << tree;

  // A unit change rebuilds the unit texts the members give.
  const std::string kmh = Text(Get(u"SpeedUnitString"));
  Put(u"SpeedUnit", Variant::I4(TypeLib::SPEED_UNIT_MILE_PER_H));
  EXPECT_NE(Text(Get(u"SpeedUnitString")), kmh);
  Put(u"DistanceUnit", Variant::I4(TypeLib::DISTANCE_UNIT_MILE));
  EXPECT_EQ(Get(u"DistanceUnit").lVal, TypeLib::DISTANCE_UNIT_MILE);
  Put(u"SpeedUnit", Variant::I4(TypeLib::SPEED_UNIT_KM_PER_H));
  Put(u"DistanceUnit", Variant::I4(TypeLib::DISTANCE_UNIT_KILOMETER));

  // Live reports reach the vehicle table through the control's screen, which is online now.
  EXPECT_EQ(Get(u"Online").boolVal, VARIANT_TRUE);
  const LONG v3 = Index(u"V3");
  // Newer than the login batch's reports, which the stand-in stamps with its own local time.
  const std::time_t soon = std::time(nullptr) + 60;
  std::tm local{};
  localtime_r(&soon, &local);
  char stamp[16];
  std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &local);
  const std::string line = std::string("PLOG,V3,SPD2,") + stamp + ",32.910000,39.960000,97,15\r\n";
  ASSERT_TRUE(PumpMessagesUntil(
      [&] {
        peer_->Control("push", line);
        return Longitude(v3) == 32.91;
      },
      kSafetyLimitMs));
  EXPECT_DOUBLE_EQ(Call(u"GetSpeed", {Variant::I4(v3)}).dblVal, 97);
  EXPECT_DOUBLE_EQ(Call(u"GetPLOGDbl", {Variant::I4(v3), Variant::I4(1), Variant::I4(TypeLib::PF_DBL_LATITUDE_Y)}).dblVal,
                   39.96);
}

// The switches that live on the control's screens, through the members.
TEST_F(ControlPeerTest, ScreenSwitchesActOnTheControlsScreens) {
  using namespace TypeLib;
  const auto boolean = [&](int value) { return Call(u"GetBooleanValue", {Variant::I4(value)}).boolVal != 0; };
  EXPECT_TRUE(boolean(BV_SHOW_IN_NEW_WINDOW_MENU_ITEM));
  Call(u"SetBooleanValue", {Variant::I4(BV_SHOW_IN_NEW_WINDOW_MENU_ITEM), Variant::Bool(false)});
  EXPECT_FALSE(boolean(BV_SHOW_IN_NEW_WINDOW_MENU_ITEM));
  EXPECT_TRUE(boolean(BV_SHOW_FULL_SCREEN_MENU_ITEM));
  Call(u"SetBooleanValue", {Variant::I4(BV_VIEW_MODE_ICONS_VISIBLE), Variant::Bool(false)});
  EXPECT_FALSE(boolean(BV_VIEW_MODE_ICONS_VISIBLE));
  EXPECT_GE(Call(u"GetIntegerValue", {Variant::I4(IV_CONTEXT_ID)}).lVal, 0);
  EXPECT_EQ(Call(u"GetOneNodeIndex", {}).lVal, -1);
  // A raw request goes to the server with the screen's id.
  StartSession();
  ASSERT_TRUE(PumpMessagesUntil([&] { return Get(u"NodeCount").lVal > 0; }, kSafetyLimitMs));
  Call(u"SetStringValue", {Variant::I4(SV_SNDPKT), Variant::Text(u"U595")});
  ASSERT_TRUE(PumpMessagesUntil(
      [&] {
        for (const std::string& request : peer_->Requests()) {
          if (request.find("\"pkt\": \"U595\"") != std::string::npos) return true;
        }
        return false;
      },
      kSafetyLimitMs));
}

// The route-history image waits for the server's rows, writes the map with them and answers the
// number of rows and the distance. The period ends a second before its end text: the report at
// 09:30 is left out, and a period ending at midnight of 1 September asks up to 31 August 23:59.
TEST_F(ControlPeerTest, ARouteHistoryImageHoldsTheRowsOfThePeriod) {
  StartSession();
  ASSERT_TRUE(PumpMessagesUntil([&] { return Index(u"V1") >= 0; }, kSafetyLimitMs));
  Call(u"SetPosition", {Variant::I4(0), Variant::I4(0), Variant::I4(320), Variant::I4(200)});
  std::u16string name = u"SaveRouteHistoryImage";
  LPOLESTR names[] = {name.data()};
  DISPID id = 0;
  ASSERT_EQ(control_->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  struct Case {
    const char16_t* start;
    const char16_t* end;
    const char* asked;
    LONG rows;
  };
  for (const Case& c : {Case{u"20261201080000", u"20261201093000", "PLD4,V1,20261201080000,20261201092959", 9},
                        Case{u"20260831230000", u"20260901000000", "PLD4,V1,20260831230000,20260831235959", 6}}) {
    SCOPED_TRACE(c.asked);
    const std::filesystem::path file = folder_ / (ToUtf8(c.start) + ".png");
    const std::u16string path = FromUtf8(file.string());
    LONG count = 0;
    DOUBLE distance = 0;
    VARIANT countRef{};
    countRef.vt = VT_I4 | VT_BYREF;
    countRef.plVal = &count;
    VARIANT distanceRef{};
    distanceRef.vt = VT_R8 | VT_BYREF;
    distanceRef.pdblVal = &distance;
    std::vector<Variant> texts;  // owns the four texts
    texts.push_back(Variant::Text(c.end));
    texts.push_back(Variant::Text(c.start));
    texts.push_back(Variant::Text(u"V1"));
    texts.push_back(Variant::Text(path.c_str()));
    std::vector<VARIANT> reversed{distanceRef, countRef, texts[0], texts[1], texts[2], texts[3]};
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    Variant result;
    ASSERT_EQ(control_->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(result.boolVal, VARIANT_TRUE);
    EXPECT_EQ(count, c.rows);  // one report every ten minutes
    EXPECT_GT(distance, 0);
    EXPECT_TRUE(std::filesystem::exists(file));
    bool asked = false;
    for (const std::string& request : peer_->Requests()) asked = asked || request.find(c.asked) != std::string::npos;
    EXPECT_TRUE(asked);
  }
}

// Each vehicle command and address search, called by member name, reaches the stand-in server as
// its exact line: free texts escaped as packet fields, a node id that would start another field
// refused.
TEST_F(ControlPeerTest, CommandsAndAddressSearchesReachTheServerAsTheirExactLines) {
  StartSession();
  ASSERT_TRUE(PumpMessagesUntil([&] { return Index(u"V1") >= 0; }, kSafetyLimitMs));
  peer_->Control("clear");
  struct Case {
    const char16_t* member;
    std::vector<Variant> arguments;
    std::string line;  // empty: nothing is sent
  };
  const auto T = [](const char16_t* text) { return Variant::Text(text); };
  const std::vector<Case> cases = {
      {u"SendDispTextMessage", {T(u"V1"), T(u"Stop, now"), T(u"Yes"), T(u"No\r\n"), T(u"")},
       "DISN,V1,0,YES,Yes,No\\r,,Stop\\v now"},
      {u"SendDispMenu", {T(u"V2"), Variant::I8(-42)}, "U424,V2,-42"},
      {u"CallRequest", {T(u"V1"), T(u"+90 555")}, "CALR,V1,+90 555"},
      {u"OdoCountRequest", {T(u"V3")}, "U358,V3"},
      {u"OdoCountCalibration", {T(u"V1"), T(u"100"), T(u"12.5"), T(u"200"), T(u"20"), Variant::Bool(true)},
       "U356,V1,100,12.500000,200,20.000000,1"},
      {u"SetImageName", {Variant::I4(Index(u"V2")), T(u"truck,red")}, "U367,V2,truck\\vred"},
      {u"GetCurrentLocation", {T(u"V1,U497")}, ""},
      {u"GetCurrentLocation", {T(u"V4")}, "U466,V4"},
      {u"BlockFuel", {T(u"V1")}, "U495,V1"},
      {u"UnblockFuel", {T(u"V1")}, "U496,V1"},
      {u"GetFuelBlockageState", {T(u"V1")}, "U499,V1"},
      {u"SetEmailAddr", {T(u"a,b@x.test")}, "U505,a\\vb@x.test"},
      {u"GetEmailAddr", {}, "U506"},
      {u"SendPacketToUser", {T(u"demo"), T(u"l1\r\nl2,x")}, "U598,demo,l1\\rl2\\vx"},
      {u"SendPacketToUserGroup", {T(u"all of us")}, "U599,all of us"},
      {u"SearchAddress", {Variant::R8(32.5), Variant::R8(39.25), Variant::I4(7), T(u"home, sweet"), Variant::I4(1)},
       "U445,2,32.500000,39.250000,,7,home\\v sweet"},
      {u"AddrSearch", {Variant::R8(32.5), Variant::R8(39.25), Variant::I4(8), T(u"x,y")},
       "U591,32.500000,39.250000,x\\vy,0,,,,,1"},
      {u"AddrSearchIL", {T(u"TR"), T(u"Ank"), Variant::I4(9)}, "U560,TR,Ank"},
      {u"AddrSearchMAHALLE", {T(u"TR"), T(u"w"), T(u"a"), T(u"b"), Variant::I4(9)}, "U562,TR,w,a,b"},
      {u"AddrGetListIL", {T(u"TR"), Variant::I4(10)}, "U564,TR"},
      {u"AddrGetListMAHALLE", {T(u"TR"), T(u"a"), T(u"b"), Variant::I4(10)}, "U566,TR,a,b"},
      {u"AddrGetListYOL", {T(u"TR"), T(u"a"), T(u"b"), T(u"c"), Variant::I4(10)}, "U567,TR,a,b,c"},
      {u"FindAddress", {Variant::I4(2), T(u"p,1"), T(u""), T(u"p\r\n3"), Variant::Bool(true)}, "U472,2,p\\v1,,p\\r3,1"},
      {u"AddrWordSearch", {T(u"ulus"), Variant::I4(5), Variant::R8(32.5), Variant::R8(39.25), Variant::R8(4),
                           Variant::Bool(true), Variant::I4(3)},
       "U559,ulus,5,32.500000,39.250000,4.000000,1"},
      {u"AddrSearchILCE", {T(u"TR"), T(u"\u00C7ankaya"), T(u"Ankara"), Variant::I4(9)},
       "U561,TR,\xC3\x87" "ankaya,Ankara"},
      {u"AddrGetListILCE", {T(u"TR"), T(u"a,b"), Variant::I4(10)}, "U565,TR,a\\vb"},
      {u"AddrSearchYOL", {T(u"TR"), T(u"w"), T(u"a"), T(u"b"), T(u"c"), Variant::I4(9)}, "U563,TR,w,a,b,c"},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    Call(c.member, c.arguments);
    if (!c.line.empty()) expected.push_back(c.line);
  }
  // The lines in the order sent, among whatever else the session asked for meanwhile.
  std::vector<std::string> found;
  ASSERT_TRUE(PumpMessagesUntil(
      [&] {
        found.clear();
        std::size_t next = 0;
        for (const std::string& line : ReceivedLines(*peer_)) {
          if (next < expected.size() && line == expected[next]) found.push_back(expected[next++]);
        }
        return found.size() == expected.size();
      },
      kSafetyLimitMs))
      << "received " << found.size() << " of " << expected.size() << "; next: " << expected[found.size()];
  for (const std::string& line : ReceivedLines(*peer_)) EXPECT_EQ(line.find("U497"), std::string::npos) << line;
}

}  // namespace
