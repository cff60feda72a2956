/*
 * Hands a drawing call's name, rectangle and text to the log attached to a device context; the
 * text is copied only when a log is set, and a bad handle is silently skipped.
 */
#include "platform/gdi/calllog.h"

#include "platform/gdi/gdiinternal.h"

namespace gdi_internal {

void LogCall(const DcObject& dc, const char* name, const RECT& bounds, std::u16string_view text) {
  if (dc.log != nullptr) dc.log->OnGdiCall(name, bounds, std::u16string(text));
}

void LogCall(HDC handle, const char* name, const RECT& bounds, std::u16string_view text) {
  if (const DcObject* dc = FindDc(handle)) LogCall(*dc, name, bounds, text);
}

}  // namespace gdi_internal

BOOL SetGdiCallLog(HDC handle, IGdiCallLog* log) {
  gdi_internal::DcObject* dc = gdi_internal::FindDc(handle);
  if (dc == nullptr) return FALSE;
  dc->log = log;
  return TRUE;
}
