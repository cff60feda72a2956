// The process-wide diagnostic log. Every failure report of the system goes through these calls.
// A call formats the line header in the caller's buffer, takes and releases the log's lock and
// hands the finished line to the sink, if one is installed; by default there is none.
// All calls are safe from any thread and never allocate.
#pragma once

#include "platform/win/wintypes.h"

enum LogLevel : int { LOG_DEBUG = 0, LOG_INFO = 1, LOG_NOTICE = 2, LOG_WARNING = 3, LOG_ERROR = 4, LOG_FATAL = 5 };

inline constexpr int kLogTextCapacity = 800;
inline constexpr int kLogHeaderCapacity = 256;
inline constexpr int kSystemMessageCapacity = 512;

class DiagnosticLog;

// Receives each finished line (header and text) inside the log's lock. Used by tests and by
// an optional file output; it must not call the log itself.
class ILogSink {
 public:
  virtual ~ILogSink() = default;
  virtual void WriteLine(LogLevel level, const WCHAR* header, const WCHAR* text) = 0;
};

// The one log object; constructed first of the static objects and destroyed last.
DiagnosticLog* GetDiagnosticLog();

// Installs a sink (null removes it); returns the previous one. The caller keeps ownership.
ILogSink* SetLogSink(DiagnosticLog* log, ILogSink* sink);

void LogWrite(DiagnosticLog* log, LogLevel level, const WCHAR* file, const WCHAR* function, int line, const WCHAR* text);
void LogWriteText(DiagnosticLog* log, const WCHAR* file, const WCHAR* function, int line, const WCHAR* text);
void LogWriteError(DiagnosticLog* log, const WCHAR* file, const WCHAR* function, int line, DWORD errorCode);
void LogWriteFormat(DiagnosticLog* log, const WCHAR* file, const WCHAR* function, int line, const WCHAR* text, int value);
void LogWriteData(DiagnosticLog* log, const WCHAR* file, const WCHAR* function, int line, const char* data, int length);

// The system's message for an error code, without its trailing line break; empty for 0.
void FormatSystemError(WCHAR* buffer, int capacity, DWORD errorCode);
// The part of a path after the last backslash (or slash); the whole text when it has none.
const WCHAR* GetFileNameFromPath(const WCHAR* path);
