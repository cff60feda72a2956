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

#include <vector>

#include "platform/win/wintypes.h"
#include "net/recvbuf.h"

namespace Push {

inline constexpr int kMinUnitBytes = 5;
inline constexpr int kMaxSizeLineBytes = 64;
inline constexpr long long kMaxChunkSize = 64LL * 1024 * 1024;
inline constexpr int kMaxHeaderBytes = 64 * 1024;
inline constexpr int kHeaderShrinkSize = 16000;
inline constexpr int kBufferShrinkSize = 65536;

// Receives each complete line, CR LF removed and zero-terminated; the text is writable and
// valid for the call only.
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

  RecvBuf& Raw() { return raw_; }
  const RecvBuf& Raw() const { return raw_; }
  const RecvBuf& Lines() const { return lines_; }
  bool HeaderReceived() const { return headerReceived_; }
  bool Chunked() const { return chunked_; }

  // Handles what the raw buffer holds. On kEnd or kFramingError the buffers are left as they
  // were at the fault; the caller closes the channel and resets.
  ReadOutcome Process(ILineSink& sink);

  // Frees the raw buffer and clears the header flags (a new connection attempt). Safe from the
  // sink: then takes effect when the current line returns.
  void Reset();
  // Frees both buffers and clears the flags.
  void FreeAll();

  // Hands the complete lines of a buffer to the sink and drops them; a trailing partial line
  // stays. A buffer of fewer than 2 bytes does nothing.
  void ProcessPackets(RecvBuf& buffer, ILineSink& sink);

 private:
  // The data of one complete chunk in the raw buffer.
  struct Unit {
    int start;
    int size;
  };

  bool TakeHeader();
  // Checks the framing of the complete units in the raw buffer and notes where their data lies;
  // *consumed is the length of the units read.
  ReadOutcome Dechunk(int* consumed);
  // Hands on the lines of the complete units, split in place in the raw buffer: a line that
  // spans units is moved up to the next unit's data, over the framing between them; only the line
  // the last pass left open (in the line buffer) is completed there, and the line this pass leaves
  // open goes there. False once the sink reset the reader.
  bool SplitUnits(ILineSink& sink);
  // Completes the line buffer's open line from the start of a unit; *lineEnd is the raw buffer
  // offset after its CR LF, or -1 when the whole unit went into the line buffer.
  bool CompleteOpenLine(const Unit& unit, ILineSink& sink, int* lineEnd);
  // Hands on every CR LF-terminated line of raw_[*lineStart, end), searching for the CR from
  // from; *lineStart follows the lines handed on.
  bool SplitRange(int from, int end, int* lineStart, ILineSink& sink);

  RecvBuf raw_{};
  RecvBuf lines_{};  // the start of a line that the chunks read so far left open
  std::vector<Unit> units_;  // reused by each pass
  bool headerReceived_ = false;
  bool chunked_ = false;
  bool busy_ = false;
  bool resetPending_ = false;
};

}  // namespace Push
