// The screen registry: slots, the visiting rule and the notifications that fan out over it.
#include "core/texttable.h"
#include "sessiontest.h"

namespace SessionTest {
namespace {

class RegistryTest : public SessionFixture {};

TEST_F(RegistryTest, AddingTwiceKeepsOneSlotAndRemovingAnUnknownLinkChangesNothing) {
  RecordingEventSource control;
  Screen a(1, &control);
  Screen b(2, &control);
  EXPECT_TRUE(C().AddScreen(&a.Link));
  EXPECT_TRUE(C().AddScreen(&a.Link));
  EXPECT_EQ(C().GetScreenCount(), 1);
  C().RemoveScreen(&b.Link);
  EXPECT_EQ(C().GetScreenCount(), 1);
  EXPECT_EQ(C().GetScreenSlot(0), &a.Link);
  C().RemoveScreen(&a.Link);
  EXPECT_EQ(C().GetScreenCount(), 0);
  EXPECT_EQ(C().GetScreenSlot(0), nullptr);
}

TEST_F(RegistryTest, AFullTableRefusesTheHundredAndFirstScreenAndAFreedSlotIsReused) {
  RecordingEventSource control;
  std::vector<std::unique_ptr<Screen>> screens;
  for (int i = 0; i < 101; ++i) screens.push_back(std::make_unique<Screen>(i + 1, &control));
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(C().AddScreen(&screens[i]->Link)) << i;
  EXPECT_FALSE(C().AddScreen(&screens[100]->Link));
  C().RemoveScreen(&screens[37]->Link);
  EXPECT_TRUE(C().AddScreen(&screens[100]->Link));
  EXPECT_EQ(C().GetScreenSlot(37), &screens[100]->Link);
  EXPECT_EQ(C().GetScreenCount(), 100);
  for (auto& screen : screens) C().RemoveScreen(&screen->Link);
}

TEST_F(RegistryTest, ANotificationVisitsExactlyTheFilledSlotsInOrder) {
  RecordingEventSource first;
  RecordingEventSource second;
  Screen filler0(1, &first);
  std::vector<std::unique_ptr<Screen>> fillers;
  for (int i = 0; i < 4; ++i) fillers.push_back(std::make_unique<Screen>(10 + i, nullptr));
  Screen slot5(2, &second);
  C().AddScreen(&filler0.Link);
  for (auto& filler : fillers) C().AddScreen(&filler->Link);
  C().AddScreen(&slot5.Link);
  for (auto& filler : fillers) C().RemoveScreen(&filler->Link);
  ASSERT_EQ(C().GetScreenSlot(5), &slot5.Link);
  ASSERT_EQ(C().GetScreenCount(), 2);

  C().NotifyConnected();
  EXPECT_EQ(first.Count("FireConnected"), 1);
  EXPECT_EQ(second.Count("FireConnected"), 1);
  C().RedrawAllScreens();
  EXPECT_EQ(filler0.Pane.Invalidated, 1);
  EXPECT_EQ(slot5.Pane.Invalidated, 1);
  EXPECT_EQ(fillers[0]->Pane.Invalidated, 0);
}

TEST_F(RegistryTest, InitLastInfoReachesEveryOnlineScreenWhileDefinitionsUpdatedReachesOne) {
  RecordingEventSource online;
  online.OnlineScreen = true;
  RecordingEventSource offline;
  Screen a(1, &offline);
  Screen b(2, &online);
  Screen c(3, &online);
  C().AddScreen(&a.Link);
  C().AddScreen(&b.Link);
  C().AddScreen(&c.Link);

  C().NotifyInitLastInfo();
  EXPECT_EQ(online.Count("FireInitLastInfo"), 2);  // once per registered screen of that control
  EXPECT_EQ(offline.Count("FireInitLastInfo"), 0);

  C().NotifyDefinitionsUpdatedOnline(true);
  ASSERT_EQ(online.Texts("FireDefinitionsUpdatedOnline").size(), 1u);
  EXPECT_EQ(online.Texts("FireDefinitionsUpdatedOnline")[0], "FireDefinitionsUpdatedOnline(true)");
  EXPECT_EQ(offline.Count("FireDefinitionsUpdatedOnline"), 0);
}

TEST_F(RegistryTest, EventSourceLookupsByControlAndByMapView) {
  RecordingEventSource control;
  RecordingEventSource other;
  Screen a(7, nullptr);
  Screen b(8, &control);
  C().AddScreen(&a.Link);
  C().AddScreen(&b.Link);
  EXPECT_TRUE(C().IsEventSourceRegistered(&control));
  EXPECT_FALSE(C().IsEventSourceRegistered(&other));
  EXPECT_FALSE(C().IsEventSourceRegistered(nullptr));
  EXPECT_EQ(C().FindEventSource(8), &control);
  EXPECT_EQ(C().FindEventSource(7), nullptr);  // that screen has no event source
  EXPECT_EQ(C().FindEventSource(9), nullptr);
}

TEST_F(RegistryTest, RedrawsFollowThePendingFlagAndTheVehicleSelection) {
  struct Selection : ISessionVehicleSelection {
    bool IsNodeShown(int nodeIndex) const override { return nodeIndex == 4; }
    bool TrackNode(int nodeIndex, bool*) override { return IsNodeShown(nodeIndex); }
    int GetFollowedNode() const override { return -1; }
  } selection;
  Screen a(1, nullptr);
  Screen b(2, nullptr);
  b.Pane.RedrawPending = true;
  b.Link.Vehicles = &selection;
  C().AddScreen(&a.Link);
  C().AddScreen(&b.Link);
  C().RedrawChangedScreens();
  EXPECT_EQ(a.Pane.Invalidated, 0);
  EXPECT_EQ(b.Pane.Invalidated, 1);
  C().RedrawScreensShowingNode(4);
  C().RedrawScreensShowingNode(5);
  EXPECT_EQ(a.Pane.Invalidated, 0);
  EXPECT_EQ(b.Pane.Invalidated, 2);
}

TEST_F(RegistryTest, ACachedTileResetsThePanesAtItsZoomShowingItsMap) {
  Screen shows(1, nullptr);
  shows.Pane.SelectedMap = "road";
  Screen otherZoom(2, nullptr);
  otherZoom.Pane.SelectedMap = "road";
  otherZoom.Pane.Zoom = 11;
  Screen otherMap(3, nullptr);
  otherMap.Pane.SelectedMap = "sat";
  for (Screen* s : {&shows, &otherZoom, &otherMap}) C().AddScreen(&s->Link);
  C().OnTileCached(u"road", 10, 3, 4);
  EXPECT_EQ(shows.Pane.ResetTiles, std::vector<std::string>{"10/3/4"});
  EXPECT_EQ(shows.Pane.Invalidated, 1);
  EXPECT_TRUE(otherZoom.Pane.ResetTiles.empty());
  EXPECT_TRUE(otherMap.Pane.ResetTiles.empty());
}

class PopupPane : public FakeMapPane {
 public:
  using FakeMapPane::FakeMapPane;
  void ResetMapObjectPopup() override { ++PopupResets; }
  int PopupResets = 0;
};

TEST_F(RegistryTest, AChangedIconListResetsTheEditorPopupOfEveryPane) {
  PopupPane first(1);
  PopupPane second(2);
  ScreenLink a;
  a.MapPane = &first;
  ScreenLink b;
  b.MapPane = &second;
  ScreenLink withoutPane;
  C().AddScreen(&a);
  C().AddScreen(&withoutPane);
  C().AddScreen(&b);
  C().ResetMapObjectPopups();
  EXPECT_EQ(first.PopupResets, 1);
  EXPECT_EQ(second.PopupResets, 1);
  C().RemoveScreen(&a);
  C().RemoveScreen(&withoutPane);
  C().RemoveScreen(&b);
}

TEST_F(RegistryTest, PacketTypeOptionFlagsAreThePopupByteWithinRangeAndNeverForMarks) {
  PktTypeOption* rows = C().GetPktTypeOptions();
  rows[0].PopupAlarm = 1;
  rows[1].PopupAlarm = 1;
  rows[384].PopupAlarm = 1;
  EXPECT_EQ(C().GetPktTypeOptionFlags(0), 1);
  EXPECT_EQ(C().GetPktTypeOptionFlags(384), 1);
  for (int type : {1, -1, 385, 2}) EXPECT_EQ(C().GetPktTypeOptionFlags(type), 0) << type;
}

TEST_F(RegistryTest, ChangingTheLanguageRetitlesEveryScreenAndSetsRightToLeftForArabicAndPersian) {
  const int before = GetUserLanguage();
  RecordingEventSource control;
  Screen a(1, &control);
  C().AddScreen(&a.Link);
  C().SetUserLanguage(before);
  EXPECT_EQ(control.Count("UpdateScreenTitles"), 0);
  C().SetUserLanguage(ARABIC);
  EXPECT_EQ(control.Count("UpdateScreenTitles"), 1);
  EXPECT_TRUE(IsRightToLeftLayout());
  C().SetUserLanguage(ENGLISH);
  EXPECT_FALSE(IsRightToLeftLayout());
  EXPECT_EQ(control.Count("UpdateScreenTitles"), 2);
  C().SetUserLanguage(before);
}

TEST_F(RegistryTest, ANewControlHearsTheConnectionStateThroughTheHiddenWindow) {
  RecordingEventSource control;
  Screen a(1, &control);
  C().AddScreen(&a.Link);
  C().PostConnectionState();
  Pump();
  EXPECT_EQ(control.Count("FireNotConnected"), 1);
  EXPECT_EQ(control.Count("FireConnected"), 0);
}

TEST_F(RegistryTest, TheLoginRelayGivesTheGuidOnlyForSuccess) {
  LoginRecorder login;
  C().SetLoginObject(&login);
  C().SetUserGuid(u"G-1");
  C().ReportLoginResult(0);
  C().ReportLoginResult(2);
  C().SetLoginObject(nullptr);
  C().ReportLoginResult(0);
  EXPECT_EQ(login.Calls, (std::vector<std::string>{"LoginResult(0, G-1)", "LoginResult(2, null)"}));
}

}  // namespace
}  // namespace SessionTest
