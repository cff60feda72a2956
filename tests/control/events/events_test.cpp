/*
 * Fires the events of the control and of the login object through their proxies into recording
 * sinks, and compares what arrives with lists written out by hand. The main test expands
 * DROVIKAN_EVENTS, which fires the events one after another with arguments made by ArgMaker. The
 * value of such an argument follows from its position, and HoldsPosition checks the received value
 * by the same rule, so the two must be changed together. The remaining tests cover null values,
 * return codes and sinks that leave during an event. The sinks are locals and must be unadvised
 * before their test ends.
 */
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>

#include "control/drovikanevents.h"
#include "support/recordingsink.h"

namespace {

// The events as the host sees them: DISPID, name and VARIANT types in declared order.
struct ExpectedEvent {
  // Hosts bind to this number, so it must stay with its event. The list skips 26, 58 to 60 and 63,
  // and these gaps must not be closed by renumbering.
  DISPID dispid;
  const char* name;
  // The names that TypeName gives, with one space between them; empty for an event without
  // arguments.
  const char* types;
};
const ExpectedEvent kExpected[] = {
      {1, "Connecting", ""},
      {2, "Connected", ""},
      {3, "NotConnected", ""},
      {4, "InitLastInfo", ""},
      {5, "DisplayPLOG", "I4 I4"},
      {6, "ZoomChange", "BSTR"},
      {7, "FileDownloadProgress", "I4"},
      {8, "PastLocationDownloadComplete", ""},
      {9, "OnGPSLogMapClick", "BSTR I4 I4 I4 R8 BSTR I4 I4 I4 I4 I4 I4 BSTR"},
      {10, "OnGPSLogMapClickClear", ""},
      {11, "NumberOfVehiclesOnMapChanged", "I4"},
      {12, "Message", "BSTR I4"},
      {13, "MapClick", "R8 R8"},
      {14, "ShowInNewWindow", "I4 I8 I4 I4"},
      {15, "ReceiveDispTextMessage", "I4 BSTR"},
      {16, "ReceiveDispMenuItem", "I4 I8 I4 I4 BSTR"},
      {17, "MapToolChanged", "I4"},
      {18, "UnhandledHttpStatus", "I4 BSTR BSTR"},
      {19, "ReceiveOdoCountValue", "I4 I4"},
      {20, "ReceiveOdoCountCalibrationFactor", "I4 R8"},
      {21, "ServerAddrChanged", "BSTR I4"},
      {22, "AddedMapObjectEvent", "I4"},
      {23, "DeletingMapObjectEvent", "I4"},
      {24, "DeletedMapObjectEvent", "I4"},
      {25, "DefinitionsUpdatedOnline", "BOOL"},
      {27, "TaskError", "I4 I4 BSTR BSTR"},
      {28, "FuelBlockageState", "I4 I4 BOOL"},
      {29, "GenericInput", "I4 I4 BSTR BSTR"},
      {30, "ReceivePLOG", "I4 I4"},
      {31, "ReceiveRawPacket", "BSTR"},
      {32, "MenuItemClick", "I4 R8 R8"},
      {33, "NodeMenuItemClick", "I4 R8 R8 I4"},
      {34, "MapObjectMenuItemClick", "I4 R8 R8 I4"},
      {35, "EmailAddrReply", "BSTR"},
      {36, "EmailAddrNotSet", ""},
      {37, "SetEmailAddrReply", "BOOL BSTR"},
      {38, "NodeAttrLinkClick", "BSTR BSTR BSTR"},
      {39, "MapObjectAttrLinkClick", "BSTR BSTR BSTR"},
      {40, "SetVehiclesOnMapText", "BSTR BSTR"},
      {41, "MapObjectNodeMappings", "I8"},
      {42, "DragDropOnNode", "BSTR I4"},
      {43, "AddressSearchReply", "I4 BSTR R8 R8 BSTR BSTR BSTR BSTR BSTR BSTR BSTR BSTR BSTR BSTR BSTR"},
      {44, "AddrSearchReply", "I4 BSTR R8 R8 BSTR BSTR BSTR BSTR BSTR BSTR BSTR BSTR BSTR BSTR BSTR BSTR BSTR BSTR BSTR BSTR BSTR"},
      {45, "AddrWordSearchResult", "BSTR I4 I4"},
      {46, "AddrSearchILResult", "BSTR BSTR I4 I4"},
      {47, "AddrSearchILCEResult", "BSTR BSTR I4 I4"},
      {48, "AddrSearchMAHALLEResult", "BSTR BSTR I4 I4"},
      {49, "AddrSearchYOLResult", "BSTR BSTR BSTR I4 I4"},
      {50, "AddrGetListILResult", "BSTR I4 I4"},
      {51, "AddrGetListILCEResult", "BSTR BSTR I4 I4"},
      {52, "AddrGetListMAHALLEResult", "BSTR BSTR BSTR I4 I4"},
      {53, "AddrGetListYOLResult", "BSTR BSTR BSTR BSTR I4 I4"},
      {54, "OpenCameraView", "BSTR BSTR BSTR"},
      {55, "SMSReceived", "I8 BSTR BSTR BSTR BSTR"},
      {56, "ReceivePacketFromUser", "BSTR BSTR"},
      {57, "NumberOfMapObjectsOnMapChanged", "I4"},
      {61, "MapObjectPopupWindowClosed", ""},
      {62, "SelectedMapObjectChanged", "I4"},
      {64, "AddressFindReply", "I4 BSTR BSTR BSTR I4"},
      {65, "AddNewMapObject", "BSTR BSTR I4 BSTR R8 R8"},
      {66, "RefreshRouteHistory", "BOOL"},
};

class Owner final : public IConnectionPointContainer {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return E_NOTIMPL; }
  // Fixed counts: the owner lives on the test's stack, so no Release may ever destroy it.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
  HRESULT FindConnectionPoint(REFIID, IConnectionPoint**) override { return E_NOTIMPL; }
  // The proxies take their owner as the container. The tests go straight to Point(), which is why
  // the lookup methods above can stay unimplemented.
  CProxy_IDrovikanEvents events{this};
  CProxy_ILoginEvents loginEvents{this};
};

std::string TypeName(VARTYPE vt) {
  switch (vt) {
    case VT_I4: return "I4";
    case VT_I8: return "I8";
    case VT_R8: return "R8";
    case VT_BOOL: return "BOOL";
    case VT_BSTR: return "BSTR";
    // A type outside the list shows as its number, so a failed comparison tells what really
    // arrived.
    default: return "vt" + std::to_string(vt);
  }
}

// A distinct value for argument `position` of each type, so the order shows in the values.
struct ArgMaker {
  // Raised before use, so the first argument has position 1. A new maker for each event starts the
  // count again.
  int position = 0;
  std::deque<std::u16string> texts;  // stable addresses
  template <class T>
  T Make() {
    ++position;
    if constexpr (std::is_same_v<T, LPCWSTR>) {
      // Position 1 gives "tb" and position 2 gives "tc". The returned pointer stays valid because
      // a deque does not move its elements when it grows at the end; a vector could, and the
      // earlier pointers would dangle.
      return (texts.emplace_back(u"t" + std::u16string(1, static_cast<char16_t>(u'a' + position)))).c_str();
    } else if constexpr (std::is_same_v<T, VARIANT_BOOL>) {
      // A flag can tell no more than odd from even, so two flags side by side differ but two that
      // are two places apart do not.
      return position % 2 ? VARIANT_TRUE : VARIANT_FALSE;
    } else if constexpr (std::is_same_v<T, DOUBLE>) {
      // The half shows whether a value went through an integer on its way.
      return position + 0.5;
    } else if constexpr (std::is_same_v<T, LONGLONG>) {
      // The value lies above 32 bits, so an argument cut to a long would lose its upper part and
      // fail the check.
      return (LONGLONG{1} << 40) + position;
    } else {
      // Takes the remaining types, plain integers and enumerations alike.
      return static_cast<T>(position);
    }
  }
};

bool HoldsPosition(const VARIANT& v, int position) {
  switch (v.vt) {
    case VT_I4: return v.lVal == position;
    case VT_I8: return v.llVal == (LONGLONG{1} << 40) + position;
    case VT_R8: return v.dblVal == position + 0.5;
    case VT_BOOL: return v.boolVal == (position % 2 ? VARIANT_TRUE : VARIANT_FALSE);
    case VT_BSTR:
      return std::u16string_view(v.bstrVal) == u"t" + std::u16string(1, static_cast<char16_t>(u'a' + position));
    // An unexpected type counts as a wrong value.
    default: return false;
  }
}

// Fires every event once, each with its own distinct arguments.
#define FIRE_WITH_MADE_ARGS(dispid, name, params, args)                                          \
  {                                                                                               \
    ArgMaker maker;                                                                               \
    auto fire = [&]<class... A>(void (*)(A...)) {                                                 \
      std::tuple<A...> values{maker.Make<A>()...}; /* braces: made left to right */               \
      std::apply([&](auto... v) { owner.events.Fire_##name(v...); }, values);                     \
    };                                                                                            \
    using Signature = void(*) params;                                                             \
    fire(Signature{});                                                                            \
  }

TEST(HostEventsTest, EveryEventReachesTheSinkWithItsDispidTypesAndOrder) {
  Owner owner;
  RecordingSink sink(TypeLib::DIID__IDrovikanEvents);
  DWORD cookie = 0;
  ASSERT_EQ(owner.events.Point().Advise(&sink, &cookie), S_OK);
  // Each expansion turns the event's declared parameter list into a function pointer type and
  // passes a null pointer of it, which is never called and serves to deduce the argument types.
  // The macro uses the local named owner, so that name must stay.
  DROVIKAN_EVENTS(FIRE_WITH_MADE_ARGS)

  ASSERT_EQ(sink.calls.size(), std::size(kExpected));
  std::map<DISPID, const RecordingSink::Call*> byDispid;
  for (const RecordingSink::Call& call : sink.calls) {
    // Emplace refuses a key that is already there, which reveals two events with the same DISPID.
    // The stored pointers stay valid because nothing more is fired while the map is in use.
    EXPECT_TRUE(byDispid.emplace(call.dispid, &call).second) << "DISPID " << call.dispid << " fired twice";
    EXPECT_EQ(call.flags, DISPATCH_METHOD);
    EXPECT_EQ(call.lcid, 0x0400u);
    EXPECT_FALSE(call.namedArgs);
  }
  for (const ExpectedEvent& e : kExpected) {
    SCOPED_TRACE(e.name);
    auto found = byDispid.find(e.dispid);
    ASSERT_NE(found, byDispid.end());
    std::string types;
    for (std::size_t i = 0; i < found->second->args.size(); ++i) {
      const VARIANT& arg = found->second->args[i];
      types += (i ? " " : "") + TypeName(arg.vt);
      // The index starts at 0 and the positions at 1. The fifth argument of OnGPSLogMapClick, for
      // example, is an R8 and must arrive as 5.5.
      EXPECT_TRUE(HoldsPosition(arg, static_cast<int>(i) + 1)) << "argument " << i << " out of order";
    }
    EXPECT_EQ(types, e.types);
  }
  // The comparison the other way round: each entry of the event table must stand in the list with
  // the same DISPID and the same name.
  for (const EventDesc& d : DrovikanEventTable()) {
    bool listed = false;
    for (const ExpectedEvent& e : kExpected) listed |= e.dispid == d.dispid && std::string(e.name) == d.name;
    EXPECT_TRUE(listed) << d.name;
  }
  owner.events.Point().Unadvise(cookie);
}

TEST(HostEventsTest, NoValueNullTextAndBooleans) {
  Owner owner;
  RecordingSink sink;
  DWORD cookie = 0;
  owner.events.Point().Advise(&sink, &cookie);
  owner.events.Fire_DisplayPLOG(-1, TypeLib::PKT_UNDEFINED);
  owner.events.Fire_ReceiveRawPacket(nullptr);
  owner.events.Fire_DefinitionsUpdatedOnline(VARIANT_TRUE);
  ASSERT_EQ(sink.calls.size(), 3u);
  EXPECT_EQ(sink.calls[0].args[0].lVal, -1);
  // PKT_UNDEFINED reaches the host as -1, the same value that stands for no vehicle in the first
  // argument.
  EXPECT_EQ(sink.calls[0].args[1].lVal, -1);
  EXPECT_EQ(sink.calls[1].args[0].vt, VT_BSTR);
  // A null text stays a BSTR with a null pointer; it does not turn into another VARIANT type.
  EXPECT_EQ(sink.calls[1].args[0].bstrVal, nullptr);
  EXPECT_EQ(sink.calls[2].args[0].vt, VT_BOOL);
  EXPECT_EQ(sink.calls[2].args[0].boolVal, VARIANT_TRUE);
  owner.events.Point().Unadvise(cookie);
}

TEST(HostEventsTest, AFailingSinkDoesNotStopTheNextAndTheLastResultIsReturned) {
  Owner owner;
  RecordingSink failing, second;
  failing.result = E_FAIL;
  DWORD c1 = 0, c2 = 0;
  owner.events.Point().Advise(&failing, &c1);
  owner.events.Point().Advise(&second, &c2);
  // The first sink's E_FAIL does not stop the round, and the S_OK of the second, which was
  // connected last, is what comes back.
  EXPECT_EQ(owner.events.Fire_ZoomChange(u"12"), S_OK);
  EXPECT_EQ(second.calls.size(), 1u);
  second.result = DISP_E_MEMBERNOTFOUND;
  // Now the last sink fails, and its code replaces the earlier E_FAIL.
  EXPECT_EQ(owner.events.Fire_ZoomChange(u"13"), DISP_E_MEMBERNOTFOUND);
  owner.events.Point().Unadvise(c1);
  owner.events.Point().Unadvise(c2);
  // With no sink connected there is nothing that could fail, so the result is S_OK.
  EXPECT_EQ(owner.events.Fire_Connected(), S_OK);
}

TEST(HostEventsTest, ASinkThatUnadvisesItselfMidEventGetsNothingMore) {
  Owner owner;
  RecordingSink leaving, staying;
  DWORD leavingCookie = 0, stayingCookie = 0;
  owner.events.Point().Advise(&leaving, &leavingCookie);
  owner.events.Point().Advise(&staying, &stayingCookie);
  // The cookie is captured by reference and has been filled in by Advise before the first event
  // can run this.
  leaving.onInvoke = [&](DISPID) { owner.events.Point().Unadvise(leavingCookie); };
  owner.events.Fire_MapClick(28.9, 41.0);
  owner.events.Fire_MapToolChanged(TypeLib::MT_ZOOM_IN);
  EXPECT_EQ(leaving.calls.size(), 1u);
  // The reference was given back during the event, so this sink needs no Unadvise at the end.
  EXPECT_EQ(leaving.refs, 0u);
  ASSERT_EQ(staying.calls.size(), 2u);
  EXPECT_EQ(staying.calls[1].dispid, 17);
  owner.events.Point().Unadvise(stayingCookie);
}

// The login events have a numbering of their own: UnhandledHttpStatus is 2 here but 18 among the
// control's events, and ServerAddrChanged is 3 here but 21 there.
TEST(HostEventsTest, LoginEventsKeepTheirDispidsAndTypes) {
  Owner owner;
  RecordingSink sink(TypeLib::DIID__ILoginEvents);
  DWORD cookie = 0;
  ASSERT_EQ(owner.loginEvents.Point().Advise(&sink, &cookie), S_OK);
  owner.loginEvents.Fire_LoginResult(TypeLib::LR_LOGIN_SUCCESSFUL, u"{GUID}");
  owner.loginEvents.Fire_UnhandledHttpStatus(503, u"h", u"c");
  owner.loginEvents.Fire_ServerAddrChanged(u"10.0.0.1", 4530);
  owner.loginEvents.Fire_ServerPasswordSupportStatusReply(VARIANT_TRUE);
  owner.loginEvents.Fire_ForgotPasswordReply(VARIANT_FALSE, u"sent");
  const struct {
    DISPID dispid;
    const char* types;
  } expected[] = {{1, "I4 BSTR"}, {2, "I4 BSTR BSTR"}, {3, "BSTR I4"}, {4, "BOOL"}, {5, "BOOL BSTR"}};
  // Fatal, because the loop below indexes the calls and must not run past a shorter list.
  ASSERT_EQ(sink.calls.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(sink.calls[i].dispid, expected[i].dispid);
    std::string types;
    for (const Variant& a : sink.calls[i].args) types += (types.empty() ? "" : " ") + TypeName(a.vt);
    EXPECT_EQ(types, expected[i].types);
  }
  EXPECT_EQ(std::u16string_view(sink.calls[0].args[1].bstrVal), u"{GUID}");
  EXPECT_EQ(sink.calls[2].args[1].lVal, 4530);
  owner.loginEvents.Point().Unadvise(cookie);
}

}  // namespace
