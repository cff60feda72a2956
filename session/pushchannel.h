// The push channel's reader: the bytes read from the push socket go into the raw buffer; Process
// strips the response header once, checks the chunk framing and hands every complete CR
// LF-terminated line to the sink, split in place in the raw buffer (only a line that spans two
// chunks is copied, into the line buffer). Pure byte handling, no socket: the session's
// tick feeds it, and the benchmark and the fuzz target drive it directly.
//
// Framing rules (a unit is CR LF, the size in hexadecimal, CR LF, that many data bytes):
//  - fewer than kMinUnitBytes unconsumed bytes are never interpreted;
//  - a unit that does not start with CR LF, a size above kMaxChunkSize, or more than
//    kMaxSizeLineBytes without a CR is a framing error;
//  - a split size line or a partly received unit waits for more data;
//  - a size of 0 (or a size line that does not start with a hexadecimal digit) ends the transfer;
//    anything after the digits up to the CR (a chunk extension) is skipped.
// A framing error and the end both ask the caller to close the channel; the lines completed
// before them in the same read are handed on first.
//
// Re-entrance: the sink may call Reset (a handler closing the session); the reader then stops
// after that line and drops the rest. A Process called from the sink does nothing (the bytes wait
// for the next pass). UI thread only.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/win/wintypes.h"
#include "net/recvbuf.h"
#include "session/linescan.h"

namespace Push {

inline constexpr int kMinUnitBytes = 5;
inline constexpr int kMaxSizeLineBytes = 64;
inline constexpr long long kMaxChunkSize = 64LL * 1024 * 1024;
inline constexpr int kMaxHeaderBytes = 64 * 1024;
inline constexpr int kHeaderShrinkSize = 16000;
inline constexpr int kBufferShrinkSize = 65536;

// Receives each complete line, CR LF removed and zero-terminated; the text is writable and
// valid for the call only. Process takes any type with such an OnLine (called directly, so a
// final sink's line handling is inlined into the split); this interface is for callers that
// choose their sink at run time.
class ILineSink {
 public:
  virtual ~ILineSink() = default;
  virtual void OnLine(char* line) = 0;
};

enum class ReadOutcome {
  kOk,            // everything complete was handed on; the rest waits for more data
  kEnd,           // a zero-size chunk: the transfer ended
  kFramingError,  // the bytes are not chunk framing (or the header never ends)
};

// The log text for an outcome that closes the channel; null for kOk.
const WCHAR* OutcomeLogText(ReadOutcome outcome);

class PushChannelReader {
 public:
  PushChannelReader() = default;
  PushChannelReader(const PushChannelReader&) = delete;
  PushChannelReader& operator=(const PushChannelReader&) = delete;
  ~PushChannelReader() { FreeAll(); }

  // The bytes read and not yet handled; readers only append here.
  RecvBuf& Raw() { return raw_; }
  const RecvBuf& Raw() const { return raw_; }
  const RecvBuf& Lines() const { return lines_; }
  bool HeaderReceived() const { return headerReceived_; }
  bool Chunked() const { return chunked_; }

  // Handles what the raw buffer holds. On kEnd or kFramingError the buffers are left as they
  // were at the fault; the caller closes the channel and resets.
  template <typename Sink>
  ReadOutcome Process(Sink& sink);

  // Frees the raw buffer and clears the header flags (a new connection attempt). Safe from the
  // sink: then takes effect when the current line returns.
  void Reset();
  // Frees both buffers and clears the flags.
  void FreeAll();

  // Hands the complete lines of a buffer to the sink and drops them; a trailing partial line
  // stays. A buffer of fewer than 2 bytes does nothing.
  template <typename Sink>
  void ProcessPackets(RecvBuf& buffer, Sink& sink);

 private:
  // The data of one complete chunk in the raw buffer.
  struct Unit {
    int start;
    int size;
  };

  // Holds the busy flag for one pass and applies a reset asked for during it.
  class BusyScope {
   public:
    explicit BusyScope(PushChannelReader& reader) : reader_(reader), outer_(!reader.busy_) { reader_.busy_ = true; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    ~BusyScope() {
      if (!outer_) return;
      reader_.busy_ = false;
      if (reader_.resetPending_) {
        reader_.resetPending_ = false;
        reader_.Reset();
      }
    }

   private:
    PushChannelReader& reader_;
    bool outer_;
  };

  enum class Start { kWait, kFramingError, kPlain, kChunked };

  // Takes the header when it is complete and says how the body is read.
  Start StartPass();
  bool TakeHeader();
  // What the framing at a raw buffer offset holds: a complete unit (its data in *unit), or why
  // the pass stops there.
  enum class Framing { kUnit, kWait, kEnd, kFramingError };
  Framing ReadFraming(int pos, int length, Unit* unit) const;
  // The outcome of the framing from pos on, without handing anything on (after a reset, so the
  // caller still learns of an end or a fault in the bytes the pass was given).
  ReadOutcome OutcomeFrom(int pos, int length) const;
  // Reads each unit's framing right after the last unit's lines were handed on, while those bytes
  // are fresh, and hands on the lines of every complete unit the pass was given.
  template <typename Sink>
  ReadOutcome SplitChunks(Sink& sink);
  // Drops the units read, up to pos; a partly received unit after them moves to the front of the
  // raw buffer, so the buffer holds no more than the bytes still to be handled.
  void ConsumeUnits(int pos);
  // Hands on the lines of one complete unit, split in place in the raw buffer: a line that
  // spans units is moved up to this unit's data, over the framing between them; only the line
  // the last pass left open (in the line buffer) is completed there. *lineStart is the open
  // line's start in the raw buffer, *dataEnd the end of the data handled so far. False once the
  // sink reset the reader.
  template <typename Sink>
  bool SplitUnit(const Unit& unit, int* lineStart, int* dataEnd, Sink& sink);
  // Completes the line buffer's open line from the start of a unit: the raw buffer offset after
  // its CR LF (the line buffer then ends with it), or -1 when the whole unit went into the line
  // buffer.
  int TakeOpenLineEnd(const Unit& unit);
  // Keeps raw_[start, end) as the open line when the line buffer holds none.
  void KeepOpenLine(int start, int end);
  // Hands on every CR LF-terminated line of raw_[*lineStart, end), searching for the CR from
  // from; *lineStart follows the lines handed on. False once the sink reset the reader.
  template <typename Sink>
  bool SplitRange(int from, int end, int* lineStart, Sink& sink);
#if defined(PUSH_WIDE_SCAN)
  // SplitRange built for the 32-byte compares.
  template <typename Sink>
  [[gnu::target("avx2")]] bool SplitRangeWide(int from, int end, int* lineStart, Sink& sink);
#endif
  // SplitRange from block on, where fewer than kScanBlock bytes are left before last.
  template <typename Sink>
  [[gnu::always_inline]] inline bool SplitRest(int block, int last, int* lineStart, Sink& sink);
  // The CRs at raw_[block + i] for the set bits i of crs, in order: each one followed by its LF
  // ends the line at *lineStart, which is handed on. False once the sink reset the reader.
  template <typename Sink>
  [[gnu::always_inline]] inline bool EndLines(int block, std::uint64_t crs, int* lineStart, Sink& sink);
  bool Stopped() const { return resetPending_ || raw_.data == nullptr; }

  RecvBuf raw_{};
  RecvBuf lines_{};  // the start of a line that the chunks read so far left open
  bool headerReceived_ = false;
  bool chunked_ = false;
  bool busy_ = false;
  bool resetPending_ = false;
};

template <typename Sink>
ReadOutcome PushChannelReader::Process(Sink& sink) {
  // A pass from inside a handler (a nested message loop) leaves the new bytes to the next pass:
  // the outer pass still reads the raw buffer.
  if (busy_) return ReadOutcome::kOk;
  BusyScope scope(*this);
  switch (StartPass()) {
    case Start::kWait:
      return ReadOutcome::kOk;
    case Start::kFramingError:
      return ReadOutcome::kFramingError;
    case Start::kPlain:
      ProcessPackets(raw_, sink);
      return ReadOutcome::kOk;
    case Start::kChunked:
      break;
  }
  // Lines completed before an end or a framing fault in the same read are still handed on.
  return SplitChunks(sink);
}

template <typename Sink>
ReadOutcome PushChannelReader::SplitChunks(Sink& sink) {
  // Bytes a handler's read appends during the pass wait for the next pass.
  const int length = raw_.length;
  int pos = 0;
  int lineStart = 0;  // the open line's start, when it is not in the line buffer
  int dataEnd = 0;    // the end of the data handled so far
  Unit unit{};
  for (;;) {
    const Framing framing = ReadFraming(pos, length, &unit);
    if (framing != Framing::kUnit) {
      KeepOpenLine(lineStart, dataEnd);
      ConsumeUnits(pos);
      return framing == Framing::kEnd           ? ReadOutcome::kEnd
             : framing == Framing::kFramingError ? ReadOutcome::kFramingError
                                                 : ReadOutcome::kOk;
    }
    pos = unit.start + unit.size;
    if (!SplitUnit(unit, &lineStart, &dataEnd, sink)) return OutcomeFrom(pos, length);  // reset: the rest is dropped
  }
}

template <typename Sink>
bool PushChannelReader::SplitUnit(const Unit& unit, int* lineStart, int* dataEnd, Sink& sink) {
  int from = unit.start;  // where the search for a CR LF begins
  if (lines_.length > 0) {
    const int lineEnd = TakeOpenLineEnd(unit);
    if (lineEnd < 0) {
      *dataEnd = *lineStart = unit.start + unit.size;
      return true;
    }
    ProcessPackets(lines_, sink);
    if (Stopped()) return false;
    from = *lineStart = lineEnd;
  } else if (*lineStart < *dataEnd) {
    // The open line ends where the last unit's data ended: move it up to this unit's data, over
    // the framing between them, so the line continues in place. Its last byte may be a CR.
    const int gap = unit.start - *dataEnd;
    std::memmove(raw_.data + *lineStart + gap, raw_.data + *lineStart, static_cast<std::size_t>(*dataEnd - *lineStart));
    *lineStart += gap;
    from = unit.start - 1;
  } else {
    *lineStart = unit.start;
  }
  *dataEnd = unit.start + unit.size;
  return SplitRange(from, *dataEnd, lineStart, sink);
}

template <typename Sink>
bool PushChannelReader::SplitRange(int from, int end, int* lineStart, Sink& sink) {
#if defined(PUSH_WIDE_SCAN)
  if (WideScan()) return SplitRangeWide(from, end, lineStart, sink);
#endif
  const int last = end - 1;  // a CR needs its LF inside the range
  int block = from;
  for (; last - block >= kScanBlock; block += kScanBlock) {
    const std::uint64_t crs = CarriageReturns(raw_.data + block);
    if (crs != 0 && !EndLines(block, crs, lineStart, sink)) return false;
  }
  return SplitRest(block, last, lineStart, sink);
}

#if defined(PUSH_WIDE_SCAN)
template <typename Sink>
[[gnu::target("avx2")]] bool PushChannelReader::SplitRangeWide(int from, int end, int* lineStart, Sink& sink) {
  const int last = end - 1;
  int block = from;
  for (; last - block >= kScanBlock; block += kScanBlock) {
    const std::uint64_t crs = CarriageReturnsWide(raw_.data + block);
    if (crs != 0 && !EndLines(block, crs, lineStart, sink)) return false;
  }
  return SplitRest(block, last, lineStart, sink);
}
#endif

template <typename Sink>
bool PushChannelReader::SplitRest(int block, int last, int* lineStart, Sink& sink) {
  if (block >= last) return true;
  if (last < kScanBlock) return EndLines(block, CarriageReturnsIn(raw_.data + block, last - block), lineStart, sink);
  // The block that ends where the range ends, less the CRs before block (handled already, or
  // before the range).
  const int start = last - kScanBlock;
  const int skip = block - start;
  return EndLines(start, CarriageReturns(raw_.data + start) >> skip << skip, lineStart, sink);
}

template <typename Sink>
bool PushChannelReader::EndLines(int block, std::uint64_t crs, int* lineStart, Sink& sink) {
  for (; crs != 0; crs &= crs - 1) {
    char* data = raw_.data;  // a read during a handler may have moved the buffer
    const int cr = block + std::countr_zero(crs);
    if (data[cr + 1] != '\n') continue;
    data[cr] = 0;
    data[cr + 1] = 0;
    sink.OnLine(data + *lineStart);
    if (Stopped()) return false;
    *lineStart = cr + 2;
  }
  return true;
}

template <typename Sink>
void PushChannelReader::ProcessPackets(RecvBuf& buffer, Sink& sink) {
  if (buffer.length < 2) return;
  BusyScope scope(*this);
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
