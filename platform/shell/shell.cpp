/*
 * Finds the user's folders from environment variables, with the password database as a last resort
 * for home, and starts other programs. ShellOpen picks the opener and hands it to StartProgram,
 * which gives the child a detached thread running Reap. The opener override and the count of
 * running children share g_lock; WaitForStartedPrograms sleeps on g_childEnded until that count is
 * zero.
 */
#include "platform/shell/shell.h"

#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/file/errors.h"
#include "platform/win/codepage.h"

extern char** environ;

namespace platform {

namespace {

constexpr const char* kDefaultOpener = "xdg-open";
constexpr const char* kOpenerVariable = "DROVIKAN_OPENER";
constexpr const char* kBrowserCommandVariable = "DROVIKAN_BROWSER_COMMAND";
constexpr std::size_t kPasswdBufferSize = 16384;

std::mutex g_lock;
std::condition_variable g_childEnded;
std::string g_opener;    // guarded by g_lock
int g_runningChildren;   // guarded by g_lock

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::string HomeFolder() {
  std::string home = Environment("HOME");
  if (!home.empty()) return home;
  struct passwd entry;
  struct passwd* found = nullptr;
  // The strings getpwuid_r finds are stored in buffer, so pw_dir is copied into the returned
  // string before buffer goes away.
  std::vector<char> buffer(kPasswdBufferSize);
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr) {
    return found->pw_dir;
  }
  return {};
}

// An XDG variable counts only when it holds an absolute path.
std::string XdgFolder(const char* variable, const char* fallbackBelowHome) {
  std::string value = Environment(variable);
  if (!value.empty() && value[0] == '/') return value;
  std::string home = HomeFolder();
  if (home.empty()) return {};
  return home + "/" + fallbackBelowHome;
}

// Creates folder and every missing parent.
bool CreateFolders(const std::u16string& folder) {
  // The search starts at 1 to step over a leading slash: /a/b gives /a, then /a/b once no further
  // slash is found and substr takes the whole text.
  for (std::size_t slash = folder.find(u'/', 1); ; slash = folder.find(u'/', slash + 1)) {
    std::u16string part = folder.substr(0, slash);
    FileStatus status = CreateFolder(part.c_str());
    // A failed creation is accepted when the folder is there, which covers parents that existed
    // already or appeared meanwhile.
    if (!status.ok() && !FolderExists(part.c_str())) return false;
    if (slash == std::u16string::npos) return true;
  }
}

// A wait broken by a signal is repeated. The count drops under g_lock so that a waiter cannot miss
// the change between its check and its sleep.
void Reap(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  std::lock_guard<std::mutex> hold(g_lock);
  --g_runningChildren;
  g_childEnded.notify_all();
}

}  // namespace

std::u16string GetSpecialFolder(SpecialFolder folder, bool create) {
  // Trailing slashes are dropped below, but a lone / stays: /home/u/ becomes /home/u, while the
  // root folder does not turn into an empty path, which would mean unknown.
  std::string path;
  switch (folder) {
    case SpecialFolder::LocalAppData: path = XdgFolder("XDG_DATA_HOME", ".local/share"); break;
    case SpecialFolder::RoamingAppData: path = XdgFolder("XDG_CONFIG_HOME", ".config"); break;
    case SpecialFolder::Home: path = HomeFolder(); break;
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.empty()) return {};
  std::u16string result = FromUtf8(path);
  if (create && !FolderExists(result.c_str()) && !CreateFolders(result)) return {};
  return result;
}

std::u16string GetFallbackDataRoot() {
  std::u16string home = GetSpecialFolder(SpecialFolder::Home, false);
  if (home.empty()) return {};
  if (home.back() != u'/') home += u'/';
  return home + u"Tesmoly";
}

std::string GetOpenerProgram() {
  {
    std::lock_guard<std::mutex> hold(g_lock);
    if (!g_opener.empty()) return g_opener;
  }
  std::string fromEnvironment = Environment(kOpenerVariable);
  return fromEnvironment.empty() ? std::string(kDefaultOpener) : fromEnvironment;
}

void SetOpenerProgram(std::string program) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_opener = std::move(program);
}

FileStatus StartProgram(const std::string& program, std::u16string_view argument) {
  if (program.empty()) return detail::Fail(ERROR_INVALID_PARAMETER);
  // The text must live until posix_spawnp returns, as argv points into it. It is a single argv
  // entry, so spaces and quotes reach the program unchanged.
  std::string argumentText = ToUtf8(argument);
  std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(argumentText.c_str()), nullptr};
  pid_t child = 0;
  int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
  // posix_spawnp returns the error number instead of setting errno.
  if (error != 0) return detail::FailErrno(error);
  {
    // Counted before the reaper thread exists; otherwise Reap could lower the count first and take
    // it below zero.
    std::lock_guard<std::mutex> hold(g_lock);
    ++g_runningChildren;
  }
  try {
    std::thread(Reap, child).detach();
  } catch (const std::system_error&) {
    // No thread for the reaper: the child runs on and stays a zombie once it ends.
    std::lock_guard<std::mutex> again(g_lock);
    --g_runningChildren;
  }
  return {};
}

FileStatus ShellOpen(std::u16string_view target) { return StartProgram(GetOpenerProgram(), target); }

std::u16string GetDefaultBrowserCommand() {
  std::string command = Environment(kBrowserCommandVariable);
  if (command.empty()) {
    command = Environment("BROWSER");
    // The value a:b gives a; without a colon find returns npos and substr keeps everything.
    command = command.substr(0, command.find(':'));
  }
  return FromUtf8(command);
}

void WaitForStartedPrograms() {
  std::unique_lock<std::mutex> hold(g_lock);
  g_childEnded.wait(hold, [] { return g_runningChildren == 0; });
}

}  // namespace platform
