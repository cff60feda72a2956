/*
 * Helpers for HTML report pages: they escape text, fill a reserved summary area, write the page to
 * disk and open it through a file URL. A page is built in memory as UTF-16 and turned into UTF-8
 * when written. Writing goes through a temporary file beside the target, so the target is replaced
 * only after all bytes have been written.
 */
#include "vehicles/htmlpage.h"

#include <algorithm>

#include "core/diagnosticlog.h"
#include "core/openurl.h"
#include "platform/file/file.h"
#include "platform/win/codepage.h"
#include "platform/win/lasterror.h"

namespace {

constexpr const WCHAR* kSource = u"htmlpage";

void LogFailure(const WCHAR* function, int line, const WCHAR* what) {
  LogWrite(GetDiagnosticLog(), LOG_ERROR, kSource, function, line, what);
}

// Where an escaped text may be cut: not inside a tag or a character reference.
std::size_t SafeCut(std::u16string_view text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  // Moves the cut back to the start of a tag or reference that would not end before the limit. For
  // "ab&amp;cd" a limit of 5 gives 2, while a limit of 7 keeps the whole reference.
  std::size_t cut = limit;
  for (std::size_t i = 0; i < limit; ++i) {
    if (text[i] == u'<' || text[i] == u'&') {
      const char16_t close = text[i] == u'<' ? u'>' : u';';
      const std::size_t end = text.find(close, i);
      if (end == std::u16string_view::npos || end >= limit) {
        cut = i;
        break;
      }
      // Continues behind the closing character, so an ampersand inside a complete tag is not
      // examined on its own.
      i = end;
    }
  }
  return cut;
}

bool IsUnreserved(unsigned char c) {
  // The slash is kept as well, so that path separators survive in the URL.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~' || c == '/';
}

}  // namespace

std::u16string ReportPageFrame::Placeholder() {
  std::u16string text(kPlaceholderMark);
  // Pads the mark with spaces to a fixed length, reserving room that FillPlaceholder can later
  // overwrite in place.
  text.resize(static_cast<std::size_t>(kPlaceholderLength), u' ');
  return text;
}

void AppendHtmlEscaped(std::u16string& page, std::u16string_view text) {
  for (char16_t c : text) {
    switch (c) {
      // Text must come in unescaped, since an existing "&lt;" would turn into "&amp;lt;". Single
      // quotes pass unchanged, so attribute values need double quotes around them.
      case u'&': page += u"&amp;"; break;
      case u'<': page += u"&lt;"; break;
      case u'>': page += u"&gt;"; break;
      case u'"': page += u"&quot;"; break;
      default: page += c; break;
    }
  }
}

void AppendHtmlEscaped(std::u16string& page, const WCHAR* text) {
  if (text != nullptr) AppendHtmlEscaped(page, std::u16string_view(text));
}

bool FillPlaceholder(std::u16string& page, std::u16string_view summary) {
  const std::size_t at = page.find(ReportPageFrame::kPlaceholderMark);
  if (at == std::u16string::npos) return false;
  const std::size_t room = std::min(static_cast<std::size_t>(ReportPageFrame::kPlaceholderLength), page.size() - at);
  const std::size_t count = SafeCut(summary, room);
  // Swaps equal numbers of characters, so the page keeps its length and whatever follows the
  // reserved area stays put. The summary is inserted as HTML and has to be escaped beforehand.
  page.replace(at, count, summary.substr(0, count));
  return true;
}

std::string FileUrlForPath(std::u16string_view path) {
  if (path.empty() || path.front() != u'/') return {};
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  // Works on UTF-8 bytes: a space becomes %20 and U+00E9 becomes %C3%A9. The bytes must be
  // unsigned, or the shift below could give a negative index.
  for (unsigned char c : ToUtf8(path)) {
    if (IsUnreserved(c)) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 0x0F];
    }
  }
  return url;
}

// Opens the temporary file as a new file: whatever lies at its name (a stale file, a link, a second
// name of another file) is removed first, never opened, so no other file is written through it.
// A name that comes back between the removal and the open makes the write fail.
static bool OpenNewTemporary(platform::File& file, const std::u16string& temporary) {
  constexpr auto kNew = platform::FileDisposition::CreateNew;
  const platform::FileStatus first = file.Open(temporary.c_str(), platform::FileAccess::Write, kNew);
  if (first.ok()) return true;
  // Only an existing file leads to a removal and one more try; any other error fails at once.
  if (first.error != ERROR_FILE_EXISTS || !platform::DeleteFile(temporary.c_str()).ok()) return false;
  return file.Open(temporary.c_str(), platform::FileAccess::Write, kNew).ok();
}

bool WriteHtmlFile(const std::u16string& path, std::string_view bytes) {
  if (path.empty()) return false;
  const std::u16string temporary = path + u".part";
  platform::File file;
  bool written = OpenNewTemporary(file, temporary);
  std::size_t done = 0;
  // A write that succeeds but stores fewer bytes also counts as a failure.
  if (written) written = file.Write(bytes.data(), bytes.size(), &done).ok() && done == bytes.size();
  // Closed before the replacement, because Windows may refuse to rename a file that is still open.
  file.Close();
  if (written && platform::ReplaceFile(temporary.c_str(), path.c_str()).ok()) return true;
  LogFailure(u"WriteHtmlPage", __LINE__, (u"The page could not be written: " + path).c_str());
  platform::DeleteFile(temporary.c_str());
  return false;
}

bool WriteHtmlPage(const std::u16string& path, std::u16string_view page) {
  return WriteHtmlFile(path, ToUtf8(page));  // grows as needed: no character is cut
}

bool OpenHtmlPage(const std::u16string& path) {
  const std::string url = FileUrlForPath(path);
  if (url.empty()) return false;
  const std::u16string wide = FromUtf8(url);
  // The result is not checked: true means the URL was handed over, not that a page appeared.
  COpenUrl::OpenUrl(wide.c_str(), true);
  return true;
}

bool WriteAndOpenHtmlPage(const std::u16string& path, std::u16string_view page) {
  // After a failed write nothing is opened, so an older page at this path is not shown as the new
  // one.
  return WriteHtmlPage(path, page) && OpenHtmlPage(path);
}
