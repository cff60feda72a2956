// The control embedded as a container embeds it: the in-place activation sequence against a site
// written for the tests, UI activation and deactivation, and drawing into the container's DC.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/drovikan.h"
#include "support/controlfixture.h"
#include "support/hostwindow.h"
#include "support/recordingadvisesink.h"
#include "support/recordingsink.h"
#include "core/global.h"
#include "mapobjects/sessionbinding.h"
#include "platform/com/ole.h"
#include "platform/gdi/gdi.h"
#include "platform/win/module.h"
#include "platform/win/window.h"
#include "session/connection.h"
#include "session/sessiontest.h"

namespace {

// The initialiser runs during static initialisation, before the tests start. The pointer is not
// read afterwards, hence maybe_unused.
[[maybe_unused]] ControlFixture::Environment* g_environment = ControlFixture::AddEnvironment();

// A container's site: client site, in-place site and frame in one object, recording each call.
class TestSite final : public IOleClientSite, public IOleInPlaceSite, public IOleInPlaceFrame {
 public:
  explicit TestSite(HWND window) : window_(window) {}
  // Names in order of arrival, from the methods that go through Note. The others answer without
  // leaving an entry, so exact comparisons of this list do not depend on them.
  std::vector<std::string> calls;
  // Left, top, right, bottom: a 400 by 300 area whose corner is at 30,20 in the host window.
  RECT place{30, 20, 430, 320};
  // A test sets S_FALSE to refuse. That is a success code in COM, so the control has to compare
  // with S_OK rather than test for failure.
  HRESULT canActivate = S_OK;
  // Borrowed pointer: SetActiveObject stores it without AddRef, and the control's call with null
  // clears it again.
  IOleInPlaceActiveObject* active = nullptr;

  HRESULT QueryInterface(REFIID iid, void** out) override {
    *out = nullptr;
    // IUnknown is reachable through three bases, so one of them is fixed as the object's identity;
    // COM clients compare IUnknown pointers to tell objects apart.
    if (iid == IUnknown::kIid || iid == IOleClientSite::kIid) *out = static_cast<IOleClientSite*>(this);
    // IOleWindow is also ambiguous, being a base of both the in-place site and the frame. The
    // frame interface is not offered here; the control receives it from GetWindowContext.
    if (iid == IOleInPlaceSite::kIid || iid == IOleWindow::kIid) *out = static_cast<IOleInPlaceSite*>(this);
    if (*out == nullptr) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  // Reaching zero deletes nothing, because the fixture's unique_ptr owns the site. The count
  // starts at zero and serves only to show whether the control gave back what it took.
  ULONG Release() override { return --refs_; }
  ULONG References() const { return refs_; }

  // IOleClientSite
  HRESULT SaveObject() override { return Note("SaveObject", E_NOTIMPL); }
  HRESULT GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
  HRESULT GetContainer(IOleContainer** container) override {
    *container = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT ShowObject() override { return Note("ShowObject"); }
  HRESULT OnShowWindow(BOOL) override { return S_OK; }
  HRESULT RequestNewObjectLayout() override { return E_NOTIMPL; }
  // IOleWindow (site and frame alike)
  HRESULT GetWindow(HWND* window) override {
    *window = window_;
    return S_OK;
  }
  HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  // IOleInPlaceSite
  HRESULT CanInPlaceActivate() override { return Note("CanInPlaceActivate", canActivate); }
  HRESULT OnInPlaceActivate() override { return Note("OnInPlaceActivate"); }
  HRESULT OnUIActivate() override { return Note("OnUIActivate"); }
  HRESULT GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, RECT* position, RECT* clip,
                           OLEINPLACEFRAMEINFO* info) override {
    *frame = this;
    // The frame pointer leaves as an out parameter, so it carries a reference that the caller must
    // release. Without this the count would fall below its true value, and the check for zero
    // after closing would fail.
    AddRef();
    *document = nullptr;
    *position = *clip = place;
    info->fMDIApp = FALSE;
    info->hwndFrame = window_;
    info->haccel = nullptr;
    info->cAccelEntries = 0;
    return Note("GetWindowContext");
  }
  HRESULT Scroll(SIZE) override { return E_NOTIMPL; }
  HRESULT OnUIDeactivate(BOOL) override { return Note("OnUIDeactivate"); }
  HRESULT OnInPlaceDeactivate() override { return Note("OnInPlaceDeactivate"); }
  HRESULT DiscardUndoState() override { return E_NOTIMPL; }
  HRESULT DeactivateAndUndo() override { return E_NOTIMPL; }
  HRESULT OnPosRectChange(const RECT*) override { return S_OK; }
  // IOleInPlaceFrame
  HRESULT GetBorder(RECT*) override { return E_NOTIMPL; }
  HRESULT RequestBorderSpace(const BORDERWIDTHS*) override { return E_NOTIMPL; }
  HRESULT SetBorderSpace(const BORDERWIDTHS*) override { return S_OK; }
  HRESULT SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR) override {
    active = object;
    return Note(object != nullptr ? "SetActiveObject" : "SetActiveObject(null)");
  }
  HRESULT InsertMenus(HMENU, OLEMENUGROUPWIDTHS*) override { return E_NOTIMPL; }
  HRESULT SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
  HRESULT RemoveMenus(HMENU) override { return E_NOTIMPL; }
  HRESULT SetStatusText(LPCOLESTR) override { return S_OK; }
  HRESULT EnableModeless(BOOL) override { return S_OK; }
  HRESULT TranslateAccelerator(MSG*, WORD) override { return E_NOTIMPL; }

 private:
  // Logs the name and passes the result through, so an override can record and answer in one
  // expression.
  HRESULT Note(const char* call, HRESULT result = S_OK) {
    calls.push_back(call);
    return result;
  }
  HWND window_;
  ULONG refs_ = 0;
};

class InPlaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The host window has to exist first, since the site copies its handle and reports it as both
    // the parent and the frame window.
    host_ = hostWindow_.Create(RECT{0, 0, 640, 480});
    site_ = std::make_unique<TestSite>(host_);
    ASSERT_EQ(CreateComInstance<CDrovikan>(IOleObject::kIid, object_.PutVoid()), S_OK);
  }
  void TearDown() override {
    // Close comes while the site and host window still exist, because deactivation calls back into
    // the site. Some tests have closed the control already, so Close must also accept a second
    // call.
    object_->Close(OLECLOSE_NOSAVE);
    // Makes the control drop its reference to the site, which is destroyed with the fixture
    // regardless of its count.
    object_->SetClientSite(nullptr);
    object_ = nullptr;
    hostWindow_.Destroy();
  }
  // What a container does: client site, extent, then the in-place verb at the site's place.
  HRESULT Embed() {
    object_->SetClientSite(site_.get());
    // Extents are in hundredths of a millimetre, so this is 4 by 3 mm. The window's size comes
    // from the rectangle passed to DoVerb, not from here.
    SIZEL extent{400, 300};
    object_->SetExtent(DVASPECT_CONTENT, &extent);
    return object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_.get(), 0, host_, &site_->place);
  }
  HWND ControlWindow() {
    ComPtr<IOleInPlaceObject> inPlace = object_.As<IOleInPlaceObject>();
    HWND window = nullptr;
    // A missing interface and a failed GetWindow both give null, so callers can read null simply
    // as no window.
    return inPlace && SUCCEEDED(inPlace->GetWindow(&window)) ? window : nullptr;
  }

  TestHostWindow hostWindow_{u"InPlaceTestHost"};
  HWND host_ = nullptr;
  std::unique_ptr<TestSite> site_;
  ComPtr<IOleObject> object_;
};

TEST_F(InPlaceTest, InPlaceActivationAsksTheSiteAndPutsTheWindowAtItsPlace) {
  ASSERT_EQ(Embed(), S_OK);
  EXPECT_EQ(site_->calls,
            (std::vector<std::string>{"CanInPlaceActivate", "OnInPlaceActivate", "GetWindowContext", "ShowObject"}));
  HWND window = ControlWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetParent(window), host_);
  EXPECT_TRUE(IsWindowVisible(window));
  RECT r{};
  GetWindowRect(window, &r);
  // GetWindowRect answers in screen coordinates. They equal the site's place because the host's
  // client area starts at the screen origin.
  EXPECT_EQ(r.left, 30);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.right, 430);
  EXPECT_EQ(r.bottom, 320);
  // A second activation changes nothing.
  site_->calls.clear();
  // Not even ShowObject is repeated, and the window handle stays the same.
  EXPECT_EQ(object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_.get(), 0, host_, &site_->place), S_OK);
  EXPECT_TRUE(site_->calls.empty());
  EXPECT_EQ(ControlWindow(), window);
}

TEST_F(InPlaceTest, UIActivationTakesTheFocusAndCloseUndoesEveryStepInTurn) {
  ASSERT_EQ(Embed(), S_OK);
  // Drops the entries from embedding, so the next comparison covers just the step from in-place to
  // UI active.
  site_->calls.clear();
  ASSERT_EQ(object_->DoVerb(OLEIVERB_UIACTIVATE, nullptr, site_.get(), 0, host_, &site_->place), S_OK);
  EXPECT_EQ(site_->calls, (std::vector<std::string>{"OnUIActivate", "SetActiveObject"}));
  EXPECT_NE(site_->active, nullptr);
  HWND window = ControlWindow();
  EXPECT_EQ(GetFocus(), window);

  site_->calls.clear();
  EXPECT_EQ(object_->Close(OLECLOSE_NOSAVE), S_OK);
  // Deactivation runs backwards: the frame's active object is cleared first, then UI activation
  // ends, then in-place activation.
  EXPECT_EQ(site_->calls,
            (std::vector<std::string>{"SetActiveObject(null)", "OnUIDeactivate", "OnInPlaceDeactivate"}));
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(ControlWindow(), nullptr);
  object_->SetClientSite(nullptr);
  // Both steps are needed before this check: Close ends the activation, and SetClientSite(null)
  // gives up the client site itself.
  EXPECT_EQ(site_->References(), 0u) << "the control holds no site after Close and SetClientSite(null)";
}

// The host's focus switch: taken by the control window (a control only in place becomes UI
// active for it), given back to the container's window; nothing before activation.
TEST_F(InPlaceTest, TheFocusSwitchTakesTheFocusAndHandsItToTheContainer) {
  ComPtr<IDrovikan> control = object_.As<IDrovikan>();
  ASSERT_TRUE(control);
  // The focus starts at a known window, so that a switch which does nothing can be told from one
  // that moves it.
  SetFocus(host_);
  // Setting the value without a control window still reports success; it just has no effect on the
  // focus.
  EXPECT_EQ(control->SetBooleanValue(TypeLib::BV_SET_FOCUS, VARIANT_TRUE), S_OK);
  EXPECT_EQ(GetFocus(), host_);  // not embedded yet

  ASSERT_EQ(Embed(), S_OK);
  HWND window = ControlWindow();
  site_->calls.clear();
  control->SetBooleanValue(TypeLib::BV_SET_FOCUS, VARIANT_TRUE);
  EXPECT_EQ(GetFocus(), window);
  EXPECT_EQ(site_->calls, (std::vector<std::string>{"OnUIActivate", "SetActiveObject"}));

  control->SetBooleanValue(TypeLib::BV_SET_FOCUS, VARIANT_FALSE);
  EXPECT_EQ(GetFocus(), host_);
  control->SetBooleanValue(TypeLib::BV_SET_FOCUS, VARIANT_TRUE);
  EXPECT_EQ(GetFocus(), window);
  // Starts as true so that the false below must have been written by the call. The value reads
  // false even though the control holds the focus at this point: it acts as a command, not as a
  // stored state.
  VARIANT_BOOL read = VARIANT_TRUE;
  control->GetBooleanValue(TypeLib::BV_SET_FOCUS, &read);
  EXPECT_EQ(read, VARIANT_FALSE);
}

TEST_F(InPlaceTest, ASiteThatRefusesActivationGetsNoWindow) {
  site_->canActivate = S_FALSE;
  // The site's S_FALSE has to come out of DoVerb as a real failure code, or a container testing
  // with SUCCEEDED would believe the control is active.
  EXPECT_TRUE(FAILED(Embed()));
  EXPECT_EQ(site_->calls, (std::vector<std::string>{"CanInPlaceActivate"}));
  EXPECT_EQ(ControlWindow(), nullptr);
}

TEST_F(InPlaceTest, TheExtentStatusKeysAndControlInfoAreWhatAContainerExpects) {
  SIZEL extent{1234, 567};
  EXPECT_EQ(object_->SetExtent(DVASPECT_CONTENT, &extent), S_OK);
  SIZEL back{};
  EXPECT_EQ(object_->GetExtent(DVASPECT_CONTENT, &back), S_OK);
  // The extent comes back to the exact unit, so it must not be stored as pixels, where the
  // conversion would round it.
  EXPECT_EQ(back.cx, 1234);
  EXPECT_EQ(back.cy, 567);
  ComPtr<IViewObject2> view = object_.As<IViewObject2>();
  ASSERT_TRUE(view);
  SIZEL viewed{};
  // The view interface reports the same extent as IOleObject; the two must not keep separate
  // copies.
  EXPECT_EQ(view->GetExtent(DVASPECT_CONTENT, -1, nullptr, &viewed), S_OK);
  EXPECT_EQ(viewed.cx, 1234);
  EXPECT_EQ(object_->SetExtent(4, &extent), DV_E_DVASPECT);

  DWORD status = 0;
  EXPECT_EQ(object_->GetMiscStatus(DVASPECT_CONTENT, &status), S_OK);
  // Compared as a whole value, so gaining or losing a single status bit fails the test.
  EXPECT_EQ(status, 0x20191u);
  ComPtr<IOleInPlaceActiveObject> active = object_.As<IOleInPlaceActiveObject>();
  ASSERT_TRUE(active);
  MSG key{nullptr, WM_KEYDOWN, VK_TAB, 0, 0, {}};
  EXPECT_EQ(active->TranslateAccelerator(&key), S_FALSE) << "every key goes on to the control window";
  ComPtr<IOleControl> control = object_.As<IOleControl>();
  ASSERT_TRUE(control);
  // The accelerator count starts at 7, so the zero expected below must be written by the control.
  CONTROLINFO info{sizeof(CONTROLINFO), nullptr, 7, 7};
  EXPECT_EQ(control->GetControlInfo(&info), S_OK);
  EXPECT_EQ(info.cAccel, 0);
  EXPECT_EQ(info.hAccel, nullptr);
}

TEST_F(InPlaceTest, DrawPaintsIntoTheContainersDcAtTheBoundsOnly) {
  ComPtr<IViewObject2> view = object_.As<IViewObject2>();
  ASSERT_TRUE(view);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 400, 300);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  RECT all{0, 0, 400, 300};
  // The whole bitmap is filled with a marker colour. A pixel that still has it afterwards was not
  // touched by Draw.
  HBRUSH marker = CreateSolidBrush(RGB(1, 2, 3));
  FillRect(dc, &all, marker);
  DeleteObject(marker);

  // The control is not embedded in this test, so drawing must work without a window, from the
  // bounds alone.
  const RECTL bounds{50, 40, 350, 240};
  ASSERT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr, nullptr, 0), S_OK);
  // The four probes lie just outside the 300 by 200 bounds: one pixel before the left and top
  // edges, and one past the exclusive right and bottom edges at 350 and 240.
  EXPECT_EQ(GetPixel(dc, 49, 100), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(dc, 351, 100), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(dc, 200, 39), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(dc, 200, 241), RGB(1, 2, 3));
  int painted = 0;
  // Samples x = 50, 60 and so on to 340 on one row, which makes 30 points; each must differ from
  // the marker.
  for (int x = 50; x < 350; x += 10) painted += GetPixel(dc, x, 140) != RGB(1, 2, 3) ? 1 : 0;
  EXPECT_EQ(painted, 30) << "the whole row inside the bounds is the control's";

  EXPECT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, nullptr, nullptr, nullptr, 0), E_INVALIDARG)
      << "no bounds and not active: nowhere to draw";
  EXPECT_EQ(view->Draw(2, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr, nullptr, 0), DV_E_DVASPECT);
  // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
  SelectObject(dc, previous);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

TEST_F(InPlaceTest, AViewObjectExIsOpaqueAndHitInsideItsBoundsOnly) {
  ComPtr<IViewObjectEx> view = object_.As<IViewObjectEx>();
  ASSERT_TRUE(view);
  DWORD status = 0;
  EXPECT_EQ(view->GetViewStatus(&status), S_OK);
  EXPECT_EQ(status, VIEWSTATUS_OPAQUE | VIEWSTATUS_SOLIDBKGND) << "the container need not paint beneath";

  // Right and bottom are exclusive: x runs from 10 to 109 and y from 20 to 69. Hence 109,69 is a
  // hit, while 110,45 and 60,70 are outside.
  const RECT bounds{10, 20, 110, 70};
  struct PointCase {
    POINT point;
    DWORD hit;
  };
  const PointCase points[] = {{{10, 20}, HITRESULT_HIT},     {{109, 69}, HITRESULT_HIT}, {{60, 45}, HITRESULT_HIT},
                              {{110, 45}, HITRESULT_OUTSIDE}, {{60, 70}, HITRESULT_OUTSIDE},
                              {{9, 20}, HITRESULT_OUTSIDE},  {{-500, -500}, HITRESULT_OUTSIDE}};
  for (const PointCase& c : points) {
    // Neither expected answer is 99, so a call that leaves the result unwritten is noticed.
    DWORD hit = 99;
    EXPECT_EQ(view->QueryHitPoint(DVASPECT_CONTENT, &bounds, c.point, 0, &hit), S_OK);
    EXPECT_EQ(hit, c.hit) << c.point.x << "," << c.point.y;
  }
  struct RectCase {
    RECT location;
    DWORD hit;
  };
  // A rectangle hits if it shares at least one pixel with the bounds. The first shares just 10,20;
  // the one starting at x = 110 and the one ending at 10,20 merely touch an edge and are outside.
  const RectCase rects[] = {{{0, 0, 11, 21}, HITRESULT_HIT},
                            {{50, 30, 60, 40}, HITRESULT_HIT},
                            {{0, 0, 500, 500}, HITRESULT_HIT},
                            {{110, 20, 200, 70}, HITRESULT_OUTSIDE},
                            {{0, 0, 10, 20}, HITRESULT_OUTSIDE},
                            {{200, 200, 300, 300}, HITRESULT_OUTSIDE}};
  for (const RectCase& c : rects) {
    DWORD hit = 99;
    EXPECT_EQ(view->QueryHitRect(DVASPECT_CONTENT, &bounds, &c.location, 0, &hit), S_OK);
    EXPECT_EQ(hit, c.hit) << c.location.left << "," << c.location.top << " " << c.location.right << ","
                          << c.location.bottom;
  }
  DWORD hit = 99;
  EXPECT_EQ(view->QueryHitPoint(2, &bounds, POINT{60, 45}, 0, &hit), E_FAIL);
  // The failed call must still set its output: a container that ignores the error then sees a
  // miss, not a stale value.
  EXPECT_EQ(hit, HITRESULT_OUTSIDE);
  EXPECT_EQ(view->QueryHitPoint(DVASPECT_CONTENT, nullptr, POINT{60, 45}, 0, &hit), E_POINTER);
}

TEST_F(InPlaceTest, TheNaturalExtentIsTwoInchesWhateverTheCurrentExtent) {
  ComPtr<IViewObjectEx> view = object_.As<IViewObjectEx>();
  ASSERT_TRUE(view);
  SIZEL extent{1234, 567};
  object_->SetExtent(DVASPECT_CONTENT, &extent);
  // The container proposes 100 by 100. The answer must follow neither this nor the extent set
  // above.
  DVEXTENTINFO info{sizeof(DVEXTENTINFO), DVEXTENT_CONTENT, {100, 100}};
  SIZEL natural{};
  EXPECT_EQ(view->GetNaturalExtent(DVASPECT_CONTENT, -1, nullptr, nullptr, &info, &natural), S_OK);
  // 2540 hundredths of a millimetre make one inch, so two inches are 5080.
  EXPECT_EQ(natural.cx, 5080);
  EXPECT_EQ(natural.cy, 5080);
  info.dwExtentMode = DVEXTENT_INTEGRAL;
  EXPECT_EQ(view->GetNaturalExtent(DVASPECT_CONTENT, -1, nullptr, nullptr, &info, &natural), E_NOTIMPL)
      << "no integral sizes: the container keeps its proposal";
  EXPECT_EQ(view->GetNaturalExtent(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, &natural), E_POINTER);
}

TEST_F(InPlaceTest, TheWindowlessSideHandsMessagesToTheControlWindowAndHasNoDropTargetOfItsOwn) {
  ComPtr<IOleInPlaceObjectWindowless> windowless = object_.As<IOleInPlaceObjectWindowless>();
  ASSERT_TRUE(windowless);
  // Starts at 99 to show that the result is set to zero even when there is no window to ask.
  LRESULT result = 99;
  EXPECT_EQ(windowless->OnWindowMessage(WM_GETDLGCODE, 0, 0, &result), S_FALSE) << "no window yet";
  EXPECT_EQ(result, 0);

  ASSERT_EQ(Embed(), S_OK);
  EXPECT_EQ(windowless->OnWindowMessage(WM_GETDLGCODE, 0, 0, &result), S_OK);
  EXPECT_EQ(result, DLGC_WANTALLKEYS) << "the control window's own answer";
  EXPECT_EQ(windowless->OnWindowMessage(WM_GETDLGCODE, 0, 0, nullptr), E_POINTER);

  // An arbitrary non-null pointer, never used as a target; it proves that the failing call clears
  // its output.
  IDropTarget* target = reinterpret_cast<IDropTarget*>(this);
  EXPECT_EQ(windowless->GetDropTarget(&target), E_NOTIMPL);
  EXPECT_EQ(target, nullptr);
  HWND window = nullptr;
  EXPECT_EQ(windowless->GetWindow(&window), S_OK);
  EXPECT_EQ(window, ControlWindow()) << "one control window whichever interface asks";
}

using ViewSink = RecordingAdviseSink;
// The one view change a container is told of for a repaint: the whole content.
const std::vector<ViewSink::ViewChange> kOneContentChange{{DVASPECT_CONTENT, -1}};

TEST_F(InPlaceTest, WithoutAWindowARepaintIsAViewChangeForTheAdvisedSink) {
  ComPtr<IViewObject2> view = object_.As<IViewObject2>();
  ComPtr<IDrovikan> control = object_.As<IDrovikan>();
  ASSERT_TRUE(view && control);
  // Repaint requests from inside the control go through this event source, so the test calls it
  // directly instead of provoking a change in the map.
  IDrovikanEventSource* source = CDrovikan::FromInterface(control.Get())->EventSource();
  // The sink lives on the stack, so the control must let go of it before the test body ends;
  // TearDown runs later and would otherwise work with a dead object.
  ViewSink sink;
  ASSERT_EQ(view->SetAdvise(DVASPECT_CONTENT, 0, &sink), S_OK);
  DWORD aspects = 0;
  DWORD flags = 7;
  IAdviseSink* back = nullptr;
  EXPECT_EQ(view->GetAdvise(&aspects, &flags, &back), S_OK);
  EXPECT_EQ(back, &sink);
  EXPECT_EQ(aspects, DVASPECT_CONTENT);
  EXPECT_EQ(flags, 0u);
  // GetAdvise hands out a reference of its own. Keeping it would spoil the check for zero
  // references at the end.
  back->Release();

  source->InvalidateRect(nullptr);
  EXPECT_EQ(sink.viewChanges, kOneContentChange) << "not in place: the container redraws on the sink's word";
  ASSERT_EQ(Embed(), S_OK);
  source->InvalidateRect(nullptr);
  // The list still holds the single entry from before embedding, so the second request added
  // nothing.
  EXPECT_EQ(sink.viewChanges, kOneContentChange) << "in place: the control window repaints itself";
  object_->Close(OLECLOSE_NOSAVE);

  EXPECT_EQ(view->SetAdvise(DVASPECT_CONTENT, 0, nullptr), S_OK);
  // With neither a window nor a sink the request must simply pass without effect; the list stays
  // at one entry.
  source->InvalidateRect(nullptr);
  EXPECT_EQ(sink.viewChanges, kOneContentChange);
  EXPECT_EQ(sink.References(), 0u) << "the control keeps no sink once it is taken back";
}

// What a container does in one call instead of site, sinks and status one by one; the control is
// then embedded as usual.
TEST_F(InPlaceTest, QuickActivationTakesTheSiteAndSinksAndAnswersTheStatus) {
  ComPtr<IQuickActivate> quick = object_.As<IQuickActivate>();
  ASSERT_TRUE(quick);
  RecordingSink events{TypeLib::DIID__IDrovikanEvents};
  ViewSink view;
  QACONTAINER container;
  container.pClientSite = site_.get();
  container.pAdviseSink = &view;
  container.pUnkEventSink = &events;
  QACONTROL answer;
  // A preset value, so that the cookie is known to come from the call once Unadvise accepts it
  // further down.
  answer.dwEventCookie = 99;

  QACONTAINER tooSmall = container;
  // One pointer short of the full structure. The size has to be checked before any field is taken
  // over, as the empty site and the untouched sink show below.
  tooSmall.cbSize = sizeof(QACONTAINER) - sizeof(void*);
  EXPECT_EQ(quick->QuickActivate(&tooSmall, &answer), E_INVALIDARG);
  EXPECT_EQ(quick->QuickActivate(nullptr, &answer), E_POINTER);
  ComPtr<IOleClientSite> taken;
  object_->GetClientSite(taken.Put());
  EXPECT_EQ(taken.Get(), nullptr) << "a refused call takes nothing";
  EXPECT_EQ(events.refs, 0u);

  ASSERT_EQ(quick->QuickActivate(&container, &answer), S_OK);
  object_->GetClientSite(taken.Put());
  EXPECT_EQ(taken.Get(), static_cast<IOleClientSite*>(site_.get()));
  // Releases the test's own reference to the site; the control keeps the one it took.
  taken = nullptr;
  DWORD misc = 0;
  object_->GetMiscStatus(DVASPECT_CONTENT, &misc);
  EXPECT_EQ(answer.dwMiscStatus, misc);
  EXPECT_EQ(answer.dwViewStatus, static_cast<DWORD>(VIEWSTATUS_OPAQUE | VIEWSTATUS_SOLIDBKGND));
  // The container passed no property notification sink, so there is no connection and no cookie
  // for it.
  EXPECT_EQ(answer.dwPropNotifyCookie, 0u);
  EXPECT_NE(answer.dwEventCookie, 0u);
  ComPtr<IDrovikan> control = object_.As<IDrovikan>();
  // Firing a real event shows that the sink was connected, not merely that a cookie was returned.
  CDrovikan::FromInterface(control.Get())->Events().Fire_Connected();
  ASSERT_EQ(events.calls.size(), 1u);
  EXPECT_EQ(events.calls[0].dispid, 2);
  // The control has no window yet, so the repaint request goes to the view sink.
  CDrovikan::FromInterface(control.Get())->EventSource()->InvalidateRect(nullptr);
  EXPECT_EQ(view.viewChanges, kOneContentChange) << "the view sink is advised for the content";

  SIZEL extent{2540, 1270};
  EXPECT_EQ(quick->SetContentExtent(&extent), S_OK);
  SIZEL back{};
  EXPECT_EQ(quick->GetContentExtent(&back), S_OK);
  EXPECT_EQ(back.cx, 2540);
  EXPECT_EQ(back.cy, 1270);
  // The extent set through IQuickActivate is the one IOleObject reports, so both interfaces work
  // on the same value.
  EXPECT_EQ(object_->GetExtent(DVASPECT_CONTENT, &back), S_OK);
  EXPECT_EQ(back.cx, 2540);
  SIZEL negative{-1, 10};
  EXPECT_EQ(quick->SetContentExtent(&negative), E_INVALIDARG);
  // No SetClientSite is needed before the verb, as the site came with the quick activation.
  EXPECT_EQ(object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_.get(), 0, host_, &site_->place), S_OK);
  EXPECT_NE(ControlWindow(), nullptr);

  ComPtr<IConnectionPointContainer> points = object_.As<IConnectionPointContainer>();
  ComPtr<IConnectionPoint> point;
  ASSERT_EQ(points->FindConnectionPoint(TypeLib::DIID__IDrovikanEvents, point.Put()), S_OK);
  EXPECT_EQ(point->Unadvise(answer.dwEventCookie), S_OK) << "the cookie is the sink's on the event point";
  ComPtr<IViewObject> viewObject = object_.As<IViewObject>();
  // Both sinks are local variables, so the view sink is taken back here too, before it goes out of
  // scope ahead of TearDown.
  viewObject->SetAdvise(DVASPECT_CONTENT, 0, nullptr);
  EXPECT_EQ(events.refs, 0u);
}

TEST_F(InPlaceTest, TheControlHasNoPropertyPages) {
  ComPtr<ISpecifyPropertyPages> pages = object_.As<ISpecifyPropertyPages>();
  ASSERT_TRUE(pages);
  GUID one{};
  // The list starts with a count of 3 and a non-null pointer, so both must be overwritten. A
  // container frees pElems with the COM allocator, which must not happen to this stack variable.
  CAUUID list{3, &one};
  EXPECT_EQ(pages->GetPages(&list), S_OK);
  EXPECT_EQ(list.cElems, 0u);
  EXPECT_EQ(list.pElems, nullptr) << "nothing for the container to free";
  EXPECT_EQ(pages->GetPages(nullptr), E_POINTER);
}

}  // namespace
