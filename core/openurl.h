// Shows a URL or a local file (a report) in the user's browser. UI thread; never waits for the
// program it starts and never goes through a shell.
#pragma once

#include <string>

#include "platform/win/wintypes.h"

class COpenUrl {
 public:
  // Without useDefaultBrowser the desktop's opener gets the text; with it, the default browser
  // program (from its registered command) does, or the opener when none is known. Empty texts
  // and texts beginning with "-" (they would read as options) are refused and logged.
  static void OpenUrl(const WCHAR* url, bool useDefaultBrowser);

  // The program of a registered browser command: the text up to and including ".exe" (or
  // ".EXE") when it holds one, then the part after its first double quote; without ".exe", the
  // first word, or the text inside leading double quotes. Empty when none.
  static std::u16string BrowserProgramFromCommand(const std::u16string& command);
};
