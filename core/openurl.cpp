/*
 * Opens a URL or file through the desktop's opener or the default browser's program. OpenUrl
 * screens the text, then asks BrowserProgramFromCommand to cut the program path out of the
 * registered command. An empty path selects the opener, and a failed start is only logged, since
 * the caller gets no result.
 */
#include "core/openurl.h"

#include "core/boundedtext.h"
#include "core/diagnosticlog.h"
#include "core/textbuilder.h"
#include "platform/shell/shell.h"
#include "platform/win/codepage.h"

namespace {

constexpr const WCHAR* kSource = u"openurl";

void LogOpenFailure(const WCHAR* function, int line, DWORD error) {
  LogWriteError(GetDiagnosticLog(), kSource, function, line, error);
}

}  // namespace

std::u16string COpenUrl::BrowserProgramFromCommand(const std::u16string& command) {
  // Searching for the extension first keeps paths with unquoted spaces whole: C:\My App\b.exe %1
  // gives C:\My App\b.exe, where a cut at the first space would give C:\My.
  std::size_t exe = command.find(u".exe");
  if (exe == std::u16string::npos) exe = command.find(u".EXE");
  if (exe != std::u16string::npos) {
    std::u16string program = command.substr(0, exe + 4);
    std::size_t quote = program.find(u'"');
    return quote == std::u16string::npos ? program : program.substr(quote + 1);
  }
  std::size_t start = command.find_first_not_of(u' ');
  if (start == std::u16string::npos) return {};
  if (command[start] == u'"') {
    // Without a closing quote, the rest of the command is taken.
    std::size_t end = command.find(u'"', start + 1);
    return command.substr(start + 1, end == std::u16string::npos ? std::u16string::npos : end - start - 1);
  }
  std::size_t end = command.find(u' ', start);
  return command.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
}

void COpenUrl::OpenUrl(const WCHAR* url, bool useDefaultBrowser) {
  // A text starting with "-" would reach the program as an option, not as a document.
  if (url == nullptr || url[0] == 0 || url[0] == u'-') {
    LogWrite(GetDiagnosticLog(), LOG_ERROR, kSource, u"COpenUrl::OpenUrl", __LINE__, u"Refused to open the text");
    return;
  }
  std::u16string_view target(url);
  std::u16string program;
  if (useDefaultBrowser) program = BrowserProgramFromCommand(platform::GetDefaultBrowserCommand());
  platform::FileStatus status =
      program.empty() ? platform::ShellOpen(target) : platform::StartProgram(ToUtf8(program), target);
  if (!status) LogOpenFailure(u"COpenUrl::OpenUrl", __LINE__, status.error);
}
