/*
 * Drives a complete control through its COM interfaces and its event source, with a recording sink
 * in the host's place. The Control helper creates the object, connects the sink and disconnects it
 * again, so a test reads what a host would have received from the sink's calls. The controls share
 * process-wide state: the instance count, the connection, the settings and the vehicle tables.
 * Start-up and the saving of the settings hang on that count, so a control left alive by one test
 * would change the outcome of others.
 */
#include <gtest/gtest.h>

#include "control/drovikan.h"
#include "support/controlfixture.h"
#include "control/ilogin.h"
#include "core/global.h"
#include "core/inisettings.h"
#include "core/texttable.h"
#include "mapobjects/sessionbinding.h"
#include "platform/win/module.h"
#include "session/connection.h"
#include "session/sessiontest.h"
#include "session/vehicletables.h"
#include "support/recordingsink.h"

namespace {

// Runs on over all tests of the process, so a test compares it with a value taken at its own
// start.
int g_settingsSaves = 0;
int g_savedAlignment = 0;

// The settings file is not written; its writes are counted.
[[maybe_unused]] ControlFixture::Environment* g_environment = ControlFixture::AddEnvironment([] {
  ++g_settingsSaves;
  // Copied at the moment of the save, which shows whether the settings were up to date before they
  // were written.
  g_savedAlignment = GetIniSettings().LVAlign;
});

struct Control {
  Control() {
    // EXPECT and not ASSERT, because GoogleTest's fatal assertions cannot be used in a
    // constructor.
    EXPECT_EQ(CreateComInstance<CDrovikan>(IDrovikan::kIid, object.PutVoid()), S_OK);
    ComPtr<IConnectionPointContainer> container = object.As<IConnectionPointContainer>();
    container->FindConnectionPoint(TypeLib::DIID__IDrovikanEvents, point.Put());
    point->Advise(&sink, &cookie);
  }
  ~Control() {
    // The members are destroyed in reverse order, so the sink goes before the connection point and
    // the control. It has to be unadvised first, or the point would keep a pointer to a dead sink.
    // A test that has already dropped the point skips this.
    if (point) point->Unadvise(cookie);
  }
  CDrovikan* Impl() { return static_cast<CDrovikan*>(object.Get()); }
  IDrovikanEventSource* Source() { return Impl()->EventSource(); }
  // The ids in order of arrival, so that one comparison checks which events came, how often and in
  // what order.
  std::vector<DISPID> Dispids() const {
    std::vector<DISPID> ids;
    for (const auto& call : sink.calls) ids.push_back(call.dispid);
    return ids;
  }
  ComPtr<IDrovikan> object;
  ComPtr<IConnectionPoint> point;
  RecordingSink sink{TypeLib::DIID__IDrovikanEvents};
  DWORD cookie = 0;
};

TEST(ControlTest, QueryInterfaceAnswersTheControlsInterfacesOnly) {
  Control control;
  const IID answered[] = {IDrovikan::kIid,
                          IDispatch::kIid,
                          IViewObjectEx::kIid,
                          IViewObject2::kIid,
                          IViewObject::kIid,
                          IOleInPlaceObjectWindowless::kIid,
                          IOleInPlaceObject::kIid,
                          IOleWindow::kIid,
                          IOleInPlaceActiveObject::kIid,
                          IOleControl::kIid,
                          IOleObject::kIid,
                          IPersistStreamInit::kIid,
                          IPersist::kIid,
                          ISupportErrorInfo::kIid,
                          IConnectionPointContainer::kIid,
                          ISpecifyPropertyPages::kIid,
                          IQuickActivate::kIid,
                          IPersistStorage::kIid,
                          IDataObject::kIid,
                          IProvideClassInfo::kIid,
                          IProvideClassInfo2::kIid,
                          IObjectSafety::kIid};
  // The out pointer is released at the end of each pass, so the queries leave no reference behind
  // that would keep the control alive.
  for (const IID& iid : answered) {
    ComPtr<IUnknown> out;
    EXPECT_EQ(control.object->QueryInterface(iid, out.PutVoid()), S_OK);
  }
  ComPtr<IUnknown> unknown;
  ASSERT_EQ(control.object->QueryInterface(IUnknown::kIid, unknown.PutVoid()), S_OK);
  // COM identifies an object by its IUnknown pointer; here it must be the same address as the
  // control's main interface.
  EXPECT_EQ(static_cast<void*>(unknown.Get()), static_cast<void*>(control.object.Get()));
  ComPtr<IUnknown> other;
  // A connection point is an object of its own, reached through the container, so the control must
  // not answer for it.
  EXPECT_EQ(control.object->QueryInterface(IConnectionPoint::kIid, other.PutVoid()), E_NOINTERFACE);
  EXPECT_EQ(control.object->QueryInterface(ILogin::kIid, other.PutVoid()), E_NOINTERFACE);

  ComPtr<ISupportErrorInfo> errors = control.object.As<ISupportErrorInfo>();
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IDrovikan::kIid), S_OK);
  // S_FALSE and not an error: the interface is known, but it gives no rich error information.
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IDispatch::kIid), S_FALSE);
  ComPtr<IProvideClassInfo2> info = control.object.As<IProvideClassInfo2>();
  GUID source{};
  EXPECT_EQ(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &source), S_OK);
  EXPECT_EQ(source, TypeLib::DIID__IDrovikanEvents);
  // 7 is no defined GUID kind.
  EXPECT_EQ(info->GetGUID(7, &source), E_INVALIDARG);
}

TEST(ControlTest, ANewControlHasItsFirstTabOnlineOnTheMapAndRegistered) {
  Control control;
  TabManager* tabs = control.Impl()->GetTabContainer();
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->Count(), 1);
  EXPECT_EQ(std::u16string(tabs->Caption(0).Caption), GetText(TextKey::TUM_ARACLAR));  // "All Vehicles"
  TabScreen* screen = control.Source()->GetCurrentScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->GetViewMode(), kViewModeMap);
  EXPECT_TRUE(screen->IsOnline());
  EXPECT_TRUE(control.Source()->HasOnlineScreen());
  EXPECT_TRUE(GetConnection()->IsEventSourceRegistered(control.Source()));
  // The id that requests carry for a screen is the view id of its map pane.
  EXPECT_EQ(control.Source()->GetCurrentScreenId(), screen->Link().MapPane->GetViewId());
  EXPECT_EQ(control.Source()->GetCurrentTabScreenCount(), 1);
  EXPECT_EQ(control.Source()->GetControl(), control.Impl());
  // Kept as a key for the lookup at the end. Once the control is released the pointer must not be
  // dereferenced.
  IDrovikanEventSource* source = control.Source();
  // The test lets go of everything it holds, the connection first, so that the control can really
  // end. Its end must take its source off the connection's list. With the point reset, the
  // helper's destructor does not unadvise a second time.
  control.point->Unadvise(control.cookie);
  control.point.Reset();
  control.object.Reset();
  EXPECT_FALSE(GetConnection()->IsEventSourceRegistered(source));
}

TEST(ControlTest, TwoControlsShareOneStartUpAndTheLastReleaseSavesTheSettingsOnce) {
  const int saves = g_settingsSaves;
  auto first = std::make_unique<Control>();
  auto second = std::make_unique<Control>();
  EXPECT_EQ(CG::InstanceCount, 2);
  // The alignment goes into settings that both controls share, so the 3 of the second call
  // replaces this 2 and is the value the save must find.
  first->Source()->GetCurrentScreen()->SetListAlign(2, true);
  second->Source()->GetCurrentScreen()->SetListAlign(3, true);
  first.reset();
  // The count falls from 2 to 1 here and nothing is saved; the save belongs to the step from 1 to
  // 0.
  EXPECT_EQ(g_settingsSaves, saves);
  EXPECT_EQ(CG::InstanceCount, 1);
  EXPECT_NE(second->Source()->GetCurrentScreen(), nullptr);
  second.reset();
  EXPECT_EQ(g_settingsSaves, saves + 1);
  EXPECT_EQ(g_savedAlignment, 3);
  EXPECT_EQ(CG::InstanceCount, 0);
}

TEST(ControlTest, ConnectionEventsNeedAnOnlineScreen) {
  Control control;
  control.Source()->FireConnecting();
  control.Source()->FireConnected();
  // The control's only screen goes offline, so the next two events are dropped.
  control.Source()->GetCurrentScreen()->SetOnlineMode(0);
  control.Source()->FireNotConnected();
  control.Source()->FireConnected();
  EXPECT_EQ(control.Dispids(), (std::vector<DISPID>{1, 2}));
  control.Source()->SetCurrentScreenOnline(true);
  control.Source()->FireNotConnected();
  // The dropped events are not made up for when the screen is online again: just the new
  // NotConnected is added.
  EXPECT_EQ(control.Dispids(), (std::vector<DISPID>{1, 2, 3}));
}

TEST(ControlTest, EventsCarryTheirArgumentsAndTheNodeLookupStaysInTheTable) {
  Control control;
  // -1 means no vehicle and is passed on to the host. The count used in the next call is one past
  // the last index, and that call must fire nothing, so the list below holds a single 5. The null
  // zoom text is dropped in the same way.
  control.Source()->FireDisplayPLOGForNode(-1);
  control.Source()->FireDisplayPLOGForNode(GetVehicleTables().Nodes.Count());
  control.Source()->FireDefinitionsUpdatedOnline(true);
  control.Source()->FireZoomChange(nullptr);
  control.Source()->FireZoomChange(u"2 km");
  ASSERT_EQ(control.Dispids(), (std::vector<DISPID>{5, 25, 6}));
  EXPECT_EQ(control.sink.calls[0].args[0].lVal, -1);
  EXPECT_EQ(control.sink.calls[0].args[1].lVal, -1);
  EXPECT_EQ(control.sink.calls[1].args[0].boolVal, VARIANT_TRUE);
  EXPECT_EQ(std::u16string(control.sink.calls[2].args[0].bstrVal), u"2 km");
}

TEST(ControlTest, ASinkUnadvisingItselfDuringAFireMissesNoOtherSink) {
  Control control;
  RecordingSink second{TypeLib::DIID__IDrovikanEvents};
  RecordingSink third{TypeLib::DIID__IDrovikanEvents};
  DWORD secondCookie = 0;
  DWORD thirdCookie = 0;
  control.point->Advise(&second, &secondCookie);
  control.point->Advise(&third, &thirdCookie);
  // The sink leaves from inside its own Invoke, while the point is still going through its sinks.
  // The first click must still reach the third sink, and the second click must reach the first and
  // third alone.
  second.onInvoke = [&](DISPID) { control.point->Unadvise(secondCookie); };
  control.Source()->FireMapClick(1, 2);
  control.Source()->FireMapClick(3, 4);
  EXPECT_EQ(control.sink.calls.size(), 2u);
  EXPECT_EQ(second.calls.size(), 1u);
  // The reference that the connection took on the sink has been given back.
  EXPECT_EQ(second.refs, 0u);
  EXPECT_EQ(third.calls.size(), 2u);
  // The sinks here are declared after the control and die before it, so the one still connected
  // must be taken off by hand.
  control.point->Unadvise(thirdCookie);
}

TEST(ControlTest, ClosingTheActiveScreenHandsActivationToTheFirstRemaining) {
  Control control;
  IDrovikanEventSource* source = control.Source();
  TabScreen* first = source->GetCurrentScreen();
  // Opens a second screen in the same tab and makes it the current one.
  source->ShowNodeInCurrentTab(TypeLib::IA_ALL_VEHICLES, 0, 0, 0, 8, 30, 40, nullptr);
  ASSERT_EQ(source->GetCurrentTabScreenCount(), 2);
  TabScreen* second = source->GetCurrentScreen();
  EXPECT_NE(second, first);
  source->CloseScreen(second);
  EXPECT_EQ(source->GetCurrentTabScreenCount(), 1);
  EXPECT_EQ(source->GetCurrentScreen(), first);
  // The pointer serves as nothing more than a value to look for; as no tab holds it, the count
  // stays at 1.
  source->CloseScreen(second);  // no longer in any tab
  EXPECT_EQ(source->GetCurrentTabScreenCount(), 1);
}

TEST(ControlTest, NewTabsFromTheServicesAndTheTabLimit) {
  Control control;
  IDrovikanEventSource* source = control.Source();
  // Starts at 1 because a new control already has its first tab, so the loop fills the table
  // exactly.
  for (int i = 1; i < kMaxTabs; ++i) source->ShowNodeInNewScreen(TypeLib::IA_ALL_VEHICLES, 0, 0, 0, 5, 0, 0, nullptr);
  TabManager* tabs = control.Impl()->GetTabContainer();
  TabScreen* shown = tabs->Tab(1)->First();
  std::int32_t kind = 0;
  // The outputs that are not wanted may be null.
  shown->Vehicles().GetCriteria(&kind, nullptr, nullptr, nullptr);
  EXPECT_EQ(kind, TypeLib::IA_ALL_VEHICLES);
  EXPECT_TRUE(shown->IsOnline());
  EXPECT_EQ(shown->GetViewMode(), kViewModeMap);
  WCHAR described[kScreenCaptionCapacity] = {};
  shown->Vehicles().DescribeEntry(described, kScreenCaptionCapacity, TypeLib::IA_ALL_VEHICLES, 0, 0, 0);
  std::u16string expected(described);
  // A long description is cut to fit the tab. Only its first units, the capacity less 4, are
  // compared, which leaves out the end of the cut caption.
  if (expected.size() >= static_cast<std::size_t>(kTabCaptionCapacity)) expected.resize(kTabCaptionCapacity - 4);
  EXPECT_EQ(std::u16string(tabs->Caption(1).Caption).substr(0, expected.size()), expected);
  EXPECT_EQ(tabs->Count(), kMaxTabs);
  EXPECT_EQ(tabs->CurrentTab(), kMaxTabs - 1) << "each new tab is shown as it opens";
  // One tab too many: the call changes nothing and reports nothing.
  source->ShowNodeInNewScreen(TypeLib::IA_ALL_VEHICLES, 0, 0, 0, 5, 0, 0, nullptr);
  EXPECT_EQ(tabs->Count(), kMaxTabs);
}

TEST(ControlTest, ThePropertiesSurviveAStreamAndAForeignStreamIsRefused) {
  Control control;
  ComPtr<IPersistStreamInit> persist = control.object.As<IPersistStreamInit>();
  CLSID clsid{};
  EXPECT_EQ(persist->GetClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, TypeLib::CLSID_Drovikan);
  EXPECT_EQ(persist->IsDirty(), S_FALSE);
  control.object->put_AutoSize(VARIANT_TRUE);
  // Changing a property marks the control as dirty, and the save with TRUE below clears the mark
  // again.
  EXPECT_EQ(persist->IsDirty(), S_OK);
  ComPtr<IStream> stream;
  ASSERT_EQ(CreateMemoryStream(stream.Put()), S_OK);
  ASSERT_EQ(persist->Save(stream.Get(), TRUE), S_OK);
  EXPECT_EQ(persist->IsDirty(), S_FALSE);
  ULARGE_INTEGER size = 0;
  persist->GetSizeMax(&size);
  EXPECT_EQ(size, static_cast<ULARGE_INTEGER>(kPersistedSize));

  Control loaded;
  ComPtr<IPersistStreamInit> other = loaded.object.As<IPersistStreamInit>();
  // Saving leaves the stream's position behind the data, so it must be set back before the load.
  stream->Seek(0, STREAM_SEEK_SET, nullptr);
  ASSERT_EQ(other->Load(stream.Get()), S_OK);
  VARIANT_BOOL autoSize = VARIANT_FALSE;
  loaded.object->get_AutoSize(&autoSize);
  EXPECT_EQ(autoSize, VARIANT_TRUE);

  ComPtr<IStream> foreign;
  CreateMemoryStream(foreign.Put());
  // The junk has the full size, so the first refusal rests on its content. Reading from position 4
  // then leaves 4 bytes too few.
  const BYTE junk[kPersistedSize] = {'X', 'Y'};
  foreign->Write(junk, sizeof junk, nullptr);
  foreign->Seek(0, STREAM_SEEK_SET, nullptr);
  EXPECT_EQ(other->Load(foreign.Get()), E_FAIL);
  foreign->Seek(4, STREAM_SEEK_SET, nullptr);
  EXPECT_EQ(other->Load(foreign.Get()), E_FAIL);  // short
  // A refused load must leave the properties as they were: the value from the good stream is still
  // there.
  loaded.object->get_AutoSize(&autoSize);
  EXPECT_EQ(autoSize, VARIANT_TRUE);
}

TEST(ControlTest, TheControlIsSafeForDataButNotForScripts) {
  Control control;
  ComPtr<IObjectSafety> safety = control.object.As<IObjectSafety>();
  DWORD supported = 0;
  DWORD enabled = 0;
  EXPECT_EQ(safety->GetInterfaceSafetyOptions(IDispatch::kIid, &supported, &enabled), S_OK);
  EXPECT_EQ(supported, INTERFACESAFE_FOR_UNTRUSTED_DATA);
  EXPECT_EQ(enabled, 0u);
  // Asking for the script option is an error, not a request that is quietly ignored.
  EXPECT_EQ(safety->SetInterfaceSafetyOptions(IDispatch::kIid, INTERFACESAFE_FOR_UNTRUSTED_CALLER,
                                              INTERFACESAFE_FOR_UNTRUSTED_CALLER),
            E_FAIL);
  // Mask 3 covers both option bits, but the value 2 turns on just the data bit. Naming the script
  // bit in the mask is therefore accepted as long as it stays off.
  EXPECT_EQ(safety->SetInterfaceSafetyOptions(IPersistStreamInit::kIid, 3, 2), S_OK);
  EXPECT_EQ(safety->GetInterfaceSafetyOptions(IPersistStreamInit::kIid, &supported, &enabled), S_OK);
  EXPECT_EQ(enabled, INTERFACESAFE_FOR_UNTRUSTED_DATA);
  EXPECT_EQ(safety->GetInterfaceSafetyOptions(IConnectionPoint::kIid, &supported, &enabled), E_NOINTERFACE);
}

TEST(ControlTest, AttachTakesAnotherControlsTabsAndRefusesForeignObjects) {
  Control lender;
  Control taker;
  // Null and the control itself are accepted and change nothing, so the control keeps its own
  // container.
  EXPECT_EQ(taker.object->Attach(nullptr), S_OK);
  EXPECT_EQ(taker.object->Attach(taker.object.Get()), S_OK);
  EXPECT_TRUE(taker.Impl()->HasOwnContainer());
  RecordingSink notAControl;
  // The object is passed under a pointer type that it does not have, so Attach must find out that
  // it is no control before using it as one.
  EXPECT_EQ(taker.object->Attach(reinterpret_cast<IDrovikan*>(static_cast<IDispatch*>(&notAControl))), E_INVALIDARG);

  TabManager* lent = lender.Impl()->GetTabContainer();
  TabScreen* screen = lender.Source()->GetCurrentScreen();
  ASSERT_EQ(taker.object->Attach(lender.object.Get()), S_OK);
  // The container moves with its screens: both must name the taker's event source, or their events
  // would still go to the lender's host. The lender goes on showing the container but no longer
  // owns it.
  EXPECT_EQ(taker.Impl()->GetTabContainer(), lent);
  EXPECT_EQ(screen->Link().EventSource, taker.Source());
  EXPECT_EQ(lent->GetEventSource(), taker.Source());
  EXPECT_FALSE(lender.Impl()->HasOwnContainer());
  EXPECT_EQ(lender.Impl()->GetTabContainer(), lent);  // borrowed
  // Going full screen makes the lender let go of the borrowed container. It then has no screen at
  // all, and its members must cope with that.
  lender.Impl()->SetFullScreen(true, nullptr);
  EXPECT_EQ(lender.Impl()->GetTabContainer(), nullptr);
  EXPECT_EQ(lender.Source()->GetCurrentScreen(), nullptr);
  lender.Source()->FireConnecting();  // without a container: no online screen
  EXPECT_TRUE(lender.sink.calls.empty());
}

TEST(ControlTest, AnImageRequestOfAnotherIdChangesNothing) {
  Control control;
  // PendingImage returns the control's own record by reference, so the test starts a request
  // simply by writing to it.
  PendingImageRequest& pending = control.Impl()->PendingImage();
  pending = PendingImageRequest{};
  const char16_t path[] = u"/nonexistent/map.gif";
  // The range includes the terminating zero.
  std::copy(std::begin(path), std::end(path), pending.Path);
  pending.RequestId = 7;
  control.Source()->OnImageRequestComplete(8);
  EXPECT_FALSE(pending.Failed);
  EXPECT_FALSE(pending.Done);
  // The id matches this time, so the request is settled: it is marked as failed and Done stays
  // false.
  control.Source()->OnImageRequestComplete(7);  // not a known image type
  EXPECT_TRUE(pending.Failed);
  EXPECT_FALSE(pending.Done);
}

}  // namespace

namespace {

TEST(ControlTest, AControlWhoseStartUpFailedLivesWithoutTabs) {
  // Start-up is shared between controls, so with another one alive the failing step would not be
  // run at all.
  ASSERT_EQ(CG::InstanceCount, 0);
  CG::StartupPlatform& platform = CG::GetStartupPlatform();
  const CG::StartupPlatform saved = platform;
  platform.createHiddenWindow = [] { return false; };
  {
    // The inner block ends the control while the changed platform is still in place; it is put
    // back afterwards for the tests that follow.
    Control control;
    ASSERT_TRUE(control.object);
    TabManager* tabs = control.Impl()->GetTabContainer();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->Count(), 0);
    EXPECT_EQ(control.Source()->GetCurrentScreen(), nullptr);
    EXPECT_EQ(control.Source()->GetCurrentScreenId(), 0);
    control.Source()->FireConnecting();
    control.Source()->ShowNodeInCurrentTab(TypeLib::IA_ALL_VEHICLES, 0, 0, 0, 5, 0, 0, nullptr);
    EXPECT_TRUE(control.sink.calls.empty());
    // A control counts even when its start-up failed, so that its release brings the count back to
    // 0 and not below.
    EXPECT_EQ(CG::InstanceCount, 1);
  }
  platform = saved;
  EXPECT_EQ(CG::InstanceCount, 0);
}

}  // namespace

namespace {

TEST(ControlTest, AFullScreenControlsLinkClicksReachTheControlThatOpenedIt) {
  Control owner;
  Control full;
  // The second argument names the control that opened this one. While full screen is on, the link
  // clicks of this control go to the sink of that one.
  full.Impl()->SetFullScreen(true, owner.Impl());
  full.Source()->FireNodeAttrLinkClick(u"link", u"a", u"b");
  full.Source()->FireMapObjectAttrLinkClick(u"object", u"c", u"d");
  EXPECT_TRUE(full.sink.calls.empty());
  EXPECT_EQ(owner.Dispids(), (std::vector<DISPID>{38, 39}));
  EXPECT_EQ(std::u16string(owner.sink.calls[0].args[0].bstrVal), u"link");
  full.Impl()->SetFullScreen(false, nullptr);
  full.Source()->FireNodeAttrLinkClick(u"own", nullptr, nullptr);
  // With full screen off the control serves its own host again, and null texts do not hold the
  // event back.
  EXPECT_EQ(full.Dispids(), (std::vector<DISPID>{38}));
}

TEST(ControlTest, SyncingScreensMovesTheOtherScreensOfTheTabOnly) {
  Control control;
  IDrovikanEventSource* source = control.Source();
  TabScreen* first = source->GetCurrentScreen();
  source->ShowNodeInCurrentTab(TypeLib::IA_ALL_VEHICLES, 0, 0, 0, 6, 10, 10, nullptr);
  TabScreen* second = source->GetCurrentScreen();
  ASSERT_NE(first, second);
  // The last argument is the map that has already moved. It is left out, so the second screen goes
  // from 10 to 30.5 while the first keeps its centre.
  source->SyncScreensPosition(6, 30.5, 39.5, &first->GetMapScreen());
  EXPECT_DOUBLE_EQ(second->GetMapScreen().CenterLon, 30.5);
  EXPECT_NE(first->GetMapScreen().CenterLon, 30.5);
}

}  // namespace
