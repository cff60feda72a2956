/*
 * Decodes gzip text built by the test helpers into a RecvBuf and checks both the text and the
 * state of the buffer. Input that is not gzip comes through unchanged, and damaged gzip still
 * succeeds with what was decoded before the damage; a null buffer and output past the limit fail.
 * The test frees the buffer, and the output limit is a global setting that has to be put back.
 */
#include "net/gzip.h"

#include <gtest/gtest.h>

#include <string>

#include "support/gzipdata.h"

namespace {

using testgzip::Member;
using testgzip::MemberOptions;

struct GzipCase {
  const char* name;
  std::string source;
  std::string expected;
};

// Numbered lines of 30 to 34 characters; 20000 of them come to 668890 characters.
std::string Repeated(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "line " + std::to_string(i) + " of a longer text body\r\n";
  return s;
}

std::vector<GzipCase> Cases() {
  const std::string big = Repeated(20000);  // many output steps, several input refills
  MemberOptions allFlags;
  allFlags.flags = testgzip::kFlagExtra | testgzip::kFlagName | testgzip::kFlagComment | testgzip::kFlagHeaderCrc;
  MemberOptions badCrc;
  badCrc.crcDelta = 1;
  MemberOptions badLength;
  badLength.lengthDelta = 7;
  const std::string hello = Member("hello");
  // Cutting 6 bytes off "hello" damages just the 8-byte trailer, so the text is whole, while 7
  // bytes do not even fill the 10-byte fixed header. Literals with zero bytes inside carry an
  // explicit length, or the string would end at the first zero.
  return {
      {"single member", hello, "hello"},
      {"two members", Member("hello ") + Member("world"), "hello world"},
      {"not gzip", "plain text labelled gzip", "plain text labelled gzip"},
      {"one plain byte", "x", "x"},
      {"gzip id byte only", "\x1f", "\x1f"},
      {"empty", "", ""},
      {"all header flags", Member("flags", allFlags), "flags"},
      {"bad crc stops before next member", Member("first", badCrc) + Member("second"), "first"},
      {"wrong length field ignored", Member("length", badLength), "length"},
      {"trailing plain bytes kept", hello + "tail", "hellotail"},
      {"truncated keeps decoded prefix", hello.substr(0, hello.size() - 6), "hello"},
      {"truncated header", hello.substr(0, 7), ""},
      {"bad method", std::string("\x1f\x8b\x07\x00", 4) + hello.substr(4), ""},
      {"reserved flag", std::string("\x1f\x8b\x08\x20", 4) + hello.substr(4), ""},
      {"corrupt deflate data", std::string("\x1f\x8b\x08\x00\0\0\0\0\0\x03\xff\xff\xff\xff", 14), ""},
      {"large body", Member(big), big},
  };
}

TEST(Gzip, DecodesTable) {
  for (const GzipCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    RecvBuf buffer{};
    ASSERT_TRUE(GunzipToRecvBuf(&buffer, c.source.data(), static_cast<int>(c.source.size())));
    // Holds for empty output too: there is still a buffer with a terminating zero.
    ASSERT_NE(buffer.data, nullptr);
    EXPECT_EQ(std::string(buffer.data, buffer.length), c.expected);
    EXPECT_EQ(buffer.data[buffer.length], 0);
    EXPECT_GT(buffer.capacity, buffer.length);
    EXPECT_EQ(buffer.growthCount, 0);
    buffer.Free();
  }
}

TEST(Gzip, DecodesInPlaceOfItsOwnBuffer) {
  const std::string member = Member("in place");
  RecvBuf buffer{};
  ASSERT_TRUE(buffer.Append(member.data(), static_cast<int>(member.size())));
  // Source and destination are the same memory, so the input has to stay readable until decoding
  // is done.
  ASSERT_TRUE(GunzipToRecvBuf(&buffer, buffer.data, buffer.length));
  EXPECT_EQ(std::string(buffer.data, buffer.length), "in place");
  buffer.Free();
}

TEST(Gzip, NullBufferFails) {
  const std::string member = Member("x");
  EXPECT_FALSE(GunzipToRecvBuf(nullptr, member.data(), static_cast<int>(member.size())));
}

TEST(Gzip, OutputPastTheLimitFailsAndLeavesTheBuffer) {
  const std::string content(100000, 'a');
  const std::string member = Member(content);
  RecvBuf buffer{};
  ASSERT_TRUE(buffer.Append("old", 3));
  // The limit is 99999 for 100000 characters, one too few, and the old content must survive the
  // failure.
  SetGzipOutputLimit(content.size() - 1);
  EXPECT_FALSE(GunzipToRecvBuf(&buffer, member.data(), static_cast<int>(member.size())));
  EXPECT_STREQ(buffer.data, "old");
  SetGzipOutputLimit(content.size());  // exactly at the limit is fine
  EXPECT_TRUE(GunzipToRecvBuf(&buffer, member.data(), static_cast<int>(member.size())));
  EXPECT_EQ(buffer.length, static_cast<int>(content.size()));
  SetGzipOutputLimit(kDefaultGzipOutputLimit);
  buffer.Free();
}

}  // namespace
