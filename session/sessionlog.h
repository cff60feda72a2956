// Log helpers of the session files: INFO lines and data lines under the file's source name.
#pragma once

#include "core/diagnosticlog.h"

namespace Session {

inline void LogInfo(const WCHAR* file, const WCHAR* function, int line, const WCHAR* text) {
  LogWrite(GetDiagnosticLog(), LOG_INFO, file, function, line, text);
}
// Narrow data (a packet line or a request text); the log masks secrets on its way out.
inline void LogData(const WCHAR* file, const WCHAR* function, int line, const char* data) {
  LogWriteData(GetDiagnosticLog(), file, function, line, data, 0);
}

}  // namespace Session
