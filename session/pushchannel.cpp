// The push channel's reader: header, de-chunking and line splitting.
#include "session/pushchannel.h"

#include <array>
#include <cstring>
#include <new>

#include "core/boundedtext.h"

namespace Push {

namespace {

constexpr char kHeaderEnd[] = "\r\n\r\n";
constexpr char kTransferEncoding[] = "Transfer-Encoding";
constexpr int kTransferEncodingLength = 17;

// Digits of a size read without looking for the CR first; 15 hexadecimal digits cannot overflow.
constexpr int kQuickSizeDigits = 15;

constexpr auto kHexDigitValues = [] {
  std::array<signed char, 256> values{};
  for (int c = 0; c < 256; ++c) {
    values[c] = c >= '0' && c <= '9'   ? static_cast<signed char>(c - '0')
                : c >= 'a' && c <= 'f' ? static_cast<signed char>(c - 'a' + 10)
                : c >= 'A' && c <= 'F' ? static_cast<signed char>(c - 'A' + 10)
                                       : static_cast<signed char>(-1);
  }
  return values;
}();

int HexDigitValue(char c) { return kHexDigitValues[static_cast<unsigned char>(c)]; }

const char* FindBytes(const char* data, int length, const char* pattern, int patternLength) {
  for (int i = 0; i + patternLength <= length; ++i) {
    if (std::memcmp(data + i, pattern, static_cast<std::size_t>(patternLength)) == 0) return data + i;
  }
  return nullptr;
}

}  // namespace

const WCHAR* OutcomeLogText(ReadOutcome outcome) {
  switch (outcome) {
    case ReadOutcome::kEnd:
      return u"Received end of chunked transfer. Closed online connection.";
    case ReadOutcome::kFramingError:
      return u"Chunked transfer encoding error. Length expected.";
    default:
      return nullptr;
  }
}

void PushChannelReader::Reset() {
  if (busy_) {
    resetPending_ = true;
    return;
  }
  raw_.Free();
  lines_.Free();
  headerReceived_ = false;
  chunked_ = false;
}

void PushChannelReader::FreeAll() {
  busy_ = false;
  resetPending_ = false;
  Reset();
}

int PushChannelReader::TakeOpenLineEnd(const Unit& unit) {
  const char* data = raw_.data + unit.start;
  const int size = unit.size;
  int end = -1;
  if (lines_.data[lines_.length - 1] == '\r' && data[0] == '\n') {
    end = 1;
  } else {
    for (int i = 0; i + 1 < size; ++i) {
      const char* cr = static_cast<const char*>(std::memchr(data + i, '\r', static_cast<std::size_t>(size - 1 - i)));
      if (cr == nullptr) break;
      i = static_cast<int>(cr - data);
      if (data[i + 1] == '\n') {
        end = i + 2;
        break;
      }
    }
  }
  if (end < 0) {
    if (!lines_.Append(data, size)) lines_.Free();  // the open line is lost
    return -1;
  }
  if (!lines_.Append(data, end)) lines_.Free();
  return unit.start + end;
}

void PushChannelReader::KeepOpenLine(int start, int end) {
  if (start < end && lines_.length == 0 && !lines_.Append(raw_.data + start, end - start)) {
    lines_.Free();  // the open line is lost
  }
}

PushChannelReader::Start PushChannelReader::StartPass() {
  if (!headerReceived_ && !TakeHeader()) {
    return raw_.length > kMaxHeaderBytes ? Start::kFramingError : Start::kWait;
  }
  return chunked_ ? Start::kChunked : Start::kPlain;
}

// Consumes the response header once it is complete; the status line is not examined.
bool PushChannelReader::TakeHeader() {
  if (raw_.data == nullptr) return false;
  const char* end = FindBytes(raw_.data, raw_.length, kHeaderEnd, 4);
  if (end == nullptr) return false;
  headerReceived_ = true;
  const int headerLength = static_cast<int>(end - raw_.data);
  const char saved = raw_.data[headerLength];
  raw_.data[headerLength] = 0;
  if (const char* name = StrIFind(raw_.data, kTransferEncoding)) {
    const char* value = name + kTransferEncodingLength;
    const char* lineEnd = std::strstr(value, "\r\n");
    const int valueLength = lineEnd != nullptr ? static_cast<int>(lineEnd - value) : static_cast<int>(std::strlen(value));
    char text[128];
    StrCopyN(text, sizeof text, value, valueLength < 127 ? valueLength : 127);
    chunked_ = StrIFind(text, "chunked") != nullptr;
  }
  raw_.data[headerLength] = saved;
  // Chunked: keep the second CR LF of the header end, it starts the first unit.
  const int drop = chunked_ ? headerLength + 2 : headerLength + 4;
  if (drop >= raw_.length) {
    raw_.ShiftLeft(raw_.length, kHeaderShrinkSize);
  } else {
    raw_.ShiftLeft(drop, kHeaderShrinkSize);
  }
  return true;
}

PushChannelReader::Framing PushChannelReader::ReadFraming(int pos, int length, Unit* unit) const {
  if (length - pos < kMinUnitBytes) return Framing::kWait;
  const char* data = raw_.data;
  if (data[pos] != '\r' || data[pos + 1] != '\n') return Framing::kFramingError;
  const int sizeStart = pos + 2;
  // The usual size line: a few digits straight followed by its CR, read in one go.
  long long size = 0;
  int digits = 0;
  for (int value = 0; digits < kQuickSizeDigits && sizeStart + digits < length &&
                      (value = HexDigitValue(data[sizeStart + digits])) >= 0;
       ++digits) {
    size = size * 16 + value;
  }
  int sizeEnd = sizeStart + digits;
  if (sizeEnd >= length || data[sizeEnd] != '\r') {
    // An extension, a long or a split size line: find its CR first.
    const void* cr = std::memchr(data + sizeStart, '\r', static_cast<std::size_t>(length - sizeStart));
    if (cr == nullptr) {
      // The size line is split: wait for the rest.
      return length - sizeStart > kMaxSizeLineBytes ? Framing::kFramingError : Framing::kWait;
    }
    sizeEnd = static_cast<int>(static_cast<const char*>(cr) - data);
    if (sizeEnd - sizeStart > kMaxSizeLineBytes) return Framing::kFramingError;
    size = 0;
    digits = 0;
    for (int i = sizeStart; i < sizeEnd && HexDigitValue(data[i]) >= 0; ++i, ++digits) {
      size = size * 16 + HexDigitValue(data[i]);
      if (size > kMaxChunkSize) break;
    }
  }
  if (size > kMaxChunkSize) return Framing::kFramingError;
  // A size line without leading hexadecimal digits reads as 0, as the base-16 conversion gives.
  if (digits == 0 || size == 0) return Framing::kEnd;
  if (sizeEnd + 1 >= length) return Framing::kWait;  // the LF of the size line has not arrived
  if (data[sizeEnd + 1] != '\n') return Framing::kFramingError;
  const int dataStart = sizeEnd + 2;
  if (static_cast<long long>(dataStart) + size > length) return Framing::kWait;  // the unit is partly here
  *unit = Unit{dataStart, static_cast<int>(size)};
  return Framing::kUnit;
}

ReadOutcome PushChannelReader::OutcomeFrom(int pos, int length) const {
  if (raw_.data == nullptr || raw_.length < length) return ReadOutcome::kOk;
  Unit unit{};
  for (;;) {
    switch (ReadFraming(pos, length, &unit)) {
      case Framing::kUnit:
        pos = unit.start + unit.size;
        break;
      case Framing::kWait:
        return ReadOutcome::kOk;
      case Framing::kEnd:
        return ReadOutcome::kEnd;
      case Framing::kFramingError:
        return ReadOutcome::kFramingError;
    }
  }
}

void PushChannelReader::ConsumeUnits(int pos) {
  // Each unit is moved at most once: the partly received one is at the front until it completes.
  if (pos > 0) raw_.ShiftLeft(pos, kBufferShrinkSize);
}

}  // namespace Push
