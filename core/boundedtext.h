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

// Copies source with every occurrence of pattern replaced, left to right, without overlap; the
// replacement's text is never searched again. -1 for a null dest, source, replacement or an empty
// pattern (dest then holds the empty text), and for every cut.
int StrReplaceAll(char* dest, int capacity, const char* source, const char* pattern, const char* replacement);
int WcsReplaceAll(WCHAR* dest, int capacity, const WCHAR* source, const WCHAR* pattern, const WCHAR* replacement);
// In place over the first count units (-1: up to the terminator), stopping at a terminator.
int WcsReplaceChar(WCHAR* text, int count, WCHAR from, WCHAR to);

int StrCompareSafe(const char* a, const char* b);
int WcsCompareSafe(const WCHAR* a, const WCHAR* b);
// Case folding is that of the C runtime in its default locale: only ASCII letters fold.
int WcsICompareSafe(const WCHAR* a, const WCHAR* b);

// The first exact occurrence, else the first case-insensitive one (ASCII folding); null if none.
const char* StrIFind(const char* text, const char* pattern);
const WCHAR* WcsIFind(const WCHAR* text, const WCHAR* pattern);

// Conversions to and from the system code page (GetACP) and UTF-8. A capacity below 1 gives 0 and
// writes nothing. A cut leaves the whole characters that fitted, terminated, and gives -1; invalid
// input is replaced (U+FFFD, or '?' for a character the code page lacks), not refused.
// AnsiToWide converts byteCount bytes, or up to the terminator for -1; other negative counts: -1.
int WideToAnsi(char* dest, int capacity, const WCHAR* source);
int WideToUtf8(char* dest, int capacity, const WCHAR* source);
int Utf8ToWide(WCHAR* dest, int capacity, const char* source);
int AnsiToWide(WCHAR* dest, int capacity, const char* source, int byteCount);

// Plain ASCII: a text whose every byte is below 0x80 and none a backslash, which unescaping and
// the UTF-8 conversion keep as it stands. Its length, or -1 for any other text (0 for null).
int PlainAsciiLength(const char* text);
// The first count bytes of an ASCII text as wide units (no terminator written).
void WidenAsciiUnits(WCHAR* dest, const char* text, int count);

// Decimal forms only ([sign] digits [. digits] [e [sign] digits]) after leading white space,
// independent of the C locale; no hexadecimal, infinity or NaN forms. 0.0 when none is found.
double WcsToDouble(const WCHAR* text);
