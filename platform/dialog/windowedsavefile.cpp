/*
 * Shows the Save As box and turns what the user typed into an absolute path. Show builds the
 * controls and runs the shared modal loop over a BoxState on its own stack, which the window
 * procedure reaches through the window's user data. Save and Enter both lead to TakeName, which
 * has PathOf trim the name, add an extension, make it absolute and check it. A refused name leaves
 * the outcome at 0, so the box stays open for another try; only a taken one is copied to the
 * caller's answer.
 */
#include "platform/dialog/windowedsavefile.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/dialog/messagebox.h"
#include "platform/dialog/boxwindow.h"
#include "platform/gdi/gdi.h"
#include "platform/win/codepage.h"
#include "platform/win/cursor.h"
#include "platform/win/widgets.h"

namespace platform {
namespace {

constexpr const WCHAR* kBoxClass = u"WidgetSaveFileBox";
constexpr int kWidth = 460;
constexpr int kHeight = 160;

struct BoxState {
  // Points at the caller's request, which must stay valid while the box is up.
  const SaveFileRequest* request = nullptr;
  HWND name = nullptr;
  HWND type = nullptr;
  int outcome = 0;  // 1 taken, -1 cancelled
  std::u16string path;
  int filter = 1;
};

std::u16string TextOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  // One unit more than the text, because GetWindowTextW also writes a terminator; the resize then
  // cuts to the count really copied.
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
  return text;
}

std::u16string Trimmed(std::u16string text) {
  const auto first = text.find_first_not_of(u" \t");
  // Without this check, text of blanks only would reach substr with npos as its start and throw.
  if (first == std::u16string::npos) return {};
  const auto last = text.find_last_not_of(u" \t");
  return text.substr(first, last - first + 1);
}

std::u16string Lowered(std::u16string text) {
  for (char16_t& c : text) {
    // Only A to Z are changed; other letters compare exactly as typed.
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return text;
}

// The extensions a filter's patterns name ("*.jpg;*.jpeg": jpg, jpeg), lowered; *any set for a
// pattern that takes every name ("*.*", "*").
std::vector<std::u16string> PatternExtensions(const SaveFileFilter& filter, bool* any) {
  std::vector<std::u16string> extensions;
  std::size_t start = 0;
  // "*.jpg;*.jpeg" has 12 characters: the first round ends at 5, the second starts at 6 and ends
  // at 12, and start becomes 13, which stops the loop. An empty pattern, as after a final
  // semicolon, adds nothing.
  while (start <= filter.Patterns.size()) {
    const std::size_t end = std::min(filter.Patterns.find(u';', start), filter.Patterns.size());
    const std::u16string pattern = Trimmed(filter.Patterns.substr(start, end - start));
    start = end + 1;
    // Only ever set to true here, so the caller must start it at false.
    if (pattern == u"*" || pattern == u"*.*") *any = true;
    if (pattern.size() > 2 && pattern.starts_with(u"*.") && pattern.find_first_of(u"*?", 2) == std::u16string::npos) {
      extensions.push_back(Lowered(pattern.substr(2)));
    }
  }
  return extensions;
}

}  // namespace

std::u16string SaveFileNameWithExtension(const std::u16string& name, const SaveFileRequest& request, int filterIndex) {
  if (request.DefaultExtension.empty()) return name;
  const std::size_t slash = name.find_last_of(u'/');
  // Only the part after the last slash is searched, so a dot in a folder name is not taken for an
  // extension.
  const std::u16string leaf = slash == std::u16string::npos ? name : name.substr(slash + 1);
  const std::size_t dot = leaf.find_last_of(u'.');
  if (dot != std::u16string::npos && dot + 1 == leaf.size()) return name;  // a final dot: no extension wanted
  // A leading dot starts a hidden name, not an extension: ".route" counts as having none and gets
  // one added.
  const std::u16string typed = dot == std::u16string::npos || dot == 0 ? u"" : Lowered(leaf.substr(dot + 1));
  bool anyName = false;
  std::u16string added;
  for (std::size_t i = 0; i < request.Filters.size(); ++i) {
    bool any = false;
    const std::vector<std::u16string> extensions = PatternExtensions(request.Filters[i], &any);
    const bool chosen = static_cast<int>(i) + 1 == filterIndex;
    if (chosen && !extensions.empty()) added = extensions.front();
    if (chosen && any) anyName = true;
    // Every filter is tried, not just the chosen one, so "a.jpg" stays as it is with a PNG filter
    // chosen.
    if (!typed.empty() && std::find(extensions.begin(), extensions.end(), typed) != extensions.end()) return name;
  }
  // For "map 18.12.2026" typed is "2026"; no filter lists it, so unless the chosen filter takes
  // every name or there are no filters, the name goes on to get an extension.
  if (!typed.empty() && (anyName || request.Filters.empty())) return name;
  if (added.empty()) added = request.DefaultExtension;
  return name + u'.' + added;
}

namespace {

// The name the user typed made the path to answer; empty when it is refused (told why).
std::u16string PathOf(BoxState& state, HWND box, int filterIndex) {
  const SaveFileRequest& request = *state.request;
  std::u16string name = Trimmed(TextOf(state.name));
  if (name.empty()) return {};
  const std::size_t slash = name.find_last_of(u'/');
  // Refuses a name that ends in a slash, as it names a folder. Without a slash npos + 1 wraps to
  // 0, which cannot equal the size because the name is not empty here.
  if (slash + 1 == name.size()) return {};
  name = SaveFileNameWithExtension(name, request, filterIndex);
  std::filesystem::path path(ToUtf8(name));
  std::error_code error;
  // The error_code overload does not throw; on failure it gives an empty path, which TakeName
  // treats as refused.
  if (!path.is_absolute()) path = std::filesystem::absolute(path, error);
  const std::u16string full = FromUtf8(path.string());
  const std::u16string caption = request.Title.empty() ? u"Save As" : request.Title;
  // Checked after the extension and the current directory were added, so the limit applies to the
  // path really returned.
  if (static_cast<int>(full.size()) > request.MaxPathLength) {
    MessageBoxW(box, u"The file name is too long.", caption.c_str(), MB_OK | MB_ICONWARNING);
    return {};
  }
  if (request.PromptOverwrite && std::filesystem::exists(path, error)) {
    const std::u16string question = FromUtf8(path.filename().string()) + u" already exists.\r\nDo you want to replace it?";
    if (MessageBoxW(box, question.c_str(), caption.c_str(), MB_YESNO | MB_ICONWARNING) != IDYES) return {};
  }
  return full;
}

void TakeName(BoxState& state, HWND box) {
  const LRESULT type = SendMessageW(state.type, CB_GETCURSEL, 0, 0);
  // The list is filled in the order of the filters, so its index from 0 plus 1 is the filter
  // number. With nothing selected CB_GETCURSEL gives a negative value and the first filter is
  // used.
  const int filter = type >= 0 ? static_cast<int>(type) + 1 : 1;
  std::u16string path = PathOf(state, box, filter);
  if (path.empty()) return;
  state.path = std::move(path);
  state.filter = filter;
  state.outcome = 1;
}

LRESULT BoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<BoxState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_COMMAND:
      // The edit and the list send WM_COMMAND for their own notifications as well; only clicks
      // count.
      if (state == nullptr || HIWORD(wParam) != BN_CLICKED) return 0;
      if (LOWORD(wParam) == kSaveFileSaveId) TakeName(*state, window);
      if (LOWORD(wParam) == kSaveFileCancelId) state->outcome = -1;
      return 0;
    case WM_CLOSE:
      if (state != nullptr) state->outcome = -1;
      return 0;
    default: return DefBoxProc(window, message, wParam, lParam);
  }
}

HWND Child(HWND box, const WCHAR* className, const WCHAR* text, DWORD style, DWORD exStyle, RECT r, int id) {
  // The rectangle gives edges, while CreateWindowExW wants a size: 110, 18, 440, 40 becomes 330 by
  // 22.
  HWND child = CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                               r.bottom - r.top, box, reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr,
                               nullptr);
  SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  return child;
}

}  // namespace

bool WindowedSaveFileBox::Show(const SaveFileRequest& request, SaveFileAnswer* answer) {
  if (answer == nullptr || !RegisterWidgetClasses() || !RegisterBoxWindowClass(kBoxClass, BoxProc)) return false;
  const POINT at = BoxPosition(request.Owner, kWidth, kHeight);
  const std::u16string caption = request.Title.empty() ? u"Save As" : request.Title;
  HWND box = CreateWindowExW(WS_EX_TOPMOST, kBoxClass, caption.c_str(), WS_VISIBLE | WS_CLIPCHILDREN, at.x, at.y, kWidth,
                             kHeight, nullptr, nullptr, nullptr, nullptr);
  if (box == nullptr) return false;
  BoxState state;
  state.request = &request;
  SetWindowLongPtrW(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
  Child(box, kStaticClass, u"File name:", 0, 0, RECT{16, 22, 106, 44}, 0);
  state.name = Child(box, kEditClass, request.FileName.c_str(), ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE,
                     RECT{110, 18, 440, 40}, kSaveFileNameId);
  Child(box, kStaticClass, u"Save as type:", 0, 0, RECT{16, 56, 106, 78}, 0);
  // The rectangle reaches down to 172, past the box's 160, because a combo box's height includes
  // its dropped list.
  state.type = Child(box, kComboBoxClass, u"", CBS_DROPDOWNLIST | WS_TABSTOP, WS_EX_CLIENTEDGE, RECT{110, 52, 440, 172},
                     kSaveFileTypeId);
  for (const SaveFileFilter& filter : request.Filters) {
    const std::u16string entry = filter.Name + u" (" + filter.Patterns + u")";
    SendMessageW(state.type, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
  }
  SendMessageW(state.type, CB_SETCURSEL, 0, 0);
  Child(box, kButtonClass, u"Save", WS_TABSTOP, 0, RECT{270, 110, 350, 134}, kSaveFileSaveId);
  Child(box, kButtonClass, u"Cancel", WS_TABSTOP, 0, RECT{360, 110, 440, 134}, kSaveFileCancelId);
  SetFocus(state.name);
  // Selects the whole proposed name, so that typing replaces it.
  SendMessageW(state.name, EM_SETSEL, static_cast<WPARAM>(request.FileName.size()), 0);
  if (OnShown) OnShown(box);

  // Esc cancels and Enter saves, unless the type list is dropped down (the keys are its own then).
  auto takeKey = [&](WPARAM key) {
    // With the list open the key must be dispatched, so that it reaches the list instead of ending
    // the box.
    if ((key != VK_ESCAPE && key != VK_RETURN) || SendMessageW(state.type, CB_GETDROPPEDSTATE, 0, 0) != FALSE) {
      return false;
    }
    if (key == VK_ESCAPE) {
      state.outcome = -1;
    } else {
      TakeName(state, box);
    }
    return true;
  };
  RunBoxModalLoop(box, [&] { return state.outcome != 0; }, takeKey);
  // Covers a cancel (-1) and a loop that ended undecided (0); *answer is untouched in both.
  if (state.outcome != 1) return false;
  answer->Path = state.path;
  answer->FilterIndex = state.filter;
  return true;
}

}  // namespace platform
