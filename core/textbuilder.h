// Fixed-capacity text builders, fixed-format number writers, the ConcatText family and ByteBuffer.
// Running out of room is an ordinary outcome: the buffer stays terminated and -1 (builders) or a
// shorter length (concatenations) reports it. Nothing here allocates except ByteBuffer and
// FixedSixDecimals.
#pragma once

#include <string>

#include "platform/win/wintypes.h"

// 10 to the powers 0 to 17, the scales of the fixed-point number writers.
inline constexpr ULONGLONG kPowersOfTen[] = {
    1ULL,
    10ULL,
    100ULL,
    1000ULL,
    10000ULL,
    100000ULL,
    1000000ULL,
    10000000ULL,
    100000000ULL,
    1000000000ULL,
    10000000000ULL,
    100000000000ULL,
    1000000000000ULL,
    10000000000000ULL,
    100000000000000ULL,
    1000000000000000ULL,
    10000000000000000ULL,
    100000000000000000ULL,
};

struct FixedDouble {
  double value;
  int decimals;
  int width;  // minimum characters of the integer part
};

struct PaddedInt {
  int value;
  int width;  // negative: left-aligned
  bool zeroPad;
  int radix;  // 2 to 16

  // Zero padding goes after a minus sign ("-007"); blank padding before the whole text.
  int Format(WCHAR* buffer, int count) const;
};

// Wide builder. A plain record set up by its user: {buffer, capacity, 0, false}.
struct TextBuilder {
  WCHAR* buffer;
  int capacity;
  int length;
  bool overflow;

  int Append(const WCHAR* text);  // a text piece; null or empty appends nothing
  int AppendInt(int value);
  int AppendUInt(DWORD value);
  int AppendInt64(LONGLONG value);
  int AppendFixed(FixedDouble value);
  int AppendPadded(PaddedInt value);
};

// Narrow twin of TextBuilder.
struct TextBuilderA {
  char* buffer;
  int capacity;
  int length;
  bool overflow;

  int Append(const char* text);
  int AppendInt(int value);
  int AppendUInt(DWORD value);
  int AppendFixed(FixedDouble value);
  int AppendDouble(double value);  // 6 decimals, width 0
};

int IntegerToText(WCHAR* buffer, int count, int value, int radix);
int IntegerToTextA(char* buffer, int count, int value, int radix);
int UInt64ToDigits(WCHAR* buffer, int count, ULONGLONG value, int minDigits, WCHAR pad);
int FormatUInt64Padded(char* buffer, int count, ULONGLONG value, int minDigits, char pad);
LONGLONG RoundHalfAwayFromZero(double value);
// "neas" for more than 17 decimals, a negative decimal count or width, decimals + width + 1 >= count
// or digits that do not fit; "nan"/"inf" for NaN, infinities and magnitudes of 2^63 and above; "0"
// for zero. Without decimals the integer part is truncated. A count below 5 gives the empty text, 0.
int FormatFixedDouble(WCHAR* buffer, int count, double value, int decimals, int width);
int FormatFixedDoubleA(char* buffer, int count, double value, int decimals, int width);
// A real as request packets write it: six decimals after a point, whatever the locale, and "0" for
// zero (FormatFixedDoubleA with 6 decimals and width 0).
std::string FixedSixDecimals(double value);
int ParseHexByte(char high, char low);
int ParseHexByteW(WCHAR high, WCHAR low);

// Growable byte buffer, zeroed by its users; growStep is the size of the first block. Reserve fails
// (false) on an allocation failure and on a size past the int32 range; either failure frees the data
// and leaves an empty buffer. Not thread-safe; whoever holds it calls Free.
struct ByteBuffer {
  char* data;
  int capacity;
  int length;
  int growStep;

  bool Reserve(int n);
  int AppendChar(char byte);
  void Free();
};

// The ConcatText family: the suffix spells the argument kinds after buffer and capacity
// (s text, i int32, u uint32, h uint16, c uint8, l int64, d double, f FixedDouble, p PaddedInt;
// a digit repeats the kind before it). Each returns the length of the pieces that fitted whole.
using CA = const char*;
using CW = const WCHAR*;
int ConcatTextA_s2(char* b, int cap, CA, CA);
int ConcatTextA_s3(char* b, int cap, CA, CA, CA);
int ConcatTextA_s4(char* b, int cap, CA, CA, CA, CA);
int ConcatTextA_s6(char* b, int cap, CA, CA, CA, CA, CA, CA);
int ConcatTextA_s8(char* b, int cap, CA, CA, CA, CA, CA, CA, CA, CA);
int ConcatTextA_s10(char* b, int cap, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA);
int ConcatTextA_s13(char* b, int cap, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA);
int ConcatTextA_s17(char* b, int cap, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA);
int ConcatTextA_s21(char* b, int cap, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA);
int ConcatTextA_s3l(char* b, int cap, CA, CA, CA, LONGLONG);
int ConcatTextA_s3hs2(char* b, int cap, CA, CA, CA, WORD, CA, CA);
int ConcatTextA_sis8(char* b, int cap, CA, int, CA, CA, CA, CA, CA, CA, CA, CA);
int ConcatTextA_s10is6(char* b, int cap, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA, int, CA, CA, CA, CA, CA, CA);
int ConcatTextA_s14is6(char* b, int cap, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA, int, CA, CA, CA, CA, CA, CA);
int ConcatTextA_s14is10(char* b, int cap, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA, int, CA, CA, CA, CA, CA, CA, CA, CA, CA, CA);
int ConcatTextA_susushsisc(char* b, int cap, CA, DWORD, CA, DWORD, CA, WORD, CA, int, CA, BYTE);
int ConcatTextA_s3isfsfsdsc(char* b, int cap, CA, CA, CA, int, CA, FixedDouble, CA, FixedDouble, CA, double, CA, BYTE);
int ConcatTextA_sfsfs3is(char* b, int cap, CA, FixedDouble, CA, FixedDouble, CA, CA, CA, int, CA);
int ConcatTextA_sfsfsis2(char* b, int cap, CA, FixedDouble, CA, FixedDouble, CA, int, CA, CA);
int ConcatTextA_s3isdsisds2(char* b, int cap, CA, CA, CA, int, CA, double, CA, int, CA, double, CA, CA);

int ConcatTextW_s2(WCHAR* b, int cap, CW, CW);
int ConcatTextW_s3(WCHAR* b, int cap, CW, CW, CW);
int ConcatTextW_s4(WCHAR* b, int cap, CW, CW, CW, CW);
int ConcatTextW_s6(WCHAR* b, int cap, CW, CW, CW, CW, CW, CW);
int ConcatTextW_s8(WCHAR* b, int cap, CW, CW, CW, CW, CW, CW, CW, CW);
int ConcatTextW_us2(WCHAR* b, int cap, DWORD, CW, CW);
int ConcatTextW_is2(WCHAR* b, int cap, int, CW, CW);
int ConcatTextW_fs(WCHAR* b, int cap, FixedDouble, CW);
int ConcatTextW_sis2(WCHAR* b, int cap, CW, int, CW, CW);
int ConcatTextW_sis3is2(WCHAR* b, int cap, CW, int, CW, CW, CW, int, CW, CW);
int ConcatTextW_sis3is3is2(WCHAR* b, int cap, CW, int, CW, CW, CW, int, CW, CW, CW, int, CW, CW);
int ConcatTextW_s4psisis(WCHAR* b, int cap, CW, CW, CW, CW, PaddedInt, CW, int, CW, int, CW);
int ConcatTextW_pspsps(WCHAR* b, int cap, PaddedInt, CW, PaddedInt, CW, PaddedInt, CW);
int ConcatTextW_s2pspsps(WCHAR* b, int cap, CW, CW, PaddedInt, CW, PaddedInt, CW, PaddedInt, CW);
int ConcatTextW_s2pspsps3pspsps(WCHAR* b, int cap, CW, CW, PaddedInt, CW, PaddedInt, CW, PaddedInt, CW, CW, CW,
                                PaddedInt, CW, PaddedInt, CW, PaddedInt, CW);
int ConcatTextW_LogLine(WCHAR* b, int cap, PaddedInt, CW, PaddedInt, CW, int, CW, PaddedInt, CW, PaddedInt, CW,
                        PaddedInt, CW, PaddedInt, CW, CW, CW, CW, CW, CW, CW, int, CW, CW, CW);
