// The company-logo record: the last "C420" line that changed the account's logo, kept as
// "userlogo.dat" in the account's Data folder. It names the picture (a BMP in the Files folder,
// which the server sends as a user file of kind "logo") with a stamp and a number.
//
// UI thread only (the packet dispatcher and the panes' paint).
#pragma once

#include <string>

#include "platform/win/wintypes.h"

inline constexpr int kLogoNameCapacity = 100;
inline constexpr int kLogoStampCapacity = 15;
inline constexpr int kLogoLineBytes = 255;

// Splits a logo line ("C420,name,stamp,number,...") into its name, stamp and number; a line with
// fewer than four fields names no logo (all three cleared).
void ParseUserLogoLine(WCHAR* name, WCHAR* stamp, int* number, const char* line);
// The path of the logo's picture in the Files folder: the name made safe the way the user-file
// packet stores its files (each character a file name cannot hold becomes '_'). Empty for a name
// that cannot be a file (".", "..", control characters) or without a Files folder.
std::u16string UserLogoPicturePath(const WCHAR* name);
// Reads the stored logo record. False without a Data or a Files folder. A record whose picture is
// not in the Files folder yet reads as no logo (name, stamp and number cleared).
bool ReadUserLogoRecord(WCHAR* name, WCHAR* stamp, int* number);
