#include "core/textbuilder.h"

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <type_traits>

#include "core/boundedtext.h"

namespace {

// Every number is formatted into a temporary of this size before it is appended.
constexpr int kNumberTemp = 128;
// Ten to the power 17 is the largest exact power of ten in a double below 2^63.
constexpr int kMaxFixedDecimals = 17;
constexpr int kMinFixedCount = 5;  // room for "neas" and its terminator
constexpr int kMinPaddedCount = 12;
constexpr double kTwoTo63 = 9223372036854775808.0;

// ByteBuffer growth limits.
constexpr int kMinReserve = 4000;
constexpr int kMaxDoublingGrowth = 1000000;

static_assert(std::size(kPowersOfTen) == kMaxFixedDecimals + 1);

int Copy(char* dest, int capacity, const char* source) { return StrCopy(dest, capacity, source); }
int Copy(WCHAR* dest, int capacity, const WCHAR* source) { return WcsCopy(dest, capacity, source); }
int CopyN(char* dest, int capacity, const char* source, int n) { return StrCopyN(dest, capacity, source, n); }
int CopyN(WCHAR* dest, int capacity, const WCHAR* source, int n) { return WcsCopyN(dest, capacity, source, n); }

template <typename Unit>
void TerminateIfRoom(Unit* buffer, int count) {
  if (buffer != nullptr && count >= 1) buffer[0] = 0;
}

template <typename Unit>
int WriteAscii(Unit* out, const char* text) {
  int n = 0;
  for (; text[n] != 0; ++n) out[n] = static_cast<Unit>(text[n]);
  out[n] = 0;
  return n;
}

bool IsValidRadix(int radix) { return radix >= 2 && radix <= 16; }

// Digits of magnitude in radix, most significant first, terminated; out holds at least 65 units.
template <typename Unit>
int UnsignedDigits(Unit* out, ULONGLONG magnitude, int radix, bool negative = false) {
  static constexpr char kDigits[] = "0123456789abcdef";
  Unit reversed[64];
  int n = 0;
  if (radix == 10) {  // the common radix, divided by a constant
    do {
      reversed[n++] = static_cast<Unit>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
  } else {
    do {
      reversed[n++] = static_cast<Unit>(kDigits[magnitude % static_cast<ULONGLONG>(radix)]);
      magnitude /= static_cast<ULONGLONG>(radix);
    } while (magnitude != 0);
  }
  int pos = 0;
  if (negative) out[pos++] = static_cast<Unit>('-');
  while (n > 0) out[pos++] = reversed[--n];
  out[pos] = 0;
  return pos;
}

template <typename Unit>
int SignedDigits(Unit* out, LONGLONG value, int radix) {
  // The magnitude in unsigned arithmetic, so the most negative value has its exact digits.
  ULONGLONG magnitude = value < 0 ? 0 - static_cast<ULONGLONG>(value) : static_cast<ULONGLONG>(value);
  return UnsignedDigits(out, magnitude, radix, value < 0);
}

template <typename Unit>
int IntegerText(Unit* buffer, int count, LONGLONG value, int radix) {
  if (!IsValidRadix(radix)) {
    TerminateIfRoom(buffer, count);
    return -1;
  }
  Unit digits[kNumberTemp];
  int n = SignedDigits(digits, value, radix);
  return CopyN(buffer, count, digits, n);
}

template <typename Unit>
int PaddedDigits(Unit* buffer, int count, ULONGLONG value, int minDigits, Unit pad) {
  if (buffer == nullptr || count < 2) {
    TerminateIfRoom(buffer, count);
    return -1;
  }
  Unit digits[kNumberTemp];
  int n = UnsignedDigits(digits, value, 10);
  LONGLONG padCount = minDigits > n ? LONGLONG{minDigits} - n : 0;
  if (padCount + n + 1 > count) {
    buffer[0] = 0;
    return -1;
  }
  int pos = 0;
  for (; pos < padCount; ++pos) buffer[pos] = pad;
  for (int i = 0; i <= n; ++i) buffer[pos + i] = digits[i];
  return pos + n;
}

template <typename Unit>
int Neas(Unit* buffer) {
  return WriteAscii(buffer, "neas");
}

template <typename Unit>
int FixedText(Unit* buffer, int count, double value, int decimals, int width) {
  if (buffer == nullptr || count < kMinFixedCount) {
    TerminateIfRoom(buffer, count);
    return 0;
  }
  if (decimals < 0 || width < 0 || decimals > kMaxFixedDecimals || LONGLONG{decimals} + width + 1 >= count) {
    return Neas(buffer);
  }
  if (std::isnan(value)) return WriteAscii(buffer, "nan");
  if (std::isinf(value)) return WriteAscii(buffer, "inf");
  if (value == 0.0) return WriteAscii(buffer, "0");
  if (value <= -kTwoTo63 || value >= kTwoTo63) return WriteAscii(buffer, "nan");

  int pos = 0;
  if (value < 0) {
    buffer[pos++] = static_cast<Unit>('-');
    value = -value;
  }
  auto integer = static_cast<ULONGLONG>(value);
  ULONGLONG fraction = 0;
  if (decimals > 0) {
    const ULONGLONG scale = kPowersOfTen[decimals];
    fraction = static_cast<ULONGLONG>(
        RoundHalfAwayFromZero(static_cast<double>(scale) * (value - static_cast<double>(integer))));
    if (fraction >= scale) {
      fraction = 0;
      ++integer;
    }
  }
  int n = PaddedDigits(buffer + pos, count - pos, integer, width, static_cast<Unit>(' '));
  if (n < 0) return Neas(buffer);
  pos += n;
  if (decimals > 0) {
    if (count - pos < 2) return Neas(buffer);
    buffer[pos++] = static_cast<Unit>('.');
    n = PaddedDigits(buffer + pos, count - pos, fraction, decimals, static_cast<Unit>('0'));
    if (n < 0) return Neas(buffer);
    pos += n;
  }
  return pos;
}

// A cut copy reports count - 1, the length that did fit.
template <typename Unit>
int CopyDigits(Unit* buffer, int count, const Unit* digits) {
  int n = Copy(buffer, count, digits);
  return n < 0 ? count - 1 : n;
}

template <typename Unit>
int PaddedText(Unit* buffer, int count, const PaddedInt& p) {
  if (buffer == nullptr || count < kMinPaddedCount) {
    TerminateIfRoom(buffer, count);
    return -1;
  }
  if (p.width == 0) return IntegerText(buffer, count, p.value, p.radix);
  if (!IsValidRadix(p.radix)) {
    buffer[0] = 0;
    return -1;
  }
  Unit digits[kNumberTemp];
  const int n = SignedDigits(digits, p.value, p.radix);
  const LONGLONG wanted = std::llabs(LONGLONG{p.width});
  const int target = wanted < count ? static_cast<int>(wanted) : count - 1;
  if (n >= target) return CopyDigits(buffer, count, digits);

  const Unit blank = static_cast<Unit>(' ');
  if (p.width < 0) {
    int pos = Copy(buffer, count, digits);
    while (pos < target) buffer[pos++] = blank;
    buffer[target] = 0;
    return target;
  }
  // Right-aligned. Zeros go after the sign ("-007"); blanks before the whole text ("  -7").
  const bool zeros = p.zeroPad;
  const Unit* rest = digits;
  int pos = 0;
  if (zeros && digits[0] == static_cast<Unit>('-')) {
    buffer[pos++] = *rest++;
  }
  const int padEnd = target - (n - static_cast<int>(rest - digits));
  while (pos < padEnd) buffer[pos++] = zeros ? static_cast<Unit>('0') : blank;
  while (*rest != 0) buffer[pos++] = *rest++;
  buffer[pos] = 0;
  return target;
}

// The append rule shared by the builders: a null or empty text appends nothing (0); a builder in
// overflow appends nothing (-1); a text that does not fit is copied as far as it goes and sets
// overflow (-1), leaving length at the pieces that fitted whole.
template <typename Builder, typename Unit>
int AppendText(Builder& b, const Unit* text) {
  if (text == nullptr || text[0] == 0) return 0;
  if (b.overflow) return -1;
  if (b.buffer == nullptr || b.length < 0 || b.length >= b.capacity) {
    b.overflow = true;
    return -1;
  }
  int n = Copy(b.buffer + b.length, b.capacity - b.length, text);
  if (n < 0) {
    b.overflow = true;
    return -1;
  }
  b.length += n;
  return n;
}

// Number texts, each into a kNumberTemp temporary.
template <typename Unit>
void FormatValue(Unit* out, int value) {
  SignedDigits(out, value, 10);
}
template <typename Unit>
void FormatValue(Unit* out, DWORD value) {
  UnsignedDigits(out, value, 10);
}
template <typename Unit>
void FormatValue(Unit* out, LONGLONG value) {
  SignedDigits(out, value, 10);
}
template <typename Unit>
void FormatValue(Unit* out, double value) {
  FixedText(out, kNumberTemp, value, 6, 0);
}
template <typename Unit>
void FormatValue(Unit* out, FixedDouble value) {
  FixedText(out, kNumberTemp, value.value, value.decimals, value.width);
}
template <typename Unit>
void FormatValue(Unit* out, PaddedInt value) {
  PaddedText(out, kNumberTemp, value);
}

template <typename Builder, typename Value>
int AppendValue(Builder& b, Value value) {
  using Unit = std::remove_pointer_t<decltype(b.buffer)>;
  if (b.overflow) return -1;
  Unit text[kNumberTemp];
  FormatValue(text, value);
  return AppendText(b, static_cast<const Unit*>(text));
}

// One argument of a concatenation: a text piece or a number.
template <typename Builder, typename Unit>
void Put(Builder& b, const Unit* text) {
  AppendText(b, text);
}
template <typename Builder, typename Value>
void Put(Builder& b, Value value) {
  AppendValue(b, value);
}

template <typename Unit>
using BuilderFor = std::conditional_t<std::is_same_v<Unit, char>, TextBuilderA, TextBuilder>;

// The one body behind every member of the ConcatText family.
template <typename Unit, typename... Args>
int Concat(Unit* buffer, int capacity, Args... args) {
  if (buffer == nullptr || capacity < 1) return 0;
  buffer[0] = 0;
  BuilderFor<Unit> b{buffer, capacity, 0, false};
  (Put(b, args), ...);
  return b.length;
}

int HexValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

}  // namespace

int TextBuilder::Append(const WCHAR* text) { return AppendText(*this, text); }
int TextBuilder::AppendInt(int value) { return AppendValue(*this, value); }
int TextBuilder::AppendUInt(DWORD value) { return AppendValue(*this, value); }
int TextBuilder::AppendInt64(LONGLONG value) { return AppendValue(*this, value); }
int TextBuilder::AppendFixed(FixedDouble value) { return AppendValue(*this, value); }
int TextBuilder::AppendPadded(PaddedInt value) { return AppendValue(*this, value); }

int TextBuilderA::Append(const char* text) { return AppendText(*this, text); }
int TextBuilderA::AppendInt(int value) { return AppendValue(*this, value); }
int TextBuilderA::AppendUInt(DWORD value) { return AppendValue(*this, value); }
int TextBuilderA::AppendFixed(FixedDouble value) { return AppendValue(*this, value); }
int TextBuilderA::AppendDouble(double value) { return AppendValue(*this, value); }

int PaddedInt::Format(WCHAR* buffer, int count) const { return PaddedText(buffer, count, *this); }

int IntegerToText(WCHAR* buffer, int count, int value, int radix) { return IntegerText(buffer, count, value, radix); }
int IntegerToTextA(char* buffer, int count, int value, int radix) { return IntegerText(buffer, count, value, radix); }

int UInt64ToDigits(WCHAR* buffer, int count, ULONGLONG value, int minDigits, WCHAR pad) {
  return PaddedDigits(buffer, count, value, minDigits, pad);
}
int FormatUInt64Padded(char* buffer, int count, ULONGLONG value, int minDigits, char pad) {
  return PaddedDigits(buffer, count, value, minDigits, pad);
}

LONGLONG RoundHalfAwayFromZero(double value) {
  if (std::isnan(value)) return 0;
  if (value >= kTwoTo63) return std::numeric_limits<LONGLONG>::max();
  if (value <= -kTwoTo63) return std::numeric_limits<LONGLONG>::min();
  return std::llround(value);
}

int FormatFixedDouble(WCHAR* buffer, int count, double value, int decimals, int width) {
  return FixedText(buffer, count, value, decimals, width);
}
int FormatFixedDoubleA(char* buffer, int count, double value, int decimals, int width) {
  return FixedText(buffer, count, value, decimals, width);
}

std::string FixedSixDecimals(double value) {
  char text[64];
  return std::string(text, static_cast<std::size_t>(FormatFixedDoubleA(text, sizeof text, value, 6, 0)));
}

int ParseHexByte(char high, char low) {
  return 16 * HexValue(static_cast<unsigned char>(high)) + HexValue(static_cast<unsigned char>(low));
}
int ParseHexByteW(WCHAR high, WCHAR low) { return 16 * HexValue(high) + HexValue(low); }

bool ByteBuffer::Reserve(int n) {
  const LONGLONG want = n > kMinReserve ? n : kMinReserve;
  LONGLONG grow;
  if (data == nullptr) {
    grow = want < growStep ? growStep : want + want / 2;
  } else {
    const LONGLONG needed = want + 1 + length - capacity;
    if (needed <= 0) return true;
    grow = capacity / 2 < kMaxDoublingGrowth ? capacity / 2 : kMaxDoublingGrowth;
    if (grow < needed) grow = needed + needed / 2;
  }
  const LONGLONG current = data == nullptr ? 0 : capacity;
  // The size must stay an int32; fall back to just enough when the headroom would not.
  constexpr LONGLONG kMaxSize = std::numeric_limits<int>::max();
  if (current + grow > kMaxSize) grow = kMaxSize - current;
  const LONGLONG enough = want + 1 + (data == nullptr ? 0 : LONGLONG{length}) - current;
  void* grown = grow >= enough ? std::realloc(data, static_cast<size_t>(current + grow)) : nullptr;
  if (grown == nullptr) {
    Free();
    return false;
  }
  data = static_cast<char*>(grown);
  capacity = static_cast<int>(current + grow);
  return true;
}

int ByteBuffer::AppendChar(char byte) {
  if (data == nullptr || capacity - length < 2) {
    if (!Reserve(2)) return -1;
  }
  data[length] = byte;
  data[length + 1] = 0;
  ++length;
  return 1;
}

void ByteBuffer::Free() {
  std::free(data);
  data = nullptr;
  capacity = 0;
  length = 0;
}

int ConcatTextA_s2(char* b, int cap, CA s1, CA s2) { return Concat(b, cap, s1, s2); }
int ConcatTextA_s3(char* b, int cap, CA s1, CA s2, CA s3) { return Concat(b, cap, s1, s2, s3); }
int ConcatTextA_s4(char* b, int cap, CA s1, CA s2, CA s3, CA s4) { return Concat(b, cap, s1, s2, s3, s4); }
int ConcatTextA_s6(char* b, int cap, CA s1, CA s2, CA s3, CA s4, CA s5, CA s6) {
  return Concat(b, cap, s1, s2, s3, s4, s5, s6);
}
int ConcatTextA_s8(char* b, int cap, CA s1, CA s2, CA s3, CA s4, CA s5, CA s6, CA s7, CA s8) {
  return Concat(b, cap, s1, s2, s3, s4, s5, s6, s7, s8);
}
int ConcatTextA_s10(char* b, int cap, CA s1, CA s2, CA s3, CA s4, CA s5, CA s6, CA s7, CA s8, CA s9, CA s10) {
  return Concat(b, cap, s1, s2, s3, s4, s5, s6, s7, s8, s9, s10);
}
int ConcatTextA_s13(char* b, int cap, CA s1, CA s2, CA s3, CA s4, CA s5, CA s6, CA s7, CA s8, CA s9, CA s10,
                    CA s11, CA s12, CA s13) {
  return Concat(b, cap, s1, s2, s3, s4, s5, s6, s7, s8, s9, s10, s11, s12, s13);
}
int ConcatTextA_s17(char* b, int cap, CA s1, CA s2, CA s3, CA s4, CA s5, CA s6, CA s7, CA s8, CA s9, CA s10,
                    CA s11, CA s12, CA s13, CA s14, CA s15, CA s16, CA s17) {
  return Concat(b, cap, s1, s2, s3, s4, s5, s6, s7, s8, s9, s10, s11, s12, s13, s14, s15, s16, s17);
}
int ConcatTextA_s21(char* b, int cap, CA s1, CA s2, CA s3, CA s4, CA s5, CA s6, CA s7, CA s8, CA s9, CA s10,
                    CA s11, CA s12, CA s13, CA s14, CA s15, CA s16, CA s17, CA s18, CA s19, CA s20, CA s21) {
  return Concat(b, cap, s1, s2, s3, s4, s5, s6, s7, s8, s9, s10, s11, s12, s13, s14, s15, s16, s17, s18, s19, s20,
                s21);
}
int ConcatTextA_s3l(char* b, int cap, CA s1, CA s2, CA s3, LONGLONG l1) { return Concat(b, cap, s1, s2, s3, l1); }
int ConcatTextA_s3hs2(char* b, int cap, CA s1, CA s2, CA s3, WORD h1, CA s4, CA s5) {
  return Concat(b, cap, s1, s2, s3, h1, s4, s5);
}
int ConcatTextA_sis8(char* b, int cap, CA s1, int i1, CA s2, CA s3, CA s4, CA s5, CA s6, CA s7, CA s8, CA s9) {
  return Concat(b, cap, s1, i1, s2, s3, s4, s5, s6, s7, s8, s9);
}
int ConcatTextA_s10is6(char* b, int cap, CA s1, CA s2, CA s3, CA s4, CA s5, CA s6, CA s7, CA s8, CA s9, CA s10,
                       int i1, CA s11, CA s12, CA s13, CA s14, CA s15, CA s16) {
  return Concat(b, cap, s1, s2, s3, s4, s5, s6, s7, s8, s9, s10, i1, s11, s12, s13, s14, s15, s16);
}
int ConcatTextA_s14is6(char* b, int cap, CA s1, CA s2, CA s3, CA s4, CA s5, CA s6, CA s7, CA s8, CA s9, CA s10,
                       CA s11, CA s12, CA s13, CA s14, int i1, CA s15, CA s16, CA s17, CA s18, CA s19, CA s20) {
  return Concat(b, cap, s1, s2, s3, s4, s5, s6, s7, s8, s9, s10, s11, s12, s13, s14, i1, s15, s16, s17, s18, s19,
                s20);
}
int ConcatTextA_s14is10(char* b, int cap, CA s1, CA s2, CA s3, CA s4, CA s5, CA s6, CA s7, CA s8, CA s9, CA s10,
                        CA s11, CA s12, CA s13, CA s14, int i1, CA s15, CA s16, CA s17, CA s18, CA s19, CA s20,
                        CA s21, CA s22, CA s23, CA s24) {
  return Concat(b, cap, s1, s2, s3, s4, s5, s6, s7, s8, s9, s10, s11, s12, s13, s14, i1, s15, s16, s17, s18, s19,
                s20, s21, s22, s23, s24);
}
int ConcatTextA_susushsisc(char* b, int cap, CA s1, DWORD u1, CA s2, DWORD u2, CA s3, WORD h1, CA s4, int i1,
                           CA s5, BYTE c1) {
  return Concat(b, cap, s1, u1, s2, u2, s3, h1, s4, i1, s5, c1);
}
int ConcatTextA_s3isfsfsdsc(char* b, int cap, CA s1, CA s2, CA s3, int i1, CA s4, FixedDouble f1, CA s5,
                            FixedDouble f2, CA s6, double d1, CA s7, BYTE c1) {
  return Concat(b, cap, s1, s2, s3, i1, s4, f1, s5, f2, s6, d1, s7, c1);
}
int ConcatTextA_sfsfs3is(char* b, int cap, CA s1, FixedDouble f1, CA s2, FixedDouble f2, CA s3, CA s4, CA s5,
                         int i1, CA s6) {
  return Concat(b, cap, s1, f1, s2, f2, s3, s4, s5, i1, s6);
}
int ConcatTextA_sfsfsis2(char* b, int cap, CA s1, FixedDouble f1, CA s2, FixedDouble f2, CA s3, int i1, CA s4,
                         CA s5) {
  return Concat(b, cap, s1, f1, s2, f2, s3, i1, s4, s5);
}
int ConcatTextA_s3isdsisds2(char* b, int cap, CA s1, CA s2, CA s3, int i1, CA s4, double d1, CA s5, int i2, CA s6,
                            double d2, CA s7, CA s8) {
  return Concat(b, cap, s1, s2, s3, i1, s4, d1, s5, i2, s6, d2, s7, s8);
}

int ConcatTextW_s2(WCHAR* b, int cap, CW s1, CW s2) { return Concat(b, cap, s1, s2); }
int ConcatTextW_s3(WCHAR* b, int cap, CW s1, CW s2, CW s3) { return Concat(b, cap, s1, s2, s3); }
int ConcatTextW_s4(WCHAR* b, int cap, CW s1, CW s2, CW s3, CW s4) { return Concat(b, cap, s1, s2, s3, s4); }
int ConcatTextW_s6(WCHAR* b, int cap, CW s1, CW s2, CW s3, CW s4, CW s5, CW s6) {
  return Concat(b, cap, s1, s2, s3, s4, s5, s6);
}
int ConcatTextW_s8(WCHAR* b, int cap, CW s1, CW s2, CW s3, CW s4, CW s5, CW s6, CW s7, CW s8) {
  return Concat(b, cap, s1, s2, s3, s4, s5, s6, s7, s8);
}
int ConcatTextW_us2(WCHAR* b, int cap, DWORD u1, CW s1, CW s2) { return Concat(b, cap, u1, s1, s2); }
int ConcatTextW_is2(WCHAR* b, int cap, int i1, CW s1, CW s2) { return Concat(b, cap, i1, s1, s2); }
int ConcatTextW_fs(WCHAR* b, int cap, FixedDouble f1, CW s1) { return Concat(b, cap, f1, s1); }
int ConcatTextW_sis2(WCHAR* b, int cap, CW s1, int i1, CW s2, CW s3) { return Concat(b, cap, s1, i1, s2, s3); }
int ConcatTextW_sis3is2(WCHAR* b, int cap, CW s1, int i1, CW s2, CW s3, CW s4, int i2, CW s5, CW s6) {
  return Concat(b, cap, s1, i1, s2, s3, s4, i2, s5, s6);
}
int ConcatTextW_sis3is3is2(WCHAR* b, int cap, CW s1, int i1, CW s2, CW s3, CW s4, int i2, CW s5, CW s6, CW s7,
                           int i3, CW s8, CW s9) {
  return Concat(b, cap, s1, i1, s2, s3, s4, i2, s5, s6, s7, i3, s8, s9);
}
int ConcatTextW_s4psisis(WCHAR* b, int cap, CW s1, CW s2, CW s3, CW s4, PaddedInt p1, CW s5, int i1, CW s6, int i2,
                         CW s7) {
  return Concat(b, cap, s1, s2, s3, s4, p1, s5, i1, s6, i2, s7);
}
int ConcatTextW_pspsps(WCHAR* b, int cap, PaddedInt p1, CW s1, PaddedInt p2, CW s2, PaddedInt p3, CW s3) {
  return Concat(b, cap, p1, s1, p2, s2, p3, s3);
}
int ConcatTextW_s2pspsps(WCHAR* b, int cap, CW s1, CW s2, PaddedInt p1, CW s3, PaddedInt p2, CW s4, PaddedInt p3,
                         CW s5) {
  return Concat(b, cap, s1, s2, p1, s3, p2, s4, p3, s5);
}
int ConcatTextW_s2pspsps3pspsps(WCHAR* b, int cap, CW s1, CW s2, PaddedInt p1, CW s3, PaddedInt p2, CW s4,
                                PaddedInt p3, CW s5, CW s6, CW s7, PaddedInt p4, CW s8, PaddedInt p5, CW s9,
                                PaddedInt p6, CW s10) {
  return Concat(b, cap, s1, s2, p1, s3, p2, s4, p3, s5, s6, s7, p4, s8, p5, s9, p6, s10);
}
int ConcatTextW_LogLine(WCHAR* b, int cap, PaddedInt p1, CW s1, PaddedInt p2, CW s2, int i1, CW s3, PaddedInt p3,
                        CW s4, PaddedInt p4, CW s5, PaddedInt p5, CW s6, PaddedInt p6, CW s7, CW s8, CW s9, CW s10,
                        CW s11, CW s12, CW s13, int i2, CW s14, CW s15, CW s16) {
  return Concat(b, cap, p1, s1, p2, s2, i1, s3, p3, s4, p4, s5, p5, s6, p6, s7, s8, s9, s10, s11, s12, s13, i2, s14,
                s15, s16);
}
