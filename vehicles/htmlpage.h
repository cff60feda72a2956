// The HTML pages the control writes for the user's browser (the shown-vehicles page, the
// route-history report): the page frame they share, a growable page text, escaping of inserted
// texts, and writing a finished page whole before the browser is asked to show it.
//
// UI thread; nothing here keeps state between pages.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/wintypes.h"

namespace ReportPageFrame {
inline constexpr std::u16string_view kPageStart = u"<html><head>\r\n<title>";
inline constexpr std::u16string_view kTitleEndMetaAndStyle =
    u"</title>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" /><style>\r\nbody\r\n{\r\n"
    u"\tbackground-color: white;\r\n\tfont-family: Verdana, Helvetica, sans-serif;\r\n\tfont-size: .8em;\r\n"
    u"\tfont-weight: normal;\r\n\tletter-spacing: normal;\r\n\ttext-transform: none;\r\n\tword-spacing: normal;\r\n}"
    u"\r\ntd\r\n{\r\n\tfont-family: Verdana;\r\n\tfont-size: 11px;\r\n}\r\n</style>\r\n";
inline constexpr std::u16string_view kBodyStart = u"</head><body>";
inline constexpr std::u16string_view kPlaceholderMark = u"%%_ADET_%%";
inline constexpr int kPlaceholderLength = 96;
inline constexpr std::u16string_view kTableHead =
    u"<table cellpadding=\"2\" width=\"100%\"><tr height=\"26\" bgcolor=\"#cccccc\">";
inline constexpr std::u16string_view kCellStart = u"<td>";
inline constexpr std::u16string_view kCellEnd = u"</td>";
inline constexpr std::u16string_view kRowEnd = u"</tr>";
inline constexpr std::u16string_view kEvenRow = u"<tr>";
inline constexpr std::u16string_view kOddRow = u"<tr bgcolor=\"#eeeeee\">";
inline constexpr std::u16string_view kPageEnd = u"</table></body></html>";
inline constexpr std::u16string_view kSummaryBreak = u"<br><br>";
inline constexpr std::u16string_view kCountMarker = u"%1";

// The placeholder: its mark followed by blanks, kPlaceholderLength characters in all.
std::u16string Placeholder();
}  // namespace ReportPageFrame

// Appends text with &, <, > and the double quote replaced by their character references. A null
// text appends nothing.
void AppendHtmlEscaped(std::u16string& page, const WCHAR* text);
void AppendHtmlEscaped(std::u16string& page, std::u16string_view text);

// Writes summary over the page's placeholder from its first character on; the blanks after a
// shorter summary stay, and a longer one is cut where the placeholder ends (before a tag or
// character reference that would not fit whole). False when the page has no placeholder.
bool FillPlaceholder(std::u16string& page, std::u16string_view summary);

// "file://" and the absolute path, each byte outside the unreserved characters and "/"
// percent-encoded (the path's UTF-8 form). Empty for a path that is not absolute.
std::string FileUrlForPath(std::u16string_view path);

// Writes the bytes to a temporary file beside path and renames that over path, so that no reader
// ever sees half a page. False, with path untouched and the temporary file removed, on any
// failure (logged).
bool WriteHtmlFile(const std::u16string& path, std::string_view bytes);

// Converts the page to UTF-8 (no byte-order mark; every character kept), writes it to a
// temporary file beside path and renames that over path, so that no reader ever sees half a
// page. False, with path untouched and the temporary file removed, on any failure (logged).
bool WriteHtmlPage(const std::u16string& path, std::u16string_view page);

// Has the user's default browser show the written page by its file URL; false for a path that is
// not absolute.
bool OpenHtmlPage(const std::u16string& path);

// Writes the page and, once it is in place, has the user's default browser show it by its file
// URL. Nothing is opened when the page could not be written.
bool WriteAndOpenHtmlPage(const std::u16string& path, std::u16string_view page);
