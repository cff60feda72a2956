#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "core/texttable.h"
#include "core/texttablekeys.h"
#include "support/recordingeventsource.h"
#include "tablesfixture.h"

namespace MapObjects {
namespace {

std::string Row(const std::string& id, const std::string& name, const std::string& lon, const std::string& lat,
                const std::string& radius, const std::string& points) {
  return id + "," + name + ",C," + "icon.png," + lon + "," + lat + "," + radius + "," + points +
         ",saver,20261228101500";
}

using MapObjectPacketsTest = TablesTest;

TEST_F(MapObjectPacketsTest, ListLoadsRowsIntoTheirRecords) {
  const std::string line = "C609,3,10," + Row("11", "A", "32", "39", "0", "32.1;39.9;32.2;39.9;32.2;40.0") + "," +
                           Row("12", "B", "32.5", "39.5", "500", "");
  Run(line, [&](char* l) { tables.LoadMapObjects(l, 0); });
  ASSERT_EQ(tables.Store.SlotCount(), 100);
  const MapObject* a = tables.Store.GetAt(0);
  ASSERT_TRUE(a->IsUsed());
  EXPECT_EQ(a->Id, 11);
  EXPECT_EQ(a->Points.Lists[0].Kind, kKindPolygon);
  EXPECT_EQ(a->Points.Lists[0].Count(), 3);
  EXPECT_EQ(a->SavedBy, u"saver");
  EXPECT_EQ(a->Date.wYear, 2026);
  const MapObject* b = tables.Store.GetAt(1);
  EXPECT_EQ(b->GetCircleRadius(), 500);
  EXPECT_EQ(b->Points.Lists[0].CentreLongitude, 32.5);
  // Loading is not announced.
  EXPECT_TRUE(port.Events.empty());
}

TEST_F(MapObjectPacketsTest, MalformedListsKeepTheStore) {
  Run("C609,3,10," + Row("11", "A", "32", "39", "100", ""), [&](char* l) { tables.LoadMapObjects(l, 0); });
  ASSERT_EQ(tables.Store.GetIndexById(11), 0);
  const std::string bad[] = {
      "C609,3,10,1,2,3,4,5,6,7,8,9",  // a row of 9 fields
      "C609,3",                       // too few fields
      "C609,2,10," + Row("12", "B", "32", "39", "100", ""),
      "C609,3,9,1,2,3,4,5,6,7,8,9",
      "C609,99,10," + Row("12", "B", "32", "39", "100", ""),  // header past the end
      "C609,-4,10," + Row("12", "B", "32", "39", "100", ""),
      "C609,3,-10," + Row("12", "B", "32", "39", "100", ""),
      "C609,3,2147483647," + Row("12", "B", "32", "39", "100", ""),
  };
  for (const std::string& line : bad) {
    Run(line, [&](char* l) { tables.LoadMapObjects(l, 0); });
    EXPECT_EQ(tables.Store.GetIndexById(11), 0) << line;
  }
}

TEST_F(MapObjectPacketsTest, PointsFormsAndRefusedRows) {
  struct Case {
    const char* points;
    const char* lon;
    int expectedPairs;  // -1: a circle; -2: refused
  } cases[] = {
      {"32.1;39.9;32.2;39.9;32.2;40.0", "32", 3},
      {"32.1;39.9;32.2", "32", 1},
      {"32.1", "32", -1},
      {"", "32", -1},
      {"", "0", -2},  // no points at 0, 0
  };
  for (const Case& c : cases) {
    const std::string lat = std::string(c.lon) == "0" ? "0" : "39";
    Run("C609,3,10," + Row("11", "A", c.lon, lat, "500", c.points), [&](char* l) { tables.LoadMapObjects(l, 0); });
    const MapObject* record = tables.Store.GetAt(0);
    if (c.expectedPairs == -2) {
      EXPECT_FALSE(record->IsUsed()) << c.points;
    } else if (c.expectedPairs == -1) {
      EXPECT_EQ(record->GetCircleRadius(), 500) << c.points;
    } else {
      EXPECT_EQ(record->Points.Lists[0].Count(), c.expectedPairs) << c.points;
    }
  }
}

TEST_F(MapObjectPacketsTest, ListAfterAHeaderLineAndALoneCr) {
  Run("reply header\r\nC609,3,10," + Row("11", "A", "32", "39", "100", ""),
      [&](char* l) { tables.LoadMapObjects(l, 0); });
  EXPECT_EQ(tables.Store.GetIndexById(11), 0);
  // A lone CR at the very end is not a line end: the text is read from its start.
  Run("C609,3,10," + Row("12", "B", "32", "39", "100", "") + "\r", [&](char* l) { tables.LoadMapObjects(l, 0); });
  EXPECT_EQ(tables.Store.GetIndexById(12), 0);
}

TEST_F(MapObjectPacketsTest, OptionalFieldsOfWideRows) {
  Run("C609,3,15," + Row("11", "A\\vB", "32", "39", "100", "") + ",x,y,Main road,Depot,Blue",
      [&](char* l) { tables.LoadMapObjects(l, 0); });
  const MapObject* record = tables.Store.GetAt(0);
  EXPECT_EQ(record->Name, u"A,B");
  EXPECT_EQ(record->Address, u"Main road");
  EXPECT_EQ(record->Type, u"Depot");
  EXPECT_EQ(record->Category, u"Blue");
}

TEST_F(MapObjectPacketsTest, LiveListReplacesItsCacheFile) {
  const std::string line = "C609,3,10," + Row("11", "A", "32", "39", "100", "");
  Run(line, [&](char* l) { tables.ProcessMapObjectList(l, true); });
  EXPECT_EQ(port.Events, (std::vector<std::string>{"SaveList " + line}));
  EXPECT_EQ(tables.Store.GetIndexById(11), 0);
}

TEST_F(MapObjectPacketsTest, AddAnnouncesToEveryScreenUnlessInABatch) {
  port.AddScreen(0, 7);
  port.AddScreen(3, 8);
  port.AddScreen(5, -1);  // a screen without a map pane
  Run("C608," + Row("11", "Depot", "32", "39", "250", ""), [&](char* l) { tables.ProcessMapObjectAdd(l, 0); });
  const int index = tables.Store.GetIndexById(11);
  ASSERT_EQ(index, 0);
  for (int slot : {0, 3}) {
    EXPECT_EQ(port.Screens[slot].Pane->Calls, (std::vector<std::string>{"InsertRow 0 Depot", "Invalidate"}));
    EXPECT_EQ(port.Screens[slot].Source->Texts("FireAddedMapObjectEvent"),
              (std::vector<std::string>{"FireAddedMapObjectEvent(0)"}));
  }
  EXPECT_EQ(port.Screens[5].Source->Count("FireAddedMapObjectEvent"), 0);

  Run("C608," + Row("12", "Yard", "32", "39", "250", ""), [&](char* l) { tables.ProcessMapObjectAdd(l, 2); });
  EXPECT_EQ(tables.Store.GetIndexById(12), 1);
  EXPECT_EQ(port.Screens[0].Source->Count("FireAddedMapObjectEvent"), 1);
  // Ten fields are too few.
  Run("C608,13,a,b,c,32,39,100,,x", [&](char* l) { tables.ProcessMapObjectAdd(l, 0); });
  EXPECT_EQ(tables.Store.GetIndexById(13), -1);
}

// A host sink that adds an object while it hears of one: the store grows and moves its records.
class GrowingSink : public RecordingEventSource {
 public:
  explicit GrowingSink(MapObjectStore& store) : store_(store) {}
  void FireAddedMapObjectEvent(int index) override {
    RecordingEventSource::FireAddedMapObjectEvent(index);
    MapObjectData data;
    data.Id = 900000 + store_.SlotCount();
    data.Name = u"Added by the host";
    data.CentreLongitude = 30;
    data.CentreLatitude = 40;
    data.Radius = 10;
    store_.AddOrUpdate(-1, data, PointListArray{}, false);
  }

 private:
  MapObjectStore& store_;
};

TEST_F(MapObjectPacketsTest, AnnouncementFindsTheRecordAgainAfterEachHostEvent) {
  ASSERT_TRUE(tables.Store.Allocate(1000));
  for (int i = 0; i < 999; ++i) {
    MapObjectData data;
    data.Id = i + 1;
    data.Name = u"Filler";
    data.CentreLongitude = 30;
    data.CentreLatitude = 40;
    data.Radius = 10;
    ASSERT_EQ(tables.Store.AddOrUpdate(-1, data, PointListArray{}, false), i);
  }
  port.AddScreen(0, 7).Source = std::make_unique<GrowingSink>(tables.Store);
  port.AddScreen(1, 8);
  Run("C608," + Row("5000", "Depot", "32", "39", "250", ""), [&](char* l) { tables.ProcessMapObjectAdd(l, 0); });
  EXPECT_EQ(tables.Store.GetIndexById(5000), 999);
  EXPECT_GT(tables.Store.SlotCount(), 1000);
  EXPECT_EQ(port.Screens[1].Pane->Calls, (std::vector<std::string>{"InsertRow 999 Depot", "Invalidate"}));
}

TEST_F(MapObjectPacketsTest, RemoveTellsTheScreensUnlessInABatch) {
  port.AddScreen(0, 7);
  Run("C609,3,10," + Row("11", "A", "32", "39", "100", "") + "," + Row("12", "B", "32", "39", "100", "") + "," +
          Row("13", "C", "32", "39", "100", ""),
      [&](char* l) { tables.LoadMapObjects(l, 0); });
  Run("C610,11,99,12", [&](char* l) { tables.ProcessMapObjectRemove(l, 0); });
  EXPECT_EQ(port.Screens[0].Source->Texts("FireDeletingMapObjectEvent"),
            (std::vector<std::string>{"FireDeletingMapObjectEvent(0)", "FireDeletingMapObjectEvent(1)"}));
  EXPECT_EQ(port.Screens[0].Source->Count("FireDeletedMapObjectEvent"), 2);
  EXPECT_EQ(port.Screens[0].Pane->Count("RemoveRow"), 2);
  Run("C610,13", [&](char* l) { tables.ProcessMapObjectRemove(l, 2); });
  EXPECT_EQ(tables.Store.GetIndexById(13), -1);
  EXPECT_EQ(port.Screens[0].Source->Count("FireDeletingMapObjectEvent"), 2);
}

TEST_F(MapObjectPacketsTest, AddReplyWarnsWithTheFixedTexts) {
  struct Case {
    const char* line;
    std::u16string text;
  } cases[] = {
      {"C718,-2,x", u"Bina ekleme yetkiniz yok."},
      {"C718,-5,x", u"Ayn\u0131 isimli bir bina zaten mevcut."},
      {"C718,77,x", u"Bina kaydedilemedi. ID 77"},
      {"C718,-9223372036854775808,x", u"Bina kaydedilemedi. ID -9223372036854775808"},
  };
  for (const Case& c : cases) {
    Run(c.line, [&](char* l) { tables.ProcessMapObjectAddReply(l); });
    ASSERT_FALSE(boxes.Boxes.empty());
    EXPECT_EQ(boxes.Boxes.back().Text, c.text);
    EXPECT_EQ(boxes.Boxes.back().Caption, GetText(TextKey::BINA_BOLGE_EKLE));
    EXPECT_EQ(boxes.Boxes.back().Type, MB_OK | MB_ICONWARNING);
  }
  Run("C718,-2", [&](char* l) { tables.ProcessMapObjectAddReply(l); });
  EXPECT_EQ(boxes.Boxes.size(), 4u);
}

TEST_F(MapObjectPacketsTest, ChangedRedrawsEveryMapPane) {
  port.AddScreen(0, 7);
  port.AddScreen(99, 9, false);
  tables.ProcessMapObjectsChanged();
  EXPECT_EQ(port.Screens[0].Pane->Count("Invalidate"), 1);
  EXPECT_EQ(port.Screens[99].Pane->Count("Invalidate"), 1);
}

TEST_F(MapObjectPacketsTest, IconFileIsWrittenUnderItsSafeName) {
  port.AddScreen(0, 7);
  const std::string bytes(1200, '\x89');
  Run("C480,/icons/a.png", [&](char* l) { tables.ProcessMapObjectImageFile(l, bytes.data(), 1200); });
  EXPECT_EQ(ReadAll(Folder(PathFolder::MapObImg) + "/icons_a.png"), bytes);
  EXPECT_EQ(port.Events, (std::vector<std::string>{"RetryImage /icons/a.png"}));
  EXPECT_EQ(port.Screens[0].Source->Texts("InvalidateRect"), (std::vector<std::string>{"InvalidateRect(null)"}));
  EXPECT_EQ(port.Screens[0].Pane->Count("RedrawPopup"), 1);

  // The server's date becomes the file's time.
  Run("C480,b.png,1,20260102030405", [&](char* l) { tables.ProcessMapObjectImageFile(l, "xy", 2); });
  EXPECT_EQ(ReadAll(Folder(PathFolder::MapObImg) + "/b.png"), "xy");
  struct stat info {};
  ASSERT_EQ(stat((Folder(PathFolder::MapObImg) + "/b.png").c_str(), &info), 0);
  EXPECT_EQ(info.st_mtime, 1767323045);
}

TEST_F(MapObjectPacketsTest, IconsTheServerLacksOrWithBadNamesAreNotWritten) {
  const std::string cases[] = {
      "C480,icons/red car.png,0",  // does not exist on the server
      "C480,icons/b.png,-5",
      "C480,..",
      "C480,/",
      "C480,",
      "C480,a\x01.png",
      "C480,c:x.png",
      "C480",
  };
  for (const std::string& line : cases) {
    Run(line, [&](char* l) { tables.ProcessMapObjectImageFile(l, "data", 4); });
  }
  Run("C480,ok.png", [&](char* l) { tables.ProcessMapObjectImageFile(l, nullptr, -3); });  // no payload
  EXPECT_TRUE(std::filesystem::is_empty(Folder(PathFolder::MapObImg)));
  EXPECT_TRUE(port.Events.empty());
  // Status -1 is written.
  Run("C480,c.png,-1", [&](char* l) { tables.ProcessMapObjectImageFile(l, "data", 4); });
  EXPECT_EQ(ReadAll(Folder(PathFolder::MapObImg) + "/c.png"), "data");
}

TEST_F(MapObjectPacketsTest, AddRequestForCirclesAndPolygons) {
  EXPECT_TRUE(tables.SendAddMapObject(4, u"Depot", u"D1", 32.85, 39.92, 250, "", u"warehouse", u"t", u"c"));
  EXPECT_TRUE(tables.SendAddMapObject(4, u"Depot", u"D1", 0, 0, 0, "32.1;39.9;32.2;39.9", u"warehouse", nullptr,
                                      nullptr));
  EXPECT_TRUE(tables.SendAddMapObject(4, u"A,B", nullptr, 32.5, 39.5, 0, "32.1;39.9;-32.2;39.9", nullptr, nullptr,
                                      nullptr));
  EXPECT_EQ(port.Texts(), (std::vector<std::string>{"U511,Depot,D1,warehouse,32.850000,39.920000,250",
                                                    "U511,Depot,D1,warehouse,,,,32.1;39.9;32.2;39.9",
                                                    "U511,A\\vB,,,32.500000,39.500000,,32.1;39.9;-32.2;39.9"}));
  EXPECT_EQ(port.Requests[0].Kind, 0);
  EXPECT_EQ(port.Requests[0].Id1, 4);
}

TEST_F(MapObjectPacketsTest, AddRequestRefusesForeignCharactersInThePoints) {
  for (const char* points : {"32.1,39.9", "32.1;39.9\r\nU513,5", "1e5;2", "32 39"}) {
    EXPECT_FALSE(tables.SendAddMapObject(4, u"Depot", u"D1", 0, 0, 0, points, nullptr, nullptr, nullptr)) << points;
  }
  EXPECT_TRUE(port.Requests.empty());
}

TEST_F(MapObjectPacketsTest, AnUpdateReplacesTheObjectsRowInsteadOfAddingOne) {
  port.AddScreen(0, 7);
  Run("C608," + Row("11", "Depot", "32", "39", "250", ""), [&](char* l) { tables.ProcessMapObjectAdd(l, 0); });
  Run("C608," + Row("11", "Depot 2", "32", "39", "80", ""), [&](char* l) { tables.ProcessMapObjectAdd(l, 0); });
  EXPECT_EQ(port.Screens[0].Pane->Calls, (std::vector<std::string>{"InsertRow 0 Depot", "Invalidate", "RemoveRow 0",
                                                                    "InsertRow 0 Depot 2", "Invalidate"}));
}

}  // namespace
}  // namespace MapObjects
