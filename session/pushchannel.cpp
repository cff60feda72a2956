// The push channel's reader: header, de-chunking and line splitting.
#include "session/pushchannel.h"

#include <cstring>
#include <new>

#include "core/boundedtext.h"

namespace Push {

namespace {

constexpr char kHeaderEnd[] = "\r\n\r\n";
constexpr char kTransferEncoding[] = "Transfer-Encoding";
constexpr int kTransferEncodingLength = 17;

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

const char* FindBytes(const char* data, int length, const char* pattern, int patternLength) {
  for (int i = 0; i + patternLength <= length; ++i) {
    if (std::memcmp(data + i, pattern, static_cast<std::size_t>(patternLength)) == 0) return data + i;
  }
  return nullptr;
}

// Holds the busy flag for one pass and applies a reset asked for during it.
class BusyScope {
 public:
  BusyScope(bool& busy, bool& resetPending, PushChannelReader& reader)
      : busy_(busy), resetPending_(resetPending), reader_(reader), outer_(!busy) {
    busy_ = true;
  }
  ~BusyScope() {
    if (!outer_) return;
    busy_ = false;
    if (resetPending_) {
      resetPending_ = false;
      reader_.Reset();
    }
  }

 private:
  bool& busy_;
  bool& resetPending_;
  PushChannelReader& reader_;
  bool outer_;
};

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

ReadOutcome PushChannelReader::Process(ILineSink& sink) {
  // A pass from inside a handler (a nested message loop) leaves the new bytes to the next pass:
  // the outer pass still reads the raw buffer.
  if (busy_) return ReadOutcome::kOk;
  BusyScope scope(busy_, resetPending_, *this);
  if (!headerReceived_) {
    if (!TakeHeader()) {
      return raw_.length > kMaxHeaderBytes ? ReadOutcome::kFramingError : ReadOutcome::kOk;
    }
  }
  if (!chunked_) {
    ProcessPackets(raw_, sink);
    return ReadOutcome::kOk;
  }
  // Lines completed before an end or a framing fault in the same read are still handed on.
  int consumed = 0;
  const ReadOutcome outcome = Dechunk(&consumed);
  if (!SplitUnits(sink)) return outcome;  // reset: the rest is dropped
  if (consumed > 0) raw_.ShiftLeft(consumed, kBufferShrinkSize);
  return outcome;
}

bool PushChannelReader::CompleteOpenLine(const Unit& unit, ILineSink& sink, int* lineEnd) {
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
    *lineEnd = -1;
    return true;
  }
  *lineEnd = unit.start + end;
  if (!lines_.Append(data, end)) {
    lines_.Free();
    return true;
  }
  ProcessPackets(lines_, sink);
  return !resetPending_ && raw_.data != nullptr;
}

bool PushChannelReader::SplitUnits(ILineSink& sink) {
  int lineStart = 0;  // the open line's start in the raw buffer, when it is not in the line buffer
  int dataEnd = 0;    // the end of the data handled so far
  for (const Unit& unit : units_) {
    int from = unit.start;  // where the search for a CR LF begins
    if (lines_.length > 0) {
      int lineEnd = -1;
      if (!CompleteOpenLine(unit, sink, &lineEnd)) return false;
      if (lineEnd < 0) {
        dataEnd = lineStart = unit.start + unit.size;
        continue;
      }
      from = lineStart = lineEnd;
    } else if (lineStart < dataEnd) {
      // The open line ends where the last unit's data ended: move it up to this unit's data, over
      // the framing between them, so the line continues in place. Its last byte may be a CR.
      const int length = dataEnd - lineStart;
      const int gap = unit.start - dataEnd;
      std::memmove(raw_.data + lineStart + gap, raw_.data + lineStart, static_cast<std::size_t>(length));
      lineStart += gap;
      from = unit.start - 1;
    } else {
      lineStart = unit.start;
    }
    dataEnd = unit.start + unit.size;
    if (!SplitRange(from, dataEnd, &lineStart, sink)) return false;
  }
  if (lineStart < dataEnd && lines_.length == 0 &&
      !lines_.Append(raw_.data + lineStart, dataEnd - lineStart)) {
    lines_.Free();  // the open line is lost
  }
  return true;
}

bool PushChannelReader::SplitRange(int from, int end, int* lineStart, ILineSink& sink) {
  char* data = raw_.data;
  int pos = from;
  const int last = end - 1;  // a CR needs its LF inside the range
  while (pos < last) {
    char* cr = static_cast<char*>(std::memchr(data + pos, '\r', static_cast<std::size_t>(last - pos)));
    if (cr == nullptr) break;
    pos = static_cast<int>(cr - data);
    if (data[pos + 1] != '\n') {
      ++pos;
      continue;
    }
    data[pos] = 0;
    data[pos + 1] = 0;
    sink.OnLine(data + *lineStart);
    if (resetPending_ || raw_.data == nullptr) return false;
    data = raw_.data;  // a read during the handler may have moved the buffer
    pos += 2;
    *lineStart = pos;
  }
  return true;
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

ReadOutcome PushChannelReader::Dechunk(int* consumed) {
  units_.clear();
  int pos = 0;
  ReadOutcome outcome = ReadOutcome::kOk;
  const char* data = raw_.data;
  const int length = raw_.length;
  while (length - pos >= kMinUnitBytes) {
    if (data[pos] != '\r' || data[pos + 1] != '\n') {
      outcome = ReadOutcome::kFramingError;
      break;
    }
    const int sizeStart = pos + 2;
    const void* cr = std::memchr(data + sizeStart, '\r', static_cast<std::size_t>(length - sizeStart));
    if (cr == nullptr) {
      if (length - sizeStart > kMaxSizeLineBytes) outcome = ReadOutcome::kFramingError;
      break;  // the size line is split: wait for the rest
    }
    const int sizeEnd = static_cast<int>(static_cast<const char*>(cr) - data);
    if (sizeEnd - sizeStart > kMaxSizeLineBytes) {
      outcome = ReadOutcome::kFramingError;
      break;
    }
    long long size = 0;
    int digits = 0;
    for (int i = sizeStart; i < sizeEnd && HexDigitValue(data[i]) >= 0; ++i, ++digits) {
      size = size * 16 + HexDigitValue(data[i]);
      if (size > kMaxChunkSize) break;
    }
    if (size > kMaxChunkSize) {
      outcome = ReadOutcome::kFramingError;
      break;
    }
    // A size line without leading hexadecimal digits reads as 0, as the base-16 conversion gives.
    if (digits == 0 || size == 0) {
      outcome = ReadOutcome::kEnd;
      break;
    }
    if (sizeEnd + 1 >= length) break;  // the LF of the size line has not arrived
    if (data[sizeEnd + 1] != '\n') {
      outcome = ReadOutcome::kFramingError;
      break;
    }
    const int dataStart = sizeEnd + 2;
    if (static_cast<long long>(dataStart) + size > length) break;  // the unit waits for more data
    try {
      units_.push_back(Unit{dataStart, static_cast<int>(size)});
    } catch (const std::bad_alloc&) {
      break;  // out of memory: this unit waits in the raw buffer for the next pass
    }
    pos = dataStart + static_cast<int>(size);
  }
  *consumed = pos;
  return outcome;
}

void PushChannelReader::ProcessPackets(RecvBuf& buffer, ILineSink& sink) {
  if (buffer.length < 2) return;
  BusyScope scope(busy_, resetPending_, *this);
  char* data = buffer.data;
  const int length = buffer.length;
  int lineStart = 0;
  int consumed = 0;
  int i = 0;
  while (i + 1 < length) {
    char* cr = static_cast<char*>(std::memchr(data + i, '\r', static_cast<std::size_t>(length - 1 - i)));
    if (cr == nullptr) break;
    i = static_cast<int>(cr - data);
    if (data[i + 1] != '\n') {
      ++i;
      continue;
    }
    data[i] = 0;
    data[i + 1] = 0;
    sink.OnLine(data + lineStart);
    i += 2;
    lineStart = i;
    consumed = lineStart;
    if (resetPending_) return;  // the channel was closed by a handler: the rest is dropped
  }
  if (consumed > 0) buffer.ShiftLeft(consumed, kBufferShrinkSize);
}

}  // namespace Push
