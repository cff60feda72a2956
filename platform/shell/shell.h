// The desktop shell as the system sees it: the user's special folders, opening a document or URL
// with the desktop's opener, and the default web browser.
//
// Programs are started with an argument vector (posix_spawn), never through a shell, and not
// waited for; a background reaper collects each one when it ends. All calls are safe from any
// thread.
#pragma once

#include <string>

#include "platform/file/file.h"
#include "platform/win/wintypes.h"

namespace platform {

enum class SpecialFolder {
  LocalAppData,    // $XDG_DATA_HOME, else ~/.local/share
  RoamingAppData,  // $XDG_CONFIG_HOME, else ~/.config
  Home,            // $HOME, else the password database's home folder
};

// The folder, created (with its parents) when create is set and it is missing; empty when it is
// not known (no home folder) or could not be created.
std::u16string GetSpecialFolder(SpecialFolder folder, bool create);

// The folder the data tree falls back to when no application-data folder is known: ~/Tesmoly.
// Empty without a home folder.
std::u16string GetFallbackDataRoot();

// The program that opens documents and URLs: the one set by SetOpenerProgram, else the
// environment variable DROVIKAN_OPENER, else "xdg-open" (looked up in PATH).
std::string GetOpenerProgram();
// Overrides the opener for the whole process; empty returns to the default.
void SetOpenerProgram(std::string program);

// Starts program (a path, or a name looked up in PATH) with the single argument argument.
// Returns ERROR_SUCCESS once the child runs; the child is never waited for.
FileStatus StartProgram(const std::string& program, std::u16string_view argument);

// Opens target (a URL or a file path) with the opener program.
FileStatus ShellOpen(std::u16string_view target);

// The command line registered for opening http URLs, as the registry's
// "http\shell\open\command" would hold it: the environment variable DROVIKAN_BROWSER_COMMAND,
// else BROWSER (its first entry when it lists several). Empty when none is set.
std::u16string GetDefaultBrowserCommand();

// Waits until every program started so far has ended and was reaped (for tests).
void WaitForStartedPrograms();

}  // namespace platform
