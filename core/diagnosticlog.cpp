#include "core/diagnosticlog.h"

#include "core/boundedtext.h"
#include "core/textbuilder.h"
#include "platform/win/clock.h"
#include "platform/win/lasterror.h"
#include "platform/win/module.h"

namespace {

constexpr const WCHAR* kLevelNames[] = {u"DEBUG", u"INFO", u"NOTICE", u"WARNING", u"ERROR", u"FATAL"};
constexpr const WCHAR* kUnknownModuleName = u"Unknown";
constexpr const WCHAR* kMask = u"***";

const WCHAR* LevelName(LogLevel level) {
  if (level < LOG_DEBUG || level > LOG_FATAL) return u"";
  return kLevelNames[level];
}

bool IsPathSeparator(WCHAR c) { return c == u'\\' || c == u'/'; }

// Index of the last separator among the first length units of path, -1 when none.
int LastSeparator(const WCHAR* path, int length) {
  for (int i = length - 1; i >= 0; --i) {
    if (IsPathSeparator(path[i])) return i;
  }
  return -1;
}

// ---- Masking ---------------------------------------------------------------------------------

template <typename Unit>
Unit Lower(Unit c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<Unit>(c - 'A' + 'a') : c;
}

template <typename Unit>
bool IsKeyBoundary(Unit c) {
  return c == '?' || c == '&' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

template <typename Unit>
bool IsValueEnd(Unit c) {
  return c == 0 || c == '&' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

template <typename Unit>
bool IsKeyUnit(Unit c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.';
}

// Whether text[0, length) equals word (lower-case ASCII), ignoring case.
template <typename Unit>
bool EqualsNoCase(const Unit* text, int length, const char* word) {
  int i = 0;
  for (; i < length && word[i] != 0; ++i) {
    if (Lower(text[i]) != static_cast<Unit>(word[i])) return false;
  }
  return i == length && word[i] == 0;
}

template <typename Unit>
bool ContainsNoCase(const Unit* text, int length, const char* word) {
  int n = 0;
  while (word[n] != 0) ++n;
  for (int start = 0; start + n <= length; ++start) {
    if (EqualsNoCase(text + start, n, word)) return true;
  }
  return false;
}

template <typename Unit>
bool IsSecretKey(const Unit* key, int length) {
  return EqualsNoCase(key, length, "pin1") || EqualsNoCase(key, length, "pin2") || EqualsNoCase(key, length, "sid") ||
         ContainsNoCase(key, length, "pass") || ContainsNoCase(key, length, "pwd");
}

constexpr const char kProxyAuthorization[] = "proxy-authorization:";

template <typename Unit>
bool StartsWithNoCase(const Unit* text, const char* word) {
  for (int i = 0; word[i] != 0; ++i) {
    if (text[i] == 0 || Lower(text[i]) != static_cast<Unit>(word[i])) return false;
  }
  return true;
}

// A bounded writer that records whether anything was cut.
template <typename Unit>
struct MaskWriter {
  Unit* dest;
  int capacity;
  int length = 0;
  bool cut = false;

  void Put(Unit c) {
    if (length + 1 < capacity) {
      dest[length++] = c;
    } else {
      cut = true;
    }
  }
  void PutRange(const Unit* text, int n) {
    for (int i = 0; i < n; ++i) Put(text[i]);
  }
  void PutMask() {
    for (int i = 0; kMask[i] != 0; ++i) Put(static_cast<Unit>(kMask[i]));
  }
};

template <typename Unit>
int MaskSecrets(Unit* dest, int capacity, const Unit* source) {
  if (dest == nullptr || capacity < 1) return -1;
  MaskWriter<Unit> out{dest, capacity};
  const Unit empty[1] = {0};
  const Unit* s = source != nullptr ? source : empty;
  int i = 0;
  bool atLineStart = true;
  bool atKeyStart = true;
  while (s[i] != 0) {
    if (atLineStart && StartsWithNoCase(s + i, kProxyAuthorization)) {
      constexpr int kNameLength = sizeof(kProxyAuthorization) - 1;
      out.PutRange(s + i, kNameLength);
      out.Put(static_cast<Unit>(' '));
      out.PutMask();
      i += kNameLength;
      while (s[i] != 0 && s[i] != '\r' && s[i] != '\n') ++i;
      atLineStart = false;
      atKeyStart = false;
      continue;
    }
    if (atKeyStart) {
      int keyLength = 0;
      while (IsKeyUnit(s[i + keyLength])) ++keyLength;
      if (keyLength > 0 && s[i + keyLength] == '=' && IsSecretKey(s + i, keyLength)) {
        out.PutRange(s + i, keyLength + 1);
        out.PutMask();
        i += keyLength + 1;
        while (!IsValueEnd(s[i])) ++i;
        atLineStart = false;
        atKeyStart = false;
        continue;
      }
    }
    const Unit c = s[i++];
    out.Put(c);
    atLineStart = c == '\n';
    atKeyStart = IsKeyBoundary(c);
  }
  dest[out.length] = 0;
  return out.cut ? -1 : out.length;
}

}  // namespace

// Access to the log's private state for the helpers of this file.
struct LogAccess {
  static void FillModuleName(DiagnosticLog* log) {
    std::call_once(log->moduleNameOnce_, [log] {
      ComputeModuleName(log->sources_, log->moduleName_);
      log->moduleNameReady_.store(true, std::memory_order_release);
    });
  }

  // The module name when computed, else empty.
  static const WCHAR* ModuleNameIfReady(const DiagnosticLog* log) {
    return log->moduleNameReady_.load(std::memory_order_acquire) ? log->moduleName_ : u"";
  }

  static const WCHAR* ModuleName(const DiagnosticLog* log) { return log->moduleName_; }

  static void LocalTime(const DiagnosticLog* log, SYSTEMTIME* time) {
    if (log->sources_.getLocalTime != nullptr) {
      log->sources_.getLocalTime(time);
    } else {
      GetLocalTime(time);
    }
  }

  // The name of the folder that holds the executable (the executable's own name when it lies in
  // a root folder), at most kLogModuleNameLength units, blanks as '_'; "Unknown" without a path.
  static void ComputeModuleName(const LogSources& sources, WCHAR* name) {
    WCHAR path[MAX_PATH + 1] = {};
    auto getPath = sources.getModuleFileName != nullptr ? sources.getModuleFileName : &GetModuleFileNameW;
    const DWORD read = getPath(nullptr, path, MAX_PATH);
    const int length = read > MAX_PATH ? MAX_PATH : static_cast<int>(read);
    path[length] = 0;
    const int last = LastSeparator(path, length);
    if (length == 0 || last < 0) {
      WcsCopy(name, kLogModuleNameLength + 1, kUnknownModuleName);
      return;
    }
    const int before = LastSeparator(path, last);
    const WCHAR* component = path + (before + 1);  // before is -1 when the folder is the root
    int componentLength = last - before - 1;
    if (before < 0 || componentLength <= 0) {  // a root folder: the executable's own file name
      component = path + last + 1;
      componentLength = length - last - 1;
    }
    if (componentLength > kLogModuleNameLength) componentLength = kLogModuleNameLength;
    for (int i = 0; i < componentLength; ++i) name[i] = component[i] == u' ' ? u'_' : component[i];
    name[componentLength] = 0;
  }

  static void FormatHeader(const DiagnosticLog* log, WCHAR* header, LogLevel level, const WCHAR* moduleName,
                           const WCHAR* file, const WCHAR* function, int line) {
    SYSTEMTIME t{};
    LocalTime(log, &t);
    auto two = [](WORD v) { return PaddedInt{v, 2, true, 10}; };
    ConcatTextW_LogLine(header, kLogHeaderCapacity, two(t.wDay), u".", two(t.wMonth), u".", t.wYear, u" ",
                        two(t.wHour), u":", two(t.wMinute), u":", two(t.wSecond), u".",
                        PaddedInt{t.wMilliseconds, 3, true, 10}, u" ", moduleName, u" ", LevelName(level), u" ",
                        file != nullptr ? file : u"", u"(", line, u") ", function, u"> ");
  }

  // Enters and leaves the lock; the sink, when there is one, receives the masked text inside it.
  static void Emit(DiagnosticLog* log, LogLevel level, const WCHAR* header, const WCHAR* text) {
    std::lock_guard<std::mutex> guard(log->lock_);
    if (log->sink_ == nullptr) return;
    WCHAR masked[kLogTextCapacity];
    MaskSecretsInRequestText(masked, kLogTextCapacity, text);
    log->sink_->WriteLine(level, header, masked);
  }

  static bool HasSink(DiagnosticLog* log) {
    std::lock_guard<std::mutex> guard(log->lock_);
    return log->sink_ != nullptr;
  }
};

ILogSink* SetLogSink(DiagnosticLog* log, ILogSink* sink) {
  if (log == nullptr) return nullptr;
  std::lock_guard<std::mutex> guard(log->lock_);
  ILogSink* previous = log->sink_;
  log->sink_ = sink;
  return previous;
}

void LogWrite(DiagnosticLog* log, LogLevel level, const WCHAR* file, const WCHAR* function, int line, const WCHAR* text) {
  if (log == nullptr || function == nullptr || text == nullptr) return;
  LogAccess::FillModuleName(log);
  WCHAR header[kLogHeaderCapacity];
  LogAccess::FormatHeader(log, header, level, LogAccess::ModuleName(log), file, function, line);
  LogAccess::Emit(log, level, header, text);
}

void LogWriteText(DiagnosticLog* log, const WCHAR* file, const WCHAR* function, int line, const WCHAR* text) {
  WCHAR buffer[kLogTextCapacity];
  WcsCopy(buffer, kLogTextCapacity, text);
  LogWrite(log, LOG_INFO, file, function, line, buffer);
}

void LogWriteError(DiagnosticLog* log, const WCHAR* file, const WCHAR* function, int line, DWORD errorCode) {
  if (log == nullptr || function == nullptr) return;
  WCHAR message[kSystemMessageCapacity];
  FormatSystemError(message, kSystemMessageCapacity, errorCode);
  WCHAR buffer[kLogTextCapacity];
  ConcatTextW_us2(buffer, kLogTextCapacity, errorCode, u" ", message);
  LogWrite(log, LOG_ERROR, file, function, line, buffer);
}

void LogWriteFormat(DiagnosticLog* log, const WCHAR* file, const WCHAR* function, int line, const WCHAR* text, int value) {
  if (log == nullptr || function == nullptr || text == nullptr) return;
  WCHAR buffer[kLogTextCapacity];
  ConcatTextW_sis2(buffer, kLogTextCapacity, text, value, u"", u"");
  LogWrite(log, LOG_INFO, file, function, line, buffer);
}

void LogWriteConcat(DiagnosticLog* log, LogLevel level, const WCHAR* file, const WCHAR* function, int line,
                    const WCHAR* first, const WCHAR* second) {
  if (log == nullptr || function == nullptr) return;
  WCHAR buffer[kLogTextCapacity];
  ConcatTextW_s2(buffer, kLogTextCapacity, first, second);
  LogWrite(log, level, file, function, line, buffer);
}

void LogWriteData(DiagnosticLog* log, const WCHAR* file, const WCHAR* function, int line, const char* data, int length) {
  if (log == nullptr || function == nullptr || data == nullptr) return;
  WCHAR header[kLogHeaderCapacity];
  LogAccess::FormatHeader(log, header, LOG_INFO, LogAccess::ModuleNameIfReady(log), file, function, line);
  WCHAR text[kLogTextCapacity] = {};
  if (LogAccess::HasSink(log)) {
    char narrow[kLogTextCapacity];
    if (length <= 0) {
      StrCopy(narrow, kLogTextCapacity, data);
    } else {
      StrCopyN(narrow, kLogTextCapacity, data, length);
    }
    char masked[kLogTextCapacity];
    MaskSecretsInRequestTextA(masked, kLogTextCapacity, narrow);
    Utf8ToWide(text, kLogTextCapacity, masked);
  }
  LogAccess::Emit(log, LOG_INFO, header, text);
}

void FormatSystemError(WCHAR* buffer, int capacity, DWORD errorCode) {
  if (buffer == nullptr || capacity < 1) return;
  buffer[0] = 0;
  if (errorCode == 0) return;
  const DWORD length = FormatSystemMessageW(errorCode, buffer, static_cast<DWORD>(capacity));
  int end = length < static_cast<DWORD>(capacity) ? static_cast<int>(length) : capacity - 1;
  buffer[end] = 0;
  // One trailing line break ("\r\n", or a single CR or LF) is cut.
  if (end >= 1 && (buffer[end - 1] == u'\r' || buffer[end - 1] == u'\n')) {
    if (end >= 2 && buffer[end - 1] == u'\n' && buffer[end - 2] == u'\r') --end;
    buffer[end - 1] = 0;
  }
}

const WCHAR* GetFileNameFromPath(const WCHAR* path) {
  if (path == nullptr) return nullptr;
  const WCHAR* name = path;
  for (const WCHAR* p = path; *p != 0; ++p) {
    if (IsPathSeparator(*p)) name = p + 1;
  }
  return name;
}

int MaskSecretsInRequestText(WCHAR* dest, int capacity, const WCHAR* source) {
  return MaskSecrets(dest, capacity, source);
}

int MaskSecretsInRequestTextA(char* dest, int capacity, const char* source) {
  return MaskSecrets(dest, capacity, source);
}
