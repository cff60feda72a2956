// The process-wide diagnostic log. Every failure report of the system goes through these calls.
// A call formats the line header in the caller's buffer, takes and releases the log's lock and
// hands the finished line to the sink, if one is installed; by default there is none.
// All calls are safe from any thread and never allocate.
//
// Secrets: a sink never receives the values of the request keys "pin1", "pin2", "sid" or any
// password-like key, nor a "Proxy-Authorization" header: every text is passed through
// MaskSecretsInRequestText on its way to the sink. Callers that log request texts through other
// means mask them with the same helper first.
#pragma once

#include <atomic>
#include <mutex>

#include "platform/win/wintypes.h"

enum LogLevel : int { LOG_DEBUG = 0, LOG_INFO = 1, LOG_NOTICE = 2, LOG_WARNING = 3, LOG_ERROR = 4, LOG_FATAL = 5 };

inline constexpr int kLogTextCapacity = 800;
inline constexpr int kLogHeaderCapacity = 256;
inline constexpr int kSystemMessageCapacity = 512;
inline constexpr int kLogModuleNameLength = 50;

// Receives each finished line (header and text) inside the log's lock. Used by tests and by
// an optional file output; it must not call the log itself. The text is masked (see above) and
// holds at most kLogTextCapacity - 1 units.
class ILogSink {
 public:
  virtual ~ILogSink() = default;
  virtual void WriteLine(LogLevel level, const WCHAR* header, const WCHAR* text) = 0;
};

// Where a log reads the local time and the executable's path. Null members use the platform's
// GetLocalTime and GetModuleFileNameW; tests give fakes.
struct LogSources {
  void (*getLocalTime)(SYSTEMTIME* time);
  DWORD (*getModuleFileName)(HMODULE module, WCHAR* fileName, DWORD size);
};

// Constant-initialised and trivially destructible, so it can be used from any static initialiser
// or destructor of the process. The process-wide one is a static object of core/global.cpp;
// tests may make their own.
class DiagnosticLog {
 public:
  constexpr DiagnosticLog() = default;
  constexpr explicit DiagnosticLog(LogSources sources) : sources_(sources) {}
  DiagnosticLog(const DiagnosticLog&) = delete;
  DiagnosticLog& operator=(const DiagnosticLog&) = delete;

 private:
  friend ILogSink* SetLogSink(DiagnosticLog* log, ILogSink* sink);
  friend void LogWrite(DiagnosticLog*, LogLevel, const WCHAR*, const WCHAR*, int, const WCHAR*);
  friend void LogWriteData(DiagnosticLog*, const WCHAR*, const WCHAR*, int, const char*, int);
  friend struct LogAccess;

  LogSources sources_{nullptr, nullptr};
  std::mutex lock_;
  ILogSink* sink_ = nullptr;  // guarded by lock_
  // The module name: the executable's folder name, computed once by the first LogWrite.
  std::once_flag moduleNameOnce_;
  std::atomic<bool> moduleNameReady_{false};
  WCHAR moduleName_[kLogModuleNameLength + 1] = {};
};

// The one log object; constructed first of the static objects and destroyed last.
DiagnosticLog* GetDiagnosticLog();

// Installs a sink (null removes it); returns the previous one. The caller keeps ownership.
ILogSink* SetLogSink(DiagnosticLog* log, ILogSink* sink);

// A null log, function or text makes any of these do nothing.
void LogWrite(DiagnosticLog* log, LogLevel level, const WCHAR* file, const WCHAR* function, int line, const WCHAR* text);
void LogWriteText(DiagnosticLog* log, const WCHAR* file, const WCHAR* function, int line, const WCHAR* text);
void LogWriteError(DiagnosticLog* log, const WCHAR* file, const WCHAR* function, int line, DWORD errorCode);
void LogWriteFormat(DiagnosticLog* log, const WCHAR* file, const WCHAR* function, int line, const WCHAR* text, int value);
// Narrow data: length 0 or less reads a zero-terminated text. The sink receives it as text
// (UTF-8 read as UTF-16, masked, cut to kLogTextCapacity - 1 units).
void LogWriteData(DiagnosticLog* log, const WCHAR* file, const WCHAR* function, int line, const char* data, int length);
// Two texts, one after the other (cut to kLogTextCapacity - 1 units).
void LogWriteConcat(DiagnosticLog* log, LogLevel level, const WCHAR* file, const WCHAR* function, int line,
                    const WCHAR* first, const WCHAR* second);

// The system's message for an error code, without its trailing line break; empty for 0.
void FormatSystemError(WCHAR* buffer, int capacity, DWORD errorCode);
// The part of a path after the last backslash (or slash); the whole text when it has none.
const WCHAR* GetFileNameFromPath(const WCHAR* path);

// Copies a request text (query, form body or header block) with every secret value replaced by
// "***": the values of the keys "pin1", "pin2", "sid" and of every key holding "pass" or "pwd"
// (keys compared ignoring case, found at the start or after '?', '&', a blank or a line break;
// a value runs to the next '&', blank or line break), and the rest of a "Proxy-Authorization:"
// header line. Bounded text rule: returns the length, or -1 when the copy was cut (the
// destination still holds the terminated leading part); a null source reads as empty.
int MaskSecretsInRequestText(WCHAR* dest, int capacity, const WCHAR* source);
int MaskSecretsInRequestTextA(char* dest, int capacity, const char* source);
