// The push channel's reader: the response header, the chunk framing and the line split, fed in
// arbitrary pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <random>

#include <string>
#include <vector>

#include "session/pushchannel.h"

namespace {

using Push::ReadOutcome;
using Lines = std::vector<std::string>;

class LineRecorder : public Push::ILineSink {
 public:
  void OnLine(char* line) override {
    lines.emplace_back(line);
    if (onLine) onLine();
  }
  Lines lines;
  std::function<void()> onLine;
};

class PushReaderTest : public ::testing::Test {
 protected:
  ReadOutcome Feed(const std::string& bytes) {
    reader_.Raw().Append(bytes.data(), static_cast<int>(bytes.size()));
    return reader_.Process(sink_);
  }
  Push::PushChannelReader reader_;
  LineRecorder sink_;
};

constexpr const char* kChunkedHeader = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";

TEST_F(PushReaderTest, ASplitHeaderDispatchesNothingUntilItIsComplete) {
  EXPECT_EQ(Feed("HTTP/1.1 200 OK\r\nTransfer-Enc"), ReadOutcome::kOk);
  EXPECT_FALSE(reader_.HeaderReceived());
  EXPECT_EQ(Feed("oding: Chunked\r\n\r"), ReadOutcome::kOk);
  EXPECT_FALSE(reader_.HeaderReceived());
  EXPECT_EQ(Feed("\n9\r\nONLN,OK\r\n"), ReadOutcome::kOk);
  EXPECT_TRUE(reader_.HeaderReceived());
  EXPECT_TRUE(reader_.Chunked());
  EXPECT_EQ(sink_.lines, Lines{"ONLN,OK"});
}

TEST_F(PushReaderTest, APlainBodyIsSplitStraightFromTheRawBuffer) {
  EXPECT_EQ(Feed("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nONLN,OK\r\nPLOG,1\r\nPLO"), ReadOutcome::kOk);
  EXPECT_FALSE(reader_.Chunked());
  EXPECT_EQ(sink_.lines, (Lines{"ONLN,OK", "PLOG,1"}));
  EXPECT_EQ(Feed("G,2\r\n"), ReadOutcome::kOk);
  EXPECT_EQ(sink_.lines.back(), "PLOG,2");
}

// One chunk as a server sends it: the size in hexadecimal, CR LF, the data, CR LF.
std::string Chunk(const std::string& data, const char* extension = "") {
  char size[32];
  std::snprintf(size, sizeof size, "%zx", data.size());
  return size + std::string(extension) + "\r\n" + data + "\r\n";
}

// The stream a server sends for body: the header, then the body in chunks of first to
// first + spread - 1 bytes as random draws them.
std::string ChunkedAtRandom(const std::string& body, std::mt19937& random, std::size_t first, std::size_t spread) {
  std::string stream = kChunkedHeader;
  for (std::size_t pos = 0; pos < body.size();) {
    const std::size_t n = std::min<std::size_t>(body.size() - pos, first + random() % spread);
    stream += Chunk(body.substr(pos, n));
    pos += n;
  }
  return stream;
}

// Hands stream to the reader in reads of first to first + spread - 1 bytes, as a socket delivers
// it, each read handled at once; afterRead sees the reader after every read.
template <typename AfterRead>
void ReadAtRandom(Push::PushChannelReader& reader, LineRecorder& sink, const std::string& stream, std::mt19937& random,
                  std::size_t first, std::size_t spread, AfterRead afterRead) {
  for (std::size_t pos = 0; pos < stream.size();) {
    const std::size_t n = std::min<std::size_t>(stream.size() - pos, first + random() % spread);
    reader.Raw().Append(stream.data() + pos, static_cast<int>(n));
    ASSERT_EQ(reader.Process(sink), ReadOutcome::kOk) << pos;
    pos += n;
    afterRead(pos);
    if (::testing::Test::HasFatalFailure()) return;
  }
}
void ReadAtRandom(Push::PushChannelReader& reader, LineRecorder& sink, const std::string& stream, std::mt19937& random,
                  std::size_t first, std::size_t spread) {
  ReadAtRandom(reader, sink, stream, random, first, spread, [](std::size_t) {});
}

// The de-chunking table: a stream, cut into pieces, and what comes out.
TEST_F(PushReaderTest, DechunkingTable) {
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    Lines lines;
    ReadOutcome last;
  };
  const std::string h = kChunkedHeader;
  const std::string two = Chunk("PLOG,1\r\nPLOG,2\r\n");
  const Case cases[] = {
      {"one chunk, two lines", {h + two}, {"PLOG,1", "PLOG,2"}, ReadOutcome::kOk},
      {"chunk data over three reads", {h + two.substr(0, 6), two.substr(6, 7), two.substr(13)},
       {"PLOG,1", "PLOG,2"}, ReadOutcome::kOk},
      {"a line over two chunks", {h + Chunk("PLO") + Chunk("G,1\r\n")}, {"PLOG,1"}, ReadOutcome::kOk},
      {"size line split", {h + "1", "0\r\n0123456789ABCD\r\n\r\n"}, {"0123456789ABCD"}, ReadOutcome::kOk},
      {"CR LF split from its size", {h + "8\r", "\nPLOG,1\r\n\r\n"}, {"PLOG,1"}, ReadOutcome::kOk},
      {"chunk extension skipped", {h + Chunk("PLOG,1\r\n", ";name=v")}, {"PLOG,1"}, ReadOutcome::kOk},
      {"upper and lower hex", {h + "B\r\nPLOG,1234\r\n\r\nb\r\nPLOG,5678\r\n\r\n"},
       {"PLOG,1234", "PLOG,5678"}, ReadOutcome::kOk},
      {"two CR LF give an empty line", {h + Chunk("SONL\r\n\r\nX\r\n")}, {"SONL", "", "X"}, ReadOutcome::kOk},
      {"zero chunk ends", {h + Chunk("PLOG,1\r\n") + "0\r\n\r\n"}, {"PLOG,1"}, ReadOutcome::kEnd},
      {"no digits reads as zero", {h + "zz\r\nPLOG"}, {}, ReadOutcome::kEnd},
      {"no CR LF before the size", {h + "8\r\nPLOG,1\r\nXX8\r\nPLOG,2\r\n"}, {"PLOG,1"},
       ReadOutcome::kFramingError},
      {"size past the bound", {h + "FFFFFFFFFF\r\n"}, {}, ReadOutcome::kFramingError},
      {"size line past 64 bytes", {h + std::string(70, '1')}, {}, ReadOutcome::kFramingError},
      {"a short size line waits", {h + std::string(60, '1')}, {}, ReadOutcome::kOk},
      {"fewer than five bytes wait", {h + "8\r"}, {}, ReadOutcome::kOk},
  };
  for (const Case& c : cases) {
    Push::PushChannelReader reader;
    LineRecorder sink;
    ReadOutcome outcome = ReadOutcome::kOk;
    for (const std::string& piece : c.pieces) {
      reader.Raw().Append(piece.data(), static_cast<int>(piece.size()));
      outcome = reader.Process(sink);
    }
    EXPECT_EQ(sink.lines, c.lines) << c.name;
    EXPECT_EQ(outcome, c.last) << c.name;
  }
}

TEST_F(PushReaderTest, EveryCutOfAStreamGivesTheSameLines) {
  const std::string stream = std::string(kChunkedHeader) + Chunk("ONLN,OK\r\n") + Chunk("PLOG,1,2,3\r\nPLOG,4\r\n") +
                             Chunk("C60") + Chunk("5\r\n");
  for (std::size_t cut = 1; cut < stream.size(); ++cut) {
    Push::PushChannelReader reader;
    LineRecorder sink;
    for (const std::string& piece : {stream.substr(0, cut), stream.substr(cut)}) {
      reader.Raw().Append(piece.data(), static_cast<int>(piece.size()));
      ASSERT_EQ(reader.Process(sink), ReadOutcome::kOk) << cut;
    }
    EXPECT_EQ(sink.lines, (Lines{"ONLN,OK", "PLOG,1,2,3", "PLOG,4", "C605"})) << cut;
  }
}

// Bodies with empty lines, lone CRs and LFs and CR LF pairs, framed in chunks of random sizes
// (a chunk boundary anywhere, also between a CR and its LF) and read in random pieces: the lines
// are those of the body split at every CR LF, in order, with the open rest kept for later. Short
// chunks, and long ones whose lines and runs of CRs cross the split's 64-byte blocks anywhere.
TEST_F(PushReaderTest, RandomChunksAndReadsGiveTheLinesOfTheBody) {
  const std::string run(150, 'r');
  struct Case {
    std::vector<std::string> pieces;
    int maxPieces;
    std::size_t maxChunk;
    std::size_t maxRead;
  };
  const Case cases[] = {
      {{"PLOG,1,2", "\r\n", "\r", "\n", "C605", "", "x", "\r\n\r\n", "DISC,V1,a b"}, 40, 12, 20},
      {{run, run.substr(0, 61), "\r\n", "\r", "\n", "\r\r\n", "\r\r\r", "y", "\r\n\r\n"}, 120, 900, 4000},
  };
  for (const Case& c : cases) {
    std::mt19937 random(17);
    for (int round = 0; round < 300; ++round) {
      std::string body;
      for (int i = 0, n = static_cast<int>(random() % c.maxPieces); i < n; ++i) body += c.pieces[random() % c.pieces.size()];
      Lines expected;
      std::size_t start = 0;
      for (std::size_t at = body.find("\r\n"); at != std::string::npos; at = body.find("\r\n", start)) {
        expected.push_back(body.substr(start, at - start));
        start = at + 2;
      }
      const std::string stream = ChunkedAtRandom(body, random, 1, c.maxChunk);
      Push::PushChannelReader reader;
      LineRecorder sink;
      SCOPED_TRACE(round);
      ASSERT_NO_FATAL_FAILURE(ReadAtRandom(reader, sink, stream, random, 1, c.maxRead));
      EXPECT_EQ(sink.lines, expected) << round;
      EXPECT_EQ(std::string(reader.Lines().data != nullptr ? reader.Lines().data : "", reader.Lines().length),
                body.substr(start))
          << round;
    }
  }
}

// The CRs of a block as bits, in every form the split may run, against the bytes themselves.
TEST(LineScanTest, BlockBitsAreTheCarriageReturnsOfTheBlock) {
  std::mt19937 random(31);
  const char bytes[] = {'\r', '\n', 'a', 0, '\r', static_cast<char>(0x8d)};
  for (int round = 0; round < 2000; ++round) {
    char block[Push::kScanBlock];
    const int density = 1 + static_cast<int>(random() % 8);
    for (char& b : block) b = random() % density == 0 ? bytes[random() % std::size(bytes)] : 'x';
    std::uint64_t expected = 0;
    for (int i = 0; i < Push::kScanBlock; ++i) expected |= static_cast<std::uint64_t>(block[i] == '\r') << i;
    EXPECT_EQ(Push::CarriageReturns(block), expected) << round;
#if defined(PUSH_WIDE_SCAN)
    if (Push::WideScan()) {
      EXPECT_EQ(Push::CarriageReturnsWide(block), expected) << round;
    }
#endif
    const int n = 1 + static_cast<int>(random() % (Push::kScanBlock - 1));
    EXPECT_EQ(Push::CarriageReturnsIn(block, n), expected & ((std::uint64_t{1} << n) - 1)) << round;
  }
}

// Long lines in chunks of up to 8 KB, read in pieces of up to 64 KB as a busy socket delivers
// them: the partly received chunk a read leaves waits at the front of the raw buffer for the
// rest. Every line comes out whole, once.
TEST_F(PushReaderTest, SocketSizedReadsOfLargeChunksGiveTheLinesOfTheBody) {
  std::mt19937 random(23);
  std::string body;
  Lines expected;
  for (int i = 0; i < 3000; ++i) {
    expected.push_back("PLOG," + std::to_string(i) + "," + std::string(random() % 400, 'a' + static_cast<char>(i % 26)));
    body += expected.back() + "\r\n";
  }
  const std::string stream = ChunkedAtRandom(body, random, 200, 8000);
  Push::PushChannelReader reader;
  LineRecorder sink;
  ASSERT_NO_FATAL_FAILURE(ReadAtRandom(reader, sink, stream, random, 1, 65536));
  EXPECT_EQ(sink.lines, expected);
  EXPECT_EQ(reader.Lines().length, 0);
}

// A busy channel read in pieces larger than the room behind the buffer's data (several socket
// reads in one tick): after every pass the raw buffer holds only the bytes still to be handled,
// the partly received chunk and its framing, however long the stream runs.
TEST_F(PushReaderTest, LargeReadsLeaveOnlyThePartlyReceivedChunkInTheRawBuffer) {
  std::mt19937 random(29);
  constexpr std::size_t kMaxChunk = 8200;
  std::string body;
  for (int i = 0; i < 12000; ++i) body += "PLOG," + std::to_string(i) + "," + std::string(random() % 300, 'x') + "\r\n";
  const std::string stream = ChunkedAtRandom(body, random, 200, kMaxChunk - 200);
  Push::PushChannelReader reader;
  LineRecorder sink;
  ASSERT_NO_FATAL_FAILURE(ReadAtRandom(reader, sink, stream, random, 100000, 100000, [&](std::size_t pos) {
    ASSERT_LE(reader.Raw().length, static_cast<int>(kMaxChunk + 16)) << pos;
  }));
  EXPECT_EQ(sink.lines.size(), 12000u);
  EXPECT_EQ(sink.lines.back(), "PLOG,11999," + std::string(sink.lines.back().size() - 11, 'x'));
}

// A reset from a handler drops the rest of the read, but an end chunk in that read still says
// the transfer ended.
TEST_F(PushReaderTest, AResetFromAHandlerStillReportsTheEndOfTheRead) {
  sink_.onLine = [&] { reader_.Reset(); };
  EXPECT_EQ(Feed(std::string(kChunkedHeader) + Chunk("ONLN,NOK\r\n") + Chunk("PLOG,1\r\n") + "0\r\n\r\n"),
            ReadOutcome::kEnd);
  EXPECT_EQ(sink_.lines, Lines{"ONLN,NOK"});
  EXPECT_FALSE(reader_.HeaderReceived());
}

// A pass started from inside a handler leaves its bytes to the next pass, which hands them on
// after the rest of the first.
TEST_F(PushReaderTest, APassFromInsideAHandlerWaitsForTheNextPass) {
  bool nested = false;
  sink_.onLine = [&] {
    if (nested) return;
    nested = true;
    EXPECT_EQ(Feed(Chunk("PLOG,3\r\n")), ReadOutcome::kOk);
  };
  Feed(std::string(kChunkedHeader) + Chunk("PLOG,1\r\nPLOG,2\r\n"));
  EXPECT_EQ(sink_.lines, (Lines{"PLOG,1", "PLOG,2"}));
  EXPECT_EQ(Feed(""), ReadOutcome::kOk);
  EXPECT_EQ(sink_.lines, (Lines{"PLOG,1", "PLOG,2", "PLOG,3"}));
}

TEST_F(PushReaderTest, ConsumedBytesLeaveTheBuffersAndEmptyBuffersShrink) {
  Feed(std::string(kChunkedHeader) + "8\r\nPLOG,1\r\n");
  EXPECT_EQ(reader_.Raw().length, 0);
  EXPECT_EQ(reader_.Lines().length, 0);
  Feed("\r\n4\r\nPART");
  EXPECT_EQ(reader_.Raw().length, 0);  // the unit is complete; its trailing CR LF starts the next
  EXPECT_EQ(std::string(reader_.Lines().data, reader_.Lines().length), "PART");
}

TEST_F(PushReaderTest, AResetFromAHandlerDropsTheRestOfTheBurst) {
  sink_.onLine = [&] {
    if (sink_.lines.back() == "ONLN,NOK") reader_.Reset();
  };
  Feed(std::string(kChunkedHeader) + Chunk("ONLN,NOK\r\nPLOG,1\r\nX\r\n"));
  EXPECT_EQ(sink_.lines, Lines{"ONLN,NOK"});
  EXPECT_FALSE(reader_.HeaderReceived());
  EXPECT_EQ(reader_.Raw().length, 0);
}

TEST_F(PushReaderTest, AHeaderThatNeverEndsIsAFramingError) {
  EXPECT_EQ(Feed(std::string(Push::kMaxHeaderBytes + 1, 'x')), ReadOutcome::kFramingError);
}

TEST(PushOutcomeTest, LogTexts) {
  EXPECT_EQ(std::u16string(Push::OutcomeLogText(ReadOutcome::kEnd)),
            u"Received end of chunked transfer. Closed online connection.");
  EXPECT_EQ(std::u16string(Push::OutcomeLogText(ReadOutcome::kFramingError)),
            u"Chunked transfer encoding error. Length expected.");
  EXPECT_EQ(Push::OutcomeLogText(ReadOutcome::kOk), nullptr);
}

}  // namespace
