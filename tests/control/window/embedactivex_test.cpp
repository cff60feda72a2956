// The minimal in-place container with the real control: the control activates in place at the
// container's rectangle inside its window, learns its extent in pixels, follows a position change
// the site is told of, and is closed and let go (site taken back, reference released) on Close.
#include <gtest/gtest.h>

#include "control/drovikan.h"
#include "control/embedactivex.h"
#include "platform/win/window.h"
#include "support/hostwindow.h"

namespace {

// A factory that fails the COM way, with a null output and an error code. It has the signature
// Create expects and lets a test follow the path where no object can be made.
HRESULT MakeNothing(REFIID, void** out) {
  *out = nullptr;
  return E_OUTOFMEMORY;
}

// Each test gets a new host window and an empty container. Tests call Create on the container,
// then look at the control through its OLE interfaces and its window.
class EmbedActiveXTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The host lies away from the screen's origin, so mixing up screen and client coordinates
    // would show in the checks.
    host_ = hostWindow_.Create(RECT{50, 40, 550, 440});
  }
  void TearDown() override {
    // Comes before the host window is destroyed, because the control's window is a child of it.
    // Closing a container that is already closed or was never filled does nothing, so this suits
    // every test.
    container_.Close();
    hostWindow_.Destroy();
  }
  // Asks the object for its window through IOleInPlaceObject and returns null when there is no
  // object or it lacks that interface.
  HWND ControlWindow() {
    HWND window = nullptr;
    ComPtr<IOleInPlaceObject> inPlace;
    if (container_.Object() != nullptr) container_.Object()->QueryInterface(IOleInPlaceObject::kIid, inPlace.PutVoid());
    if (inPlace) inPlace->GetWindow(&window);
    return window;
  }
  // GetWindowRect answers in screen coordinates, so the screen position of the parent's client
  // origin is taken off each edge. A control placed at (10, 20) with size 300 by 200 gives {10,
  // 20, 310, 220}.
  static RECT WindowRectIn(HWND window, HWND parent) {
    RECT r{};
    GetWindowRect(window, &r);
    POINT origin{0, 0};
    ClientToScreen(parent, &origin);
    return RECT{r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
  }

  TestHostWindow hostWindow_{u"EmbedActiveXTestHost"};
  HWND host_ = nullptr;
  Ax::CEmbedActiveX container_;
};

TEST_F(EmbedActiveXTest, TheControlActivatesInPlaceAtTheContainersRectangle) {
  // The last four arguments are left, top, width and height, whereas the rectangles checked below
  // hold edges: 10 + 300 = 310 and 20 + 200 = 220.
  IOleObject* object = container_.Create(&CreateComInstance<CDrovikan>, host_, 10, 20, 300, 200);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(container_.HostWindow(), host_);
  const HWND window = ControlWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetParent(window), host_);
  const RECT placed = WindowRectIn(window, host_);
  EXPECT_EQ(placed.left, 10);
  EXPECT_EQ(placed.top, 20);
  EXPECT_EQ(placed.right, 310);
  EXPECT_EQ(placed.bottom, 220);
  SIZEL extent{};
  ASSERT_EQ(object->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
  EXPECT_EQ(extent.cx, 300);  // pixels, not HIMETRIC
  EXPECT_EQ(extent.cy, 200);

  // The object's site is the container's: a position change goes back to the object.
  ComPtr<IOleClientSite> site;
  ASSERT_EQ(object->GetClientSite(site.Put()), S_OK);
  ComPtr<IOleInPlaceSite> inPlaceSite = site.As<IOleInPlaceSite>();
  ASSERT_TRUE(inPlaceSite);
  const RECT moved{0, 0, 250, 150};
  EXPECT_EQ(inPlaceSite->OnPosRectChange(&moved), S_OK);
  const RECT now = WindowRectIn(window, host_);
  EXPECT_EQ(now.right - now.left, 250);
  EXPECT_EQ(now.bottom - now.top, 150);
  // The container keeps the new rectangle as well as passing it to the object.
  EXPECT_EQ(container_.Rectangle().right, 250);
  site.Reset();
  inPlaceSite.Reset();

  // Close: the window goes, the site is taken back and the container's reference released.
  object->AddRef();
  // The reference added just above keeps the object alive through Close, so it can still be asked
  // for its site.
  container_.Close();
  EXPECT_EQ(container_.Object(), nullptr);
  EXPECT_FALSE(IsWindow(window));
  // Starts as a non-null value, so the null found afterwards must have been written by
  // GetClientSite.
  IOleClientSite* left = reinterpret_cast<IOleClientSite*>(1);
  EXPECT_EQ(object->GetClientSite(&left), S_OK);
  EXPECT_EQ(left, nullptr);
  // Zero means the test held the last reference, so the container has given up its own.
  EXPECT_EQ(object->Release(), 0u);
}

TEST_F(EmbedActiveXTest, TheSitePartsAnswerAsAMinimalContainer) {
  ASSERT_NE(container_.Create(&CreateComInstance<CDrovikan>, host_, 0, 0, 200, 100), nullptr);
  IOleInPlaceSite* site = nullptr;
  ASSERT_EQ(container_.QueryInterface(IOleInPlaceSite::kIid, reinterpret_cast<void**>(&site)), S_OK);
  IOleClientSite* client = nullptr;
  // The IUnknown answer is used as an IOleClientSite, so the container has to return that part of
  // itself for IUnknown.
  ASSERT_EQ(container_.QueryInterface(IUnknown::kIid, reinterpret_cast<void**>(&client)), S_OK);
  void* other = reinterpret_cast<void*>(1);
  // The frame can't be reached by asking the container; GetWindowContext hands it out. The refusal
  // also has to clear the output.
  EXPECT_EQ(container_.QueryInterface(IOleInPlaceFrame::kIid, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(client->GetContainer(nullptr), E_NOINTERFACE);
  EXPECT_EQ(client->SaveObject(), E_NOTIMPL);

  IOleInPlaceFrame* frame = nullptr;
  IOleInPlaceUIWindow* document = reinterpret_cast<IOleInPlaceUIWindow*>(1);
  RECT position{}, clip{};
  // Filled with values unlike the expected ones, TRUE, a null frame window and 5 accelerators, so
  // the checks prove that GetWindowContext sets each of them.
  OLEINPLACEFRAMEINFO info{sizeof(info), TRUE, nullptr, nullptr, 5};
  ASSERT_EQ(site->GetWindowContext(&frame, &document, &position, &clip, &info), S_OK);
  EXPECT_EQ(document, nullptr);
  EXPECT_EQ(position.right, 200);
  EXPECT_EQ(clip.bottom, 100);
  EXPECT_EQ(info.fMDIApp, FALSE);
  EXPECT_EQ(info.hwndFrame, host_);
  EXPECT_EQ(info.cAccelEntries, 0u);
  ASSERT_NE(frame, nullptr);
  HWND frameWindow = nullptr;
  EXPECT_EQ(frame->GetWindow(&frameWindow), S_OK);
  EXPECT_EQ(frameWindow, host_);
  // The frame refuses even IUnknown, with E_NOTIMPL rather than E_NOINTERFACE.
  EXPECT_EQ(frame->QueryInterface(IUnknown::kIid, &other), E_NOTIMPL);
  EXPECT_EQ(frame->SetActiveObject(nullptr, nullptr), S_OK);
  EXPECT_EQ(frame->TranslateAccelerator(nullptr, 0), E_NOTIMPL);
  EXPECT_EQ(site->Scroll(SIZE{1, 1}), E_NOTIMPL);
}

TEST_F(EmbedActiveXTest, WithoutAWindowOrAnObjectNothingIsHeld) {
  EXPECT_EQ(container_.Create(&CreateComInstance<CDrovikan>, nullptr, 0, 0, 100, 100), nullptr);
  // Here the window is valid and the factory fails. The container must then drop the window too,
  // leaving both getters null.
  EXPECT_EQ(container_.Create(&MakeNothing, host_, 0, 0, 100, 100), nullptr);
  EXPECT_EQ(container_.Object(), nullptr);
  EXPECT_EQ(container_.HostWindow(), nullptr);
  container_.Close();  // nothing to close
}

}  // namespace
