// The start-up objects of the vehicle, map-object and user-interface layers through the real
// start-up and tear-down: what each stage makes, empties and frees, and that nothing of the
// drawing layer is left alive afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/bmpimg.h"
#include "core/diagnosticlog.h"
#include "core/drawingstartup.h"
#include "core/global.h"
#include "core/uifonts.h"
#include "mapobjects/mapobjectimagelist.h"
#include "platform/win/lasterror.h"
#include "platform/win/module.h"
#include "platform/win/window.h"
#include "ui/popupalarmwindow.h"
#include "ui/scrollbarowners.h"
#include "ui/uistartup.h"
#include "vehicles/vehicleimgslots.h"

namespace {

using MapObjects::GetMapObjectImageList;
using MapObjects::MapObjectImageEntry;
using MapObjects::MapObjectImageList;

// SetUp registers this name, NewWindow uses it and TearDown unregisters it.
constexpr const WCHAR* kClassName = u"StartupTestWindow";

// The caller owns the handle; the tests pass it to an image's Init and do not delete it
// themselves.
HBITMAP NewBitmap() { return CreateCompatibleBitmap(nullptr, 4, 4); }

// Works only after SetUp, which registers the class under CG::ModuleHandle.
HWND NewWindow() {
  return CreateWindowExW(0, kClassName, u"", 0, 0, 0, 10, 10, nullptr, nullptr, CG::ModuleHandle, nullptr);
}

// Keeps the headers of error lines only. Each is copied, so the pointer need not outlive the call.
class HeaderSink : public ILogSink {
 public:
  void WriteLine(LogLevel level, const WCHAR* header, const WCHAR*) override {
    if (level == LOG_ERROR) errorHeaders.emplace_back(header);
  }
  std::vector<std::u16string> errorHeaders;
};

// Runs each test between attach and detach and compares the counts of live drawing objects and
// windows, so a leak shows up in the test that caused it.
class LayerStartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(GdiLiveObjectCount(), 0);
    CG::StartupHooks& hooks = CG::GetStartupHooks();
    // Emptying the table first keeps hooks set by an earlier test from mixing with those installed
    // below.
    hooks = {};
    InstallDrawingStartupHooks(hooks);
    InstallVehicleImageStartupHooks(hooks);
    MapObjects::InstallMapObjectImageStartupHooks(hooks);
    InstallUiStartupHooks(hooks);
    InitProcessGlobals(GetOwnModuleHandle());
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &DefWindowProcW;
    windowClass.hInstance = CG::ModuleHandle;
    windowClass.lpszClassName = kClassName;
    RegisterClassW(&windowClass);
    // A baseline rather than an assumed zero: TearDown asks only that the test leaves no extra
    // window.
    windows_ = GetLiveWindowCount();
  }
  void TearDown() override {
    // The hooks stay installed until both free calls are done; clearing the table sooner would
    // take them away from the tear-down.
    FreeProcessGlobals();
    FreeProcessStatics();
    CG::GetStartupHooks() = {};
    // A class can be unregistered only when no window uses it, so this follows the freeing.
    UnregisterClassW(kClassName, CG::ModuleHandle);
    EXPECT_EQ(GdiLiveObjectCount(), 0);
    EXPECT_EQ(GetLiveWindowCount(), windows_);
  }

  std::size_t windows_ = 0;
};

TEST_F(LayerStartupTest, PopupFontsAreMadeOnceAndLiveUntilDetach) {
  ASSERT_TRUE(CG::GlobalInit());
  const HFONT normal = PopupAlarmWindow::FontNormal;
  const HFONT bold = PopupAlarmWindow::FontBold;
  ASSERT_NE(normal, nullptr);
  ASSERT_NE(bold, nullptr);
  LOGFONTW font{};
  // GetObjectW returns the number of bytes stored, so this shows that the handle is a live font
  // and the whole LOGFONTW was filled.
  ASSERT_EQ(GetObjectW(bold, sizeof font, &font), static_cast<int>(sizeof font));
  EXPECT_EQ(std::u16string(font.lfFaceName), u"Verdana");
  EXPECT_EQ(font.lfHeight, 15);
  EXPECT_EQ(font.lfWeight, FW_BOLD);
  CG::GlobalDispose();
  EXPECT_EQ(GdiLiveObjectCount(OBJ_FONT), 2) << "the tear-down keeps the popup fonts only";

  ASSERT_TRUE(CG::GlobalInit());
  // Equal handles, with the total below at 2 + 3 = 5, show that the second start-up took the
  // existing popup fonts.
  EXPECT_EQ(PopupAlarmWindow::FontNormal, normal);
  EXPECT_EQ(PopupAlarmWindow::FontBold, bold);
  EXPECT_EQ(GdiLiveObjectCount(OBJ_FONT), 5);  // with the three Tahoma fonts
  CG::GlobalDispose();
  EXPECT_EQ(GdiLiveObjectCount(OBJ_FONT), 2);

  // TearDown calls this again, so a second run with everything already freed must do no harm.
  FreeProcessGlobals();
  EXPECT_EQ(PopupAlarmWindow::FontNormal, nullptr);
  EXPECT_EQ(PopupAlarmWindow::FontBold, nullptr);
  EXPECT_EQ(GdiLiveObjectCount(), 0);
}

TEST_F(LayerStartupTest, DetachDisposesEveryPopupRecord) {
  PopupAlarmWindowList& list = GetPopupAlarmWindowList();
  // The list takes over this array and detach frees it. Record 1 stays blank, so the pass over the
  // records also meets one without a window.
  list.Records = new PopupAlarmWindow[3];
  list.Count = 3;
  const HWND first = NewWindow();
  const HWND third = NewWindow();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(third, nullptr);
  list.Records[0].Window = first;
  std::char_traits<WCHAR>::copy(list.Records[0].VehicleId, u"34 ABC 12", 10);
  list.Records[0].Rows[0] = {u"Vehicle:", u"Truck 7", {}, {}};
  list.Records[0].RowCount = 1;
  list.Records[2].Window = third;

  FreeProcessGlobals();
  EXPECT_FALSE(IsWindow(first));
  EXPECT_FALSE(IsWindow(third));
  EXPECT_EQ(list.Records, nullptr);
  EXPECT_EQ(list.Count, 0);

  FreeProcessStatics();  // disposes the list again, with nothing left
  EXPECT_EQ(list.Records, nullptr);
}

TEST_F(LayerStartupTest, AWindowThatCannotBeDestroyedIsLoggedAndTheRecordFreed) {
  // The handle is destroyed beforehand so that the attempt inside Dispose fails. The record must
  // still end up free, with one error logged.
  const HWND gone = NewWindow();
  ASSERT_TRUE(DestroyWindow(gone));
  PopupAlarmWindow record;
  std::char_traits<WCHAR>::copy(record.VehicleId, u"7", 2);
  record.Window = gone;
  // Row 23 is the last one that a RowCount of 24 covers, so clearing that stopped early would
  // leave its text behind.
  record.Rows[23] = {u"Map:", u"Show on Map", {}, {1, 2, 3, 4}};
  record.RowCount = 24;
  record.Latitude = 41;

  HeaderSink sink;
  SetLogSink(GetDiagnosticLog(), &sink);
  record.Dispose();
  // The sink is a local object, so the log must let go of it before the test ends.
  SetLogSink(GetDiagnosticLog(), nullptr);

  ASSERT_EQ(sink.errorHeaders.size(), 1u);
  EXPECT_NE(sink.errorHeaders[0].find(u"PopupAlarmWindow::Dispose"), std::u16string::npos);
  EXPECT_TRUE(record.IsFree());
  EXPECT_EQ(record.Window, nullptr);
  EXPECT_EQ(record.RowCount, 0);
  EXPECT_TRUE(record.Rows[23].Value.empty());
  EXPECT_EQ(record.Latitude, 0);
}

// The tear-down empties the image list and frees the scroll-bar registry; the objects made at
// attach stay until detach, which frees them with their pictures.
TEST_F(LayerStartupTest, TearDownEmptiesAndDetachFrees) {
  ASSERT_TRUE(CG::GlobalInit());
  MapObjectImageList* images = GetMapObjectImageList();
  ASSERT_NE(images, nullptr);
  // This font adds to the live count; the total of 2 after GlobalDispose holds only if it is freed
  // there too.
  images->Font = CreateUiFont(u"Tahoma", 0, 13);
  ASSERT_TRUE(images->DefaultImage.Init(NewBitmap(), true, 0, 0));
  images->Entries = std::make_unique<MapObjectImageEntry[]>(51);
  images->Capacity = 51;
  images->Count = 1;
  images->Entries[0].Path = u"/icons/Fire.png";
  ASSERT_TRUE(images->Entries[0].Bitmap.Init(NewBitmap(), true, 0, 0));
  images->Initialised = true;

  ScrollBarOwners& bars = GetListScrollBarRegistry();
  bars.Entries = new ScrollBarOwner[30];
  bars.Count = 2;

  BuiltinIconSlot* slots = GetVehicleImgSlots();
  ASSERT_NE(slots, nullptr);
  for (int i = 0; i < kVehicleImgSlotCount; ++i) EXPECT_TRUE(slots[i].IsFree());
  // This picture must outlive GlobalDispose, unlike those in the image list, and go only with the
  // slots at detach.
  ASSERT_TRUE(slots[63].Arrows[35].Init(NewBitmap(), true, 0, 0));

  CG::GlobalDispose();
  EXPECT_EQ(GetMapObjectImageList(), images);
  EXPECT_EQ(images->Font, nullptr);
  EXPECT_TRUE(images->DefaultImage.IsEmpty());
  EXPECT_EQ(images->Entries, nullptr);
  EXPECT_EQ(images->Count, 0);
  EXPECT_EQ(images->Capacity, 0);
  EXPECT_FALSE(images->Initialised);
  EXPECT_EQ(bars.Entries, nullptr);
  EXPECT_EQ(bars.Count, 0);
  EXPECT_EQ(GetVehicleImgSlots(), slots);
  EXPECT_FALSE(slots[63].Arrows[35].IsEmpty());
  EXPECT_EQ(GdiLiveObjectCount(OBJ_FONT), 2);  // the popup fonts

  FreeProcessGlobals();
  EXPECT_EQ(GetMapObjectImageList(), nullptr);
  EXPECT_EQ(GetVehicleImgSlots(), nullptr);
  EXPECT_EQ(GdiLiveObjectCount(), 0);
}

}  // namespace
