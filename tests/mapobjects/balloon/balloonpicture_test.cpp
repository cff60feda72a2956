// The detail balloon of one fixture vehicle as it looks: drawn into a bitmap and compared pixel by
// pixel with a reference picture drawn from the same fixture, allowing for small differences in
// font rendering. Set DROVIKAN_WRITE_REFERENCE_PICTURES=1 to draw the reference anew after an
// intended change of the balloon's look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/globalimageset.h"
#include "core/inisettings.h"
#include "core/units.h"
#include "core/texttable.h"
#include "mapobjects/mapballoon.h"
#include "mapobjects/sessionbinding.h"
#include "mapobjects/sessiontables.h"
#include "platform/image/cximage.h"
#include "platform/locale/locale.h"
#include "vehicles/vehiclesfixture.h"

namespace {

using MapObjects::MapBalloon;

// The reference picture must have exactly this size, so changing either number means drawing it
// anew. The height also has to hold the whole balloon of the fixture vehicle.
constexpr int kWidth = 300;
constexpr int kHeight = 820;
// The largest accepted difference in one colour channel: 48 still passes and 49 counts the pixel
// as differing.
constexpr int kChannelTolerance = 48;
// The share is taken of the balloon's box and not of the bitmap. A box of 120000 pixels may have
// 120 differing ones.
constexpr double kDifferingShare = 0.001;

std::u16string ReferencePath() {
  const std::string path = std::string(DROVIKAN_FIXTURES_DIR) + "/balloon/vehicle_details.png";
  // Each byte becomes one UTF-16 unit, which keeps the path correct only when it is plain ASCII.
  return std::u16string(path.begin(), path.end());
}

class BalloonPictureTest : public VehiclesFixture {
 protected:
  static void SetUpTestSuite() {
    // The images are loaded once for the whole suite. The set has to exist before the images are
    // loaded into it, and teardown goes the opposite way.
    CG::CreateGlobalImageSet();
    CG::LoadGlobalImages();
  }
  static void TearDownTestSuite() {
    CG::FreeGlobalImages();
    CG::DestroyGlobalImageSet();
  }
  void SetUp() override {
    VehiclesFixture::SetUp();
    // Units, language and locale are global and change the balloon's texts. They are fixed here so
    // that the drawing does not depend on the tests that ran before.
    CG::Units = UnitSettings{};
    SetUserLanguage(ENGLISH);
    SetUserLocale(EnglishUsLocale());
    balloon_.Init(&link_);
    MakeVehicles(1);
    MakeFixtureVehicle(Node(0));
  }
  void TearDown() override {
    MapObjects::SessionTables& tables = MapObjects::GetSessionTables();
    // These tables outlive the test, so rows added for the fixture vehicle would otherwise show up
    // in other tests' balloons.
    tables.DriverTable.Records.clear();
    tables.FuelQuotas.clear();
    GetVehicleTables().RfidTags.reset();
    VehiclesFixture::TearDown();
  }

  // A vehicle with a row in nearly every group: identity, driver with a photo, distance, battery,
  // fuel quota, RFID cards, a warned tyre, trailer, a card-reader error, SMS, emergency, idling,
  // cell location, a report too old for its location, and a stored older report.
  static void MakeFixtureVehicle(CNode& node) {
    node.Group = u"North Depot";
    node.LicensePlate = u"34 ABC 123";
    node.Driver = u"Ayla Kaya";
    node.VehiclePhone = u"555 010 20 30";
    node.Brand = u"Ford";
    node.Model = u"Transit 2019";
    node.Owner = u"Harbour Logistics";
    node.BatteryVoltageText = u"12.6";
    node.State.Emergency = 1;
    node.State.CellLocationInfo = u"286-01-3120-4410";
    node.State.TrailerId = u"TR-77";
    TyreReport tyre;
    std::u16string(u"1L").copy(tyre.Position, 2);
    // The third value of a SYSTEMTIME is the day of the week, so 2 is a Tuesday and 31 is the day
    // of the month.
    tyre.Time = SYSTEMTIME{2021, 8, 2, 31, 11, 30, 0, 0};
    tyre.LowPressure = 1;
    tyre.PressurePsi = 28.5;
    tyre.Temperature = 31;
    node.Tyres.push_back(tyre);

    TextRecord driver;
    // This name must equal the node's Driver text, because the balloon finds the driver's record
    // by it.
    driver.Texts[0] = u"Ayla Kaya";
    driver.Texts[1] = u"555 111 22 33";
    driver.Texts[5] = u"photos/ayla.jpg";
    driver.Texts[6] = u"12345678901";
    MapObjects::SessionTables& tables = MapObjects::GetSessionTables();
    tables.DriverTable.Records.push_back(driver);
    // The quota comes first and the amount received second, so 7.5 is left.
    tables.FuelQuotas = {{u"V0", 12.0, 4.5}};
    GetVehicleTables().RfidTags = std::make_unique<RfidTagTable>();
    GetVehicleTables().RfidTags->AddTag(u"V0", u"CARD-0042");

    CPLOG& r = node.State.LatestReport;
    // A fixed date keeps the drawn text the same in every run. Only the receive time below follows
    // the process clock, because the age of the report matters there.
    r.LocalDateTime = SYSTEMTIME{2021, 8, 2, 31, 12, 0, 0, 0};
    r.PacketType = 1;
    r.SetSpeed(0);
    r.SetIdlingSeconds(1500);
    r.SetDriverText(u"Error 00000001");
    r.StatusCode = 2;  // over SMS
    std::u16string(u"Harbour Road 12, Izmir").copy(r.FullAddress, 22);
    // The copy adds no terminator. The address has 22 characters, so the zero goes to index 22; a
    // longer text needs all three numbers changed.
    r.FullAddress[22] = 0;
    r.ReceiveTime = CG::NowSeconds - 2000;  // older than the short limit: no location
  }

  int X() { return screen_.LongitudeToX(Node(0).State.LatestReport.Longitude); }
  int Y() { return screen_.LatitudeToY(Node(0).State.LatestReport.Latitude); }
  void Show() { selection_.ShowVehicles(IA_ALL_VEHICLES, 0, 0, 0, false); }

  // The balloon drawn on white, the box inside the bitmap; the caller destroys the image.
  CxImage Render() {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, kWidth, kHeight);
    // The previous object is kept because a bitmap must not be deleted while it is still selected
    // into a device context.
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, kWidth, kHeight};
    HBRUSH white = CreateSolidBrush(0x00FFFFFF);
    FillRect(dc, &all, white);
    DeleteObject(white);
    // The anchor lies 10 pixels above the bottom edge, so a taller balloon reaches further up,
    // which is why the test checks the top of the box.
    balloon_.Main.Draw(dc, 10, kHeight - 10, all);
    SelectObject(dc, old);
    CxImage image;
    image.CreateFromHBITMAP(bitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return image;
  }

  MapBalloon balloon_;
};

// A COLORREF holds red in its lowest byte, then green and blue, hence the shifts 0, 8 and 16.
int Channel(COLORREF c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

bool Differs(COLORREF a, COLORREF b) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(Channel(a, shift) - Channel(b, shift)) > kChannelTolerance) return true;
  }
  return false;
}

}  // namespace

TEST_F(BalloonPictureTest, TheFixtureVehiclesDetailsLookAsTheReference) {
  Show();
  ASSERT_EQ(balloon_.ShowVehicles(X(), Y(), selection_), 1);
  CxImage drawn = Render();
  ASSERT_TRUE(drawn.IsValid());
  const RECT box = balloon_.Main.Box;
  // Checked before the reference can be written, so a balloon cut off at the top is never saved as
  // the picture to compare with.
  ASSERT_GE(box.top, 0) << "the fixture's balloon no longer fits the picture";

  if (std::getenv("DROVIKAN_WRITE_REFERENCE_PICTURES") != nullptr) {
    // The test goes on after saving, so a run that writes the reference also loads it back and
    // compares it.
    ASSERT_TRUE(drawn.Save(ReferencePath().c_str(), CXIMAGE_FORMAT_PNG));
  }
  CxImage reference;
  ASSERT_TRUE(reference.Load(ReferencePath().c_str(), CXIMAGE_FORMAT_PNG))
      << "no reference picture; draw it with DROVIKAN_WRITE_REFERENCE_PICTURES=1";
  ASSERT_EQ(reference.GetWidth(), kWidth);
  ASSERT_EQ(reference.GetHeight(), kHeight);
  int differing = 0;
  int boxPixels = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool inBox = x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
      boxPixels += inBox ? 1 : 0;
      // Every pixel of the bitmap is compared, not just those in the box, so a stray mark outside
      // the balloon counts too.
      differing += Differs(drawn.GetPixelColor(x, y), reference.GetPixelColor(x, y)) ? 1 : 0;
    }
  }
  // The cast rounds down: a box of 140500 pixels allows 140 differing ones, and one under 1000
  // pixels allows none.
  EXPECT_LE(differing, static_cast<int>(kDifferingShare * boxPixels)) << differing << " of " << boxPixels;
  drawn.Destroy();
  reference.Destroy();
}

// Rows with no stock picture show the balloon's own pictures.
TEST_F(BalloonPictureTest, PictureRowsCarryTheirPictures) {
  Show();
  ASSERT_EQ(balloon_.ShowVehicles(X(), Y(), selection_), 1);
  const GlobalImageSet* images = CG::GetGlobalImageSet();
  ASSERT_NE(images, nullptr);
  // Finds a row by its first cell, with or without the colon, and returns its icon. The checks
  // compare addresses, so a copy of the right picture would fail, as would a missing row, which
  // gives null.
  auto iconOf = [&](const std::u16string& text) -> const CxImage* {
    for (int r = 0; r < balloon_.Main.Rows; ++r) {
      const BalloonCell& cell = balloon_.Main.Cell(r, 0);
      if (cell.Text == text || cell.Text == text + u":") return cell.Icon;
    }
    return nullptr;
  };
  EXPECT_EQ(iconOf(GetText(483)), &images->BalloonTyre);
  EXPECT_EQ(iconOf(GetText(239)), &images->WarningYellow);
  EXPECT_EQ(iconOf(GetText(746)), &images->BalloonCardError);
  EXPECT_EQ(iconOf(GetText(191)), images->Find(1071));
  EXPECT_EQ(iconOf(GetText(55)), &images->WarningYellow);
  EXPECT_EQ(iconOf(GetText(73)), &images->BalloonIdling);
  EXPECT_EQ(iconOf(GetText(466)), &images->BalloonNoLocation);
  for (const CxImage* own : {&images->BalloonTyre, &images->BalloonCard, &images->BalloonCardError,
                             &images->BalloonCanBus, &images->BalloonTemperature, &images->BalloonIdling,
                             &images->BalloonNoLocation}) {
    EXPECT_EQ(own->GetWidth(), 18);
  }
}
