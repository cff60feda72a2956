/*
 * Drives MapObjectStore without a server: every test starts from a hundred free slots, puts
 * records in through AddOrUpdate and then looks at the returned index, the slot's contents and the
 * strings the recording listener has collected. Deleting on the user's behalf runs through a
 * recording message box and a recording packet sender, so the question, the answer and the request
 * text can all be checked. Slots are addressed by index and records by Id, and many tests depend
 * on how the two are matched up.
 */
#include "mapobjects/mapobjectstore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/texttable.h"
#include "core/texttablekeys.h"
#include "platform/locale/locale.h"
#include "support/recordingeventsource.h"
#include "support/recordingmessagebox.h"
#include "support/mapobjectrecorders.h"

namespace MapObjects {
namespace {

// Leaves every text but the name unset. The geometry goes to AddOrUpdate separately: with an empty
// PointListArray these values describe a circle, with a line in it they supply the centre.
MapObjectData Circle(LONGLONG id, const WCHAR* name, double lon, double lat, int radius) {
  MapObjectData data;
  data.Id = id;
  data.Name = name;
  data.CentreLongitude = lon;
  data.CentreLatitude = lat;
  data.Radius = radius;
  return data;
}

// Allocate has to come first, since Lists[0] exists only afterwards. The result is moved into the
// store by the tests that keep it.
PointListArray OneList(int kind, std::initializer_list<CoordinatePair> pairs) {
  PointListArray lists;
  lists.Allocate(1);
  lists.Lists[0].Kind = kind;
  for (const CoordinatePair& p : pairs) lists.Lists[0].GetNewCoordinate(p.Longitude, p.Latitude);
  return lists;
}

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store.SetListener(&listener);
    store.SetPacketSender(&sender);
    // A request for 0 slots is raised to 100, and the index and growth checks below count on that
    // number.
    ASSERT_TRUE(store.Allocate(0));
  }
  MapObjectStore store;
  RecordingStoreListener listener;
  RecordingPacketSender sender;
};

TEST_F(StoreTest, AllocateGivesAtLeastAHundredFreeSlots) {
  EXPECT_EQ(store.SlotCount(), 100);
  ASSERT_TRUE(store.Allocate(250));
  EXPECT_EQ(store.SlotCount(), 250);
  EXPECT_FALSE(store.GetAt(0)->IsUsed());
  // Valid indices run from 0 to SlotCount() - 1, so 250 is the first one past the end and gives
  // null.
  EXPECT_EQ(store.GetAt(250), nullptr);
  EXPECT_EQ(store.GetAt(-1), nullptr);
  store.FreeAll();
  EXPECT_EQ(store.SlotCount(), 0);
  EXPECT_EQ(store.GetAt(0), nullptr);
}

TEST_F(StoreTest, ACircleWithoutCentreIsRefused) {
  // A centre of 0, 0 counts as no centre. With no point list to fall back on, nothing is stored
  // and nothing is announced, although the last argument asks for announcements.
  EXPECT_EQ(store.AddOrUpdate(-1, Circle(5, u"Depot", 0, 0, 300), PointListArray{}, true), -1);
  EXPECT_TRUE(listener.Events.empty());
  EXPECT_EQ(store.GetIndexById(5), -1);
}

TEST_F(StoreTest, SameIdReplacesInPlaceAndAnnouncesAgain) {
  const int first = store.AddOrUpdate(-1, Circle(5, u"Depot", 32.85, 39.92, 250), PointListArray{}, true);
  const int other = store.AddOrUpdate(-1, Circle(6, u"Yard", 32.8, 39.9, 100), PointListArray{}, true);
  ASSERT_EQ(first, 0);
  ASSERT_EQ(other, 1);
  // With -1 the store looks for the Id first: 5 is already in slot 0, so that slot is overwritten
  // and slot 2 stays free. The listener hears "replaced" instead of a second "added".
  EXPECT_EQ(store.AddOrUpdate(-1, Circle(5, u"Depot 2", 32.86, 39.92, 80), PointListArray{}, true), 0);
  const MapObject* record = store.GetAt(0);
  EXPECT_EQ(record->Name, u"Depot 2");
  EXPECT_EQ(record->GetCircleRadius(), 80);
  EXPECT_EQ(record->Visible, 1);
  EXPECT_EQ(listener.Events, (std::vector<std::string>{"added 0", "added 1", "replaced 0"}));
}

TEST_F(StoreTest, AGivenIndexIsUsedAsItIsAndOutsideIsRefused) {
  // An explicit index wins over the free slots 0 to 6 before it.
  EXPECT_EQ(store.AddOrUpdate(7, Circle(5, u"A", 30, 40, 10), PointListArray{}, false), 7);
  // Only -1 lets the store pick or grow. Index 100 is one past the last of 100 slots and is
  // refused, and so is -2, which is not the marker.
  EXPECT_EQ(store.AddOrUpdate(100, Circle(6, u"B", 30, 40, 10), PointListArray{}, false), -1);
  EXPECT_EQ(store.AddOrUpdate(-2, Circle(6, u"B", 30, 40, 10), PointListArray{}, false), -1);
  EXPECT_TRUE(listener.Events.empty());
}

TEST_F(StoreTest, AFullStoreGrowsByAtLeastAHundred) {
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(store.AddOrUpdate(-1, Circle(i + 1, u"x", 30, 40, 10), PointListArray{}, false), i);
  }
  // All 100 slots are taken, so this add enlarges the store from 100 to 200 and lands in the first
  // new slot, 100.
  EXPECT_EQ(store.AddOrUpdate(-1, Circle(1000, u"y", 30, 40, 10), PointListArray{}, false), 100);
  EXPECT_EQ(store.SlotCount(), 200);
  // A removed slot is the next one taken.
  store.Remove(50, false);
  // Id 50 was added at i = 49, so slot 49 was freed and is used ahead of the untouched slots from
  // 101 on.
  EXPECT_EQ(store.AddOrUpdate(-1, Circle(2000, u"z", 30, 40, 10), PointListArray{}, false), 49);
}

TEST_F(StoreTest, PolygonsGetTheirCentroidLinesKeepTheGivenCentre) {
  // The centre 99, 99 lies far from both shapes, so the stored centre shows whether it was
  // computed or kept.
  MapObjectData data = Circle(1, u"Square", 99, 99, 0);
  const int polygon = store.AddOrUpdate(-1, data, OneList(kKindPolygon, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}), false);
  const MapObjectPoints& p = store.GetAt(polygon)->Points.Lists[0];
  EXPECT_DOUBLE_EQ(p.CentreLongitude, 1);
  EXPECT_DOUBLE_EQ(p.CentreLatitude, 1);

  data.Id = 2;
  PointListArray line = OneList(kKindLine, {{0, 0}, {2, 0}, {2, 2}});
  const int lineIndex = store.AddOrUpdate(-1, data, std::move(line), false);
  EXPECT_EQ(line.Count, 0);  // taken over
  const MapObjectPoints& l = store.GetAt(lineIndex)->Points.Lists[0];
  EXPECT_EQ(l.CentreLongitude, 99);
  EXPECT_EQ(l.Count(), 3);
}

TEST_F(StoreTest, RemoveAnnouncesBeforeAndAfterAndUnknownIdsNothing) {
  store.AddOrUpdate(-1, Circle(5, u"A", 30, 40, 10), PointListArray{}, false);
  EXPECT_EQ(store.Remove(77, true), -1);
  EXPECT_TRUE(listener.Events.empty());
  // Remove returns the index the record had, so the caller can still tell which slot was vacated.
  EXPECT_EQ(store.Remove(5, true), 0);
  EXPECT_EQ(listener.Events, (std::vector<std::string>{"deleting 0", "deleted 0"}));
  EXPECT_FALSE(store.GetAt(0)->IsUsed());
  EXPECT_EQ(store.GetIndexById(5), -1);

  store.AddOrUpdate(-1, Circle(6, u"B", 30, 40, 10), PointListArray{}, false);
  listener.Events.clear();
  // This path raises a single redraw and neither "deleting" nor "deleted".
  store.RemoveAndRefresh(6);
  EXPECT_EQ(listener.Events, (std::vector<std::string>{"redraw"}));
}

TEST_F(StoreTest, NameStartsWithIgnoresCase) {
  store.AddOrUpdate(-1, Circle(5, u"Depot North", 30, 40, 10), PointListArray{}, false);
  EXPECT_TRUE(store.NameStartsWith(0, u"dep"));
  EXPECT_TRUE(store.NameStartsWith(0, u"DEPOT NORTH"));
  EXPECT_TRUE(store.NameStartsWith(0, u""));
  // A null prefix behaves like an empty one and matches any used slot; a free slot matches
  // nothing, not even the empty text.
  EXPECT_TRUE(store.NameStartsWith(0, nullptr));
  EXPECT_FALSE(store.NameStartsWith(0, u"Depot North!"));
  EXPECT_FALSE(store.NameStartsWith(0, u"North"));
  EXPECT_FALSE(store.NameStartsWith(1, u""));  // a free slot
}

TEST_F(StoreTest, NameStartsWithFoldsTurkishLetters) {
  // The names are Turkish, whatever the user's locale.
  const LocaleRecord saved = GetUserLocale();
  SetUserLocale(EnglishUsLocale());
  store.AddOrUpdate(-1, Circle(5, u"İzmir Depo", 30, 40, 10), PointListArray{}, false);
  store.AddOrUpdate(-1, Circle(6, u"IĞDIR ÇÖP", 30, 40, 10), PointListArray{}, false);
  store.AddOrUpdate(-1, Circle(7, u"Şişli Üsküdar", 30, 40, 10), PointListArray{}, false);
  struct Case {
    int index;
    const char16_t* text;
    bool match;
  } cases[] = {
      {0, u"izmir", true},        {0, u"İZMİR DEPO", true}, {0, u"ızmir", false},
      {1, u"ığdır çöp", true},    {1, u"IĞDIR", true},      {1, u"iğdir", false},
      {2, u"ŞİŞLİ ÜSKÜDAR", true}, {2, u"şişli ü", true},   {2, u"sisli", false},
  };
  // EXPECT_EQ carries on after a mismatch, so the saved locale is put back below in any case.
  for (const Case& c : cases) EXPECT_EQ(store.NameStartsWith(c.index, c.text), c.match) << c.index;
  SetUserLocale(saved);
}

TEST_F(StoreTest, VisibleListRestrictsUntilAnEmptyListReleases) {
  store.AddOrUpdate(-1, Circle(5, u"A", 30, 40, 10), PointListArray{}, false);
  store.AddOrUpdate(-1, Circle(6, u"B", 30, 40, 10), PointListArray{}, false);
  // No record has this Id, yet the list is not empty, so the restriction applies and hides both
  // records.
  const LONGLONG none[] = {1234};
  store.SetVisibleFromList(none, 1);
  EXPECT_TRUE(store.IsShowListActive());
  EXPECT_EQ(store.GetAt(0)->Visible, 0);
  EXPECT_EQ(store.GetAt(1)->Visible, 0);
  const LONGLONG six[] = {6};
  // Each list replaces the one before it: only Id 6 is visible now, and nothing of the earlier
  // list is left over.
  store.SetVisibleFromList(six, 1);
  EXPECT_EQ(store.GetAt(0)->Visible, 0);
  EXPECT_EQ(store.GetAt(1)->Visible, 1);
  store.SetVisibleFromList(nullptr, 0);
  EXPECT_FALSE(store.IsShowListActive());
  EXPECT_EQ(store.GetAt(0)->Visible, 1);
}

TEST_F(StoreTest, DeletePromptNamesRegionsAndBuildings) {
  store.AddOrUpdate(-1, Circle(5, u"Depot", 30, 40, 50), PointListArray{}, false);
  store.AddOrUpdate(-1, Circle(6, u"Shed", 30, 40, 0), PointListArray{}, false);
  // The polygon has radius 0 and gets the same BINA label as the circle without a radius; only the
  // circle of radius 50 is labelled BOLGE.
  store.AddOrUpdate(-1, Circle(7, u"Park", 30, 40, 0), OneList(kKindPolygon, {{1, 1}, {2, 1}, {2, 2}}), false);
  const std::u16string tail = std::u16string(u"\r\n\r\n") +
                              GetText(TextKey::SECILEN_KAYIT_SILINECEKTIR_DEVAM_ETMEK_ISTIYOR_MUSUNUZ);
  EXPECT_EQ(MapObjectStore::DeletePrompt(*store.GetAt(0)), GetText(TextKey::BOLGE) + std::u16string(u" : Depot") + tail);
  EXPECT_EQ(MapObjectStore::DeletePrompt(*store.GetAt(1)), GetText(TextKey::BINA) + std::u16string(u" : Shed") + tail);
  EXPECT_EQ(MapObjectStore::DeletePrompt(*store.GetAt(2)), GetText(TextKey::BINA) + std::u16string(u" : Park") + tail);
  store.AddOrUpdate(-1, Circle(8, std::u16string(600, u'n').c_str(), 30, 40, 5), PointListArray{}, false);
  // The limit of 511 characters covers the whole prompt, label and question included, not just the
  // name.
  EXPECT_EQ(MapObjectStore::DeletePrompt(*store.GetAt(3)).size(), 511u);
}

TEST_F(StoreTest, ConfirmAndDeleteAsksThenSendsTheRequest) {
  // Negative Ids are ordinary values and reach the request text with their sign.
  store.AddOrUpdate(-1, Circle(-42, u"Depot", 30, 40, 50), PointListArray{}, false);
  RecordingEventSource source;
  // The screen id of the event source is sent along as the request's Id1.
  source.CurrentScreenId = 9;
  RecordingMessageBox boxes;
  boxes.Answer = IDNO;
  EXPECT_FALSE(store.ConfirmAndDelete(store.GetAt(0), true, nullptr, &source));
  ASSERT_EQ(boxes.Boxes.size(), 1u);
  EXPECT_EQ(boxes.Boxes[0].Caption, GetText(TextKey::SIL));
  EXPECT_EQ(boxes.Boxes[0].Type, MB_YESNO | MB_ICONQUESTION);
  EXPECT_TRUE(sender.Requests.empty());

  boxes.Answer = IDYES;
  EXPECT_TRUE(store.ConfirmAndDelete(store.GetAt(0), true, nullptr, &source));
  ASSERT_EQ(sender.Requests.size(), 1u);
  EXPECT_EQ(sender.Requests[0].Text, "U513,-42\r\n");
  EXPECT_EQ(sender.Requests[0].Kind, 0);
  EXPECT_EQ(sender.Requests[0].Id1, 9);
  EXPECT_TRUE(store.GetAt(0)->IsUsed());  // until the server removes it

  // With false and no event source the call succeeds without a box and without a request: the
  // counts stay at two boxes and one request.
  EXPECT_TRUE(store.ConfirmAndDelete(store.GetAt(0), false, nullptr, nullptr));
  EXPECT_EQ(sender.Requests.size(), 1u);
  EXPECT_FALSE(store.ConfirmAndDelete(store.GetAt(1), false, nullptr, &source));  // free slot
  EXPECT_FALSE(store.ConfirmAndDelete(nullptr, false, nullptr, &source));
  EXPECT_EQ(boxes.Boxes.size(), 2u);
}

// A box whose nested message loop lets a server update grow the store before it is answered.
class GrowingBox : public RecordingMessageBox {
 public:
  explicit GrowingBox(MapObjectStore& store) : store_(store) {}
  int Show(HWND owner, const WCHAR* text, const WCHAR* caption, UINT type) override {
    // The test fills all 1000 slots beforehand, so this add has to enlarge the store while
    // ConfirmAndDelete is still waiting for its answer. A record pointer taken earlier can't be
    // relied on after that.
    store_.AddOrUpdate(-1, Circle(777777, u"Arrived meanwhile", 30, 40, 5), PointListArray{}, false);
    return RecordingMessageBox::Show(owner, text, caption, type);
  }

 private:
  MapObjectStore& store_;
};

TEST_F(StoreTest, ConfirmAndDeleteSendsTheIdTakenBeforeTheBox) {
  ASSERT_TRUE(store.Allocate(1000));
  for (int i = 0; i < 1000; ++i) store.AddOrUpdate(-1, Circle(-(i + 1), u"Filler", 30, 40, 5), PointListArray{}, false);
  RecordingEventSource source;
  GrowingBox box(store);
  box.Answer = IDYES;
  // Slot 3 holds Id -(3 + 1) = -4, which is the number the request must carry.
  EXPECT_TRUE(store.ConfirmAndDelete(store.GetAt(3), true, nullptr, &source));
  EXPECT_GT(store.SlotCount(), 1000);
  ASSERT_EQ(sender.Requests.size(), 1u);
  EXPECT_EQ(sender.Requests[0].Text, "U513,-4\r\n");
}

TEST_F(StoreTest, TextsAreCopiedAndAbsentOnesStayEmpty) {
  MapObjectData data = Circle(5, u"Depot", 30, 40, 50);
  data.Code = u"D1";
  data.IconName = u"warehouse";
  data.Address = u"Main road";
  data.Date.wYear = 2026;
  store.AddOrUpdate(-1, data, PointListArray{}, false);
  const MapObject* record = store.GetAt(0);
  EXPECT_EQ(record->Code, u"D1");
  EXPECT_EQ(record->IconName, u"warehouse");
  EXPECT_EQ(record->Address, u"Main road");
  // Type was not set in the input, and the record holds an empty string for it.
  EXPECT_TRUE(record->Type.empty());
  EXPECT_EQ(record->Date.wYear, 2026);
}

}  // namespace
}  // namespace MapObjects

namespace MapObjects {
namespace {

// Reset gives up the slots themselves, leaving a count of 0 as FreeAll does, and reports only the
// image list, with no "deleted" for the record it drops.
TEST_F(StoreTest, ResetEmptiesAndRestartsTheImageList) {
  store.AddOrUpdate(-1, Circle(5, u"A", 30, 40, 10), PointListArray{}, false);
  store.Reset();
  EXPECT_EQ(store.SlotCount(), 0);
  EXPECT_EQ(listener.Events, (std::vector<std::string>{"reset images"}));
}

}  // namespace
}  // namespace MapObjects
