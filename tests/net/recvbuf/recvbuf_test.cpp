#include "net/recvbuf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct RecvBufFixture : ::testing::Test {
  RecvBuf buffer{};
  ~RecvBufFixture() override { buffer.Free(); }
};

TEST_F(RecvBufFixture, AppendKeepsTerminatorAndFollowsGrowthSteps) {
  ASSERT_TRUE(buffer.Append("abc", 3));
  EXPECT_EQ(buffer.length, 3);
  EXPECT_EQ(buffer.capacity, 3 + 5000 + 1);
  EXPECT_EQ(buffer.growthCount, 1);
  EXPECT_STREQ(buffer.data, "abc");

  ASSERT_TRUE(buffer.Append("de", 2));  // fits: no growth
  EXPECT_EQ(buffer.growthCount, 1);
  EXPECT_STREQ(buffer.data, "abcde");

  // Steps: 5000 while grown at most 4 times, 300000 up to 8, 3000000 after.
  int expectedSteps[] = {5000, 5000, 5000, 5000, 300000, 300000, 300000, 300000, 3000000};
  for (int step : expectedSteps) {
    const int before = buffer.length;
    const int add = buffer.capacity - buffer.length;  // one byte too many for the terminator
    const std::string block(add, 'x');
    ASSERT_TRUE(buffer.Append(block.data(), add));
    EXPECT_EQ(buffer.capacity, before + add + step + 1) << "growth " << buffer.growthCount;
    EXPECT_EQ(buffer.data[buffer.length], 0);
  }
}

TEST_F(RecvBufFixture, AppendArgumentRules) {
  EXPECT_TRUE(buffer.Append("x", 0));
  EXPECT_EQ(buffer.data, nullptr);
  EXPECT_FALSE(buffer.Append("x", -1));
}

// A read straight into the buffer: the room grows exactly as Append of the same count would
// grow it, and only what Commit takes becomes data, with its terminator.
TEST_F(RecvBufFixture, AppendSpaceGrowsAsAppendAndCommitTakesWhatWasWritten) {
  RecvBuf appended{};
  for (const int count : {3, 2, 5000, 40000, 1, 300000}) {
    const int capacity = buffer.capacity;
    char* room = buffer.AppendSpace(count);
    ASSERT_NE(room, nullptr) << count;
    EXPECT_EQ(buffer.data[buffer.length], 0) << "the data stays terminated while the room is open";
    std::memset(room, 'r', static_cast<std::size_t>(count));
    buffer.Commit(count / 2);
    const std::string written(static_cast<std::size_t>(count / 2), 'r');
    ASSERT_TRUE(appended.Append(written.data(), count / 2) || count / 2 == 0);
    if (buffer.capacity != capacity) {
      EXPECT_EQ(buffer.capacity, buffer.length - count / 2 + count + 1 + RecvBufGrowthStep(buffer.growthCount - 1))
          << count;
    }
    EXPECT_EQ(buffer.data[buffer.length], 0) << count;
    EXPECT_EQ(std::string(buffer.data, buffer.length), std::string(appended.data, appended.length)) << count;
  }
  appended.Free();

  const RecvBuf before = buffer;
  EXPECT_EQ(buffer.AppendSpace(0), nullptr);
  EXPECT_EQ(buffer.AppendSpace(-1), nullptr);
  buffer.Commit(-1);
  buffer.Commit(buffer.capacity - buffer.length);  // no room for the terminator
  EXPECT_EQ(buffer.length, before.length);
  EXPECT_EQ(buffer.capacity, before.capacity);

  // A growth past the largest block frees the buffer, as Append's does.
  ASSERT_EQ(buffer.AppendSpace(0x7FFFFFFF - buffer.length), nullptr);
  EXPECT_EQ(buffer.data, nullptr);
  EXPECT_EQ(buffer.length, 0);
  EXPECT_EQ(buffer.capacity, 0);
}

TEST_F(RecvBufFixture, ReserveGrowsToExactSize) {
  ASSERT_TRUE(buffer.Append("ab", 2));
  const int capacity = buffer.capacity;
  EXPECT_TRUE(buffer.Reserve(capacity - 1));
  EXPECT_EQ(buffer.capacity, capacity);
  EXPECT_TRUE(buffer.Reserve(20000));
  EXPECT_EQ(buffer.capacity, 20001);
  EXPECT_EQ(buffer.growthCount, 2);
  EXPECT_STREQ(buffer.data, "ab");
}

TEST_F(RecvBufFixture, ShiftLeftMovesRestAndShrinksWhenEmpty) {
  ASSERT_TRUE(buffer.Append("line1\r\nline2", 12));
  buffer.ShiftLeft(7, 100);
  EXPECT_EQ(buffer.length, 5);
  EXPECT_STREQ(buffer.data, "line2");
  buffer.ShiftLeft(0, 100);   // ignored
  buffer.ShiftLeft(6, 100);   // beyond length: ignored
  EXPECT_EQ(buffer.length, 5);
  buffer.ShiftLeft(5, 100);
  EXPECT_EQ(buffer.length, 0);
  EXPECT_EQ(buffer.growthCount, 0);
  EXPECT_EQ(buffer.capacity, 100);
  EXPECT_EQ(buffer.data[0], 0);
}

TEST(RecvBufHeap, NewIsEmptyAndDeleteFreesAll) {
  RecvBuf* body = RecvBuf::New();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->data, nullptr);
  EXPECT_EQ(body->length, 0);
  ASSERT_TRUE(body->Append("hello", 5));
  body->Delete();  // the sanitizer build catches a leak
}

}  // namespace
