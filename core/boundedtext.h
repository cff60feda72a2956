// Bounded text primitives: measure, copy, search, compare, replace and convert zero-terminated
// texts in caller buffers. A capacity counts units with the terminator; a result of -1 means the
// text was cut (the destination still holds the leading part that fitted, terminated) or the call
// was refused. A null source reads as the empty text. Nothing here allocates, logs or throws.
#pragma once

#include "platform/win/wintypes.h"

int StrLenSafe(const char* text);
int WcsLenSafe(const WCHAR* text);

int StrCopy(char* dest, int capacity, const char* source);
int WcsCopy(WCHAR* dest, int capacity, const WCHAR* source);
int StrCopyTo(char* dest, int capacity, const char* source);
int WcsCopyTo(WCHAR* dest, int capacity, const WCHAR* source);
int StrCopyN(char* dest, int capacity, const char* source, int count);
int WcsCopyN(WCHAR* dest, int capacity, const WCHAR* source, int count);
int WcsCopyCount(WCHAR* dest, int capacity, const WCHAR* source, int count);

int StrReplaceAll(char* dest, int capacity, const char* source, const char* pattern, const char* replacement);
int WcsReplaceAll(WCHAR* dest, int capacity, const WCHAR* source, const WCHAR* pattern, const WCHAR* replacement);
int WcsReplaceChar(WCHAR* text, int count, WCHAR from, WCHAR to);

int StrCompareSafe(const char* a, const char* b);
int WcsCompareSafe(const WCHAR* a, const WCHAR* b);
int WcsICompareSafe(const WCHAR* a, const WCHAR* b);

const char* StrIFind(const char* text, const char* pattern);
const WCHAR* WcsIFind(const WCHAR* text, const WCHAR* pattern);

int WideToAnsi(char* dest, int capacity, const WCHAR* source);
int WideToUtf8(char* dest, int capacity, const WCHAR* source);
int Utf8ToWide(WCHAR* dest, int capacity, const char* source);
int AnsiToWide(WCHAR* dest, int capacity, const char* source, int byteCount);

double WcsToDouble(const WCHAR* text);
