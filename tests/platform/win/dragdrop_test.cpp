// Drops through the window layer's entry point: the registered target of the window under the
// point (or of its nearest ancestor) is entered, moved over, left and dropped on in order.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win/dragdrop.h"
#include "platform/win/window.h"
#include "support/globaldataobject.h"

namespace {

const WCHAR* const kDropClass = u"DropTestClass";

// Claims the erase as done, so no background is painted for the test windows; everything else gets
// the default handling.
LRESULT DropProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) return 1;
  return DefWindowProcW(window, message, wParam, lParam);
}

// Records each call as "<name> <call> x,y" and takes drops as Effect.
class RecordingTarget final : public IDropTarget {
 public:
  // Targets can share one call list, which is what lets a test see the order of calls across
  // targets. The list is not owned and must outlive the target.
  RecordingTarget(std::string name, std::vector<std::string>* calls) : name_(std::move(name)), calls_(calls) {}
  HRESULT QueryInterface(REFIID iid, void** out) override { return QueryInterfaces<IDropTarget>(this, iid, out); }
  ULONG AddRef() override { return ++References; }
  // Release never deletes: the targets are plain members of the fixture. The count starts at 0, so
  // it shows exactly the references that registrations hold.
  ULONG Release() override { return --References; }
  HRESULT DragEnter(IDataObject*, DWORD, POINTL p, DWORD* effect) override { return Note("enter", p, effect); }
  HRESULT DragOver(DWORD, POINTL p, DWORD* effect) override { return Note("over", p, effect); }
  // A leave carries neither a point nor an effect, so its record is the name and the call alone.
  HRESULT DragLeave() override {
    calls_->push_back(name_ + " leave");
    return S_OK;
  }
  // The text is read while the data object is at hand and kept for the test to compare; the result
  // of the read is not checked, so a drop of files is recorded as well.
  HRESULT Drop(IDataObject* data, DWORD, POINTL p, DWORD* effect) override {
    std::u16string text;
    platform::GetDropText(data, &text);
    DroppedText = text;
    return Note("drop", p, effect);
  }

  ULONG References = 0;
  std::u16string DroppedText;

 private:
  // Answers DROPEFFECT_COPY whatever effects the caller offered, so a DROPEFFECT_NONE coming back
  // from the window layer means that no target was asked.
  HRESULT Note(const char* what, POINTL p, DWORD* effect) {
    calls_->push_back(name_ + " " + what + " " + std::to_string(p.x) + "," + std::to_string(p.y));
    *effect = DROPEFFECT_COPY;
    return S_OK;
  }
  std::string name_;
  std::vector<std::string>* calls_;
};

class DragDropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW info{};
    info.lpfnWndProc = DropProc;
    info.lpszClassName = kDropClass;
    ASSERT_NE(RegisterClassW(&info), 0);
    // A top-level window at (100, 100) with two children side by side.
    top_ = CreateWindowExW(0, kDropClass, u"", WS_VISIBLE, 100, 100, 300, 200, nullptr, nullptr, nullptr, nullptr);
    // On the screen left_ covers x 100 to 200 and right_ x 200 to 300. The strip from 300 to 400
    // belongs to top_ alone, which gives the tests a place without a child.
    left_ = CreateWindowExW(0, kDropClass, u"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 200, top_, nullptr, nullptr, nullptr);
    right_ = CreateWindowExW(0, kDropClass, u"", WS_CHILD | WS_VISIBLE, 100, 0, 100, 200, top_, nullptr, nullptr,
                             nullptr);
  }
  // Destroying top_ takes its children along. It has to come before the class is unregistered,
  // since a class with live windows cannot be removed.
  void TearDown() override {
    DestroyWindow(top_);
    UnregisterClassW(kDropClass, nullptr);
  }

  // Declared before the targets because they hold its address; members are destroyed in reverse
  // order, so the list goes last.
  std::vector<std::string> calls_;
  RecordingTarget a_{"a", &calls_};
  RecordingTarget b_{"b", &calls_};
  HWND top_ = nullptr;
  HWND left_ = nullptr;
  HWND right_ = nullptr;
};

TEST_F(DragDropTest, ADragEntersMovesAcrossTargetsAndDropsOnTheOneUnderThePoint) {
  ASSERT_EQ(RegisterDragDrop(left_, &a_), S_OK);
  ASSERT_EQ(RegisterDragDrop(right_, &b_), S_OK);
  // The refused second registration leaves the first in place, and a_ still holds the single
  // reference taken for left_.
  EXPECT_EQ(RegisterDragDrop(left_, &b_), DRAGDROP_E_ALREADYREGISTERED);
  EXPECT_EQ(a_.References, 1u);

  ComPtr<IDataObject> data = platform::DropData::Make(u"V1,V2", {});
  // The points are screen coordinates: x = 150 falls on left_ and x = 250 on right_. Passing top_
  // each time shows that the child is found from the point.
  EXPECT_EQ(platform::DragEnterWindow(top_, data.Get(), POINT{150, 150}, 0, DROPEFFECT_COPY), DROPEFFECT_COPY);
  EXPECT_EQ(platform::DragOverWindow(top_, POINT{160, 150}, 0, DROPEFFECT_COPY), DROPEFFECT_COPY);
  EXPECT_EQ(platform::DragOverWindow(top_, POINT{250, 150}, 0, DROPEFFECT_COPY), DROPEFFECT_COPY);
  // No data object comes with this drop, so the one given on entering is used; b_ reads its text
  // although it was entered only by a move.
  EXPECT_EQ(platform::DropOnWindow(top_, nullptr, POINT{260, 160}, 0, DROPEFFECT_COPY), DROPEFFECT_COPY);
  EXPECT_EQ(calls_, (std::vector<std::string>{"a enter 150,150", "a over 160,150", "a leave", "b enter 250,150",
                                              "b drop 260,160"}));
  EXPECT_EQ(b_.DroppedText, u"V1,V2");

  // A drop where no window has a target takes nothing; a left drag reaches nobody any more.
  calls_.clear();
  // x = 350 lies in the strip that only top_ covers, and top_ has no target of its own.
  EXPECT_EQ(platform::DropOnWindow(top_, data.Get(), POINT{350, 150}, 0, DROPEFFECT_COPY), DROPEFFECT_NONE);
  platform::DragEnterWindow(top_, data.Get(), POINT{150, 150}, 0, DROPEFFECT_COPY);
  platform::DragLeaveWindow();
  EXPECT_EQ(calls_, (std::vector<std::string>{"a enter 150,150", "a leave"}));

  // Revoking gives back the reference taken at registration, and a second revoke finds nothing to
  // remove.
  EXPECT_EQ(RevokeDragDrop(left_), S_OK);
  EXPECT_EQ(RevokeDragDrop(left_), DRAGDROP_E_NOTREGISTERED);
  EXPECT_EQ(a_.References, 0u);
  RevokeDragDrop(right_);
}

TEST_F(DragDropTest, AnAncestorsTargetTakesDropsOverItsChildrenAndADestroyedWindowLetsGo) {
  ASSERT_EQ(RegisterDragDrop(top_, &a_), S_OK);
  ComPtr<IDataObject> data = platform::DropData::Make({}, {u"/tmp/a.txt"});
  // No drag was entered beforehand, so the drop itself enters the target first. The point lies
  // over left_, which has no target, and the search goes up to top_.
  EXPECT_EQ(platform::DropOnWindow(top_, data.Get(), POINT{120, 120}, 0, DROPEFFECT_COPY), DROPEFFECT_COPY);
  EXPECT_EQ(calls_, (std::vector<std::string>{"a enter 120,120", "a drop 120,120"}));
  std::vector<std::u16string> files;
  EXPECT_EQ(platform::GetDropFileNames(data.Get(), &files), S_OK);
  EXPECT_EQ(files, std::vector<std::u16string>{u"/tmp/a.txt"});
  // Seeded with a value to show that a data object without text clears the output as well as
  // returning S_FALSE.
  std::u16string text = u"x";
  EXPECT_EQ(platform::GetDropText(data.Get(), &text), S_FALSE);
  EXPECT_TRUE(text.empty());

  EXPECT_EQ(RegisterDragDrop(nullptr, &a_), DRAGDROP_E_INVALIDHWND);
  DestroyWindow(top_);
  // TearDown destroys whatever top_ holds, so the replacement window is stored in the same member.
  top_ = CreateWindowExW(0, kDropClass, u"", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_EQ(RegisterDragDrop(top_, &b_), S_OK);  // the destroyed window's registration is swept
  EXPECT_EQ(a_.References, 0u);
  RevokeDragDrop(top_);
}

// Lays out a DROPFILES header followed by the raw two-byte characters. Nothing is checked or
// added: the offset may point anywhere, and closing zeros are there only if the caller put them in
// names.
std::vector<BYTE> FileList(DWORD offset, BOOL wide, std::u16string names) {
  const DROPFILES header{offset, POINT{0, 0}, FALSE, wide};
  std::vector<BYTE> bytes(sizeof header + names.size() * 2);
  std::memcpy(bytes.data(), &header, sizeof header);
  std::memcpy(bytes.data() + sizeof header, names.data(), names.size() * 2);
  return bytes;
}

TEST(DropFileListTest, AListThatDoesNotHoldTogetherGivesOnlyTheNamesItEnded) {
  const DWORD start = sizeof(DROPFILES);
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
    std::vector<std::u16string> names;
  };
  // The explicit lengths keep the zeros inside the literals: 7 is 2 + 1 + 2 + 1 + 1 for two ended
  // names and the closing zero. With length 5 the text stops right after /b, so that name was
  // never ended and is left out.
  const Case cases[] = {
      {"two names", FileList(start, TRUE, std::u16string(u"/a\0/b\0\0", 7)), {u"/a", u"/b"}},
      {"no closing zeros", FileList(start, TRUE, u"/a"), {}},
      {"the last name cut", FileList(start, TRUE, std::u16string(u"/a\0/b", 5)), {u"/a"}},
      {"names past the end", FileList(4000, TRUE, std::u16string(u"/a\0\0", 4)), {}},
      {"names inside the header", FileList(2, TRUE, std::u16string(u"/a\0\0", 4)), {}},
      {"narrow names", FileList(start, FALSE, std::u16string(u"/a\0\0", 4)), {}},
      {"shorter than its header", {1, 2, 3}, {}},
  };
  for (const Case& c : cases) {
    GlobalDataObject data(CF_HDROP, c.bytes);  // a foreign data object
    // The stale entry must be gone afterwards, even when no name is found and the result is
    // S_FALSE.
    std::vector<std::u16string> names{u"stale"};
    EXPECT_EQ(platform::GetDropFileNames(&data, &names), c.names.empty() ? S_FALSE : S_OK) << c.what;
    EXPECT_EQ(names, c.names) << c.what;
  }
}

}  // namespace
