/*
 * Checks views of a file on disk whose length changes beneath them: a copy inside the file must
 * give its bytes, while a copy that reaches pages removed by truncation must fail without ending
 * the process. The fixture writes a known byte pattern, keeps it in memory for comparison and cuts
 * the file by path while the read handle stays open. The last tests depend on the SIGBUS
 * disposition, which the whole process shares, so those that end in a signal or an exit run in a
 * child process.
 */
#include "platform/file/mappedview.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <thread>
#include <vector>

#include "tests/platform/file/tempfolder.h"

namespace {

// Cuts are made at multiples of this size. With system pages of 4096 bytes the first byte past a
// cut then lies on a page with no file behind it and faults; past a cut inside a page, the rest of
// that page would read as zeros.
constexpr std::size_t kPage = 4096;

// A file of `pages` pages, byte i holding i % 251, opened for reading.
class MappedViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::MappedView::kAvailable) GTEST_SKIP() << "no views in this build";
  }
  // The ASSERT checks return from this helper only, so a failure is recorded but the calling test
  // goes on.
  void Make(std::size_t pages) {
    bytes_.resize(pages * kPage);
    // 251 does not divide the page size, so neighbouring pages differ: byte 0 holds 0 and byte
    // 4096 holds 80. A copy taken from the wrong page fails the comparison.
    for (std::size_t i = 0; i < bytes_.size(); ++i) bytes_[i] = static_cast<char>(i % 251);
    platform::File out;
    ASSERT_TRUE(out.Open(Path().c_str(), platform::FileAccess::Write, platform::FileDisposition::CreateAlways));
    std::size_t done = 0;
    ASSERT_TRUE(out.Write(bytes_.data(), bytes_.size(), &done));
    out.Close();
    ASSERT_TRUE(file_.Open(Path().c_str(), platform::FileAccess::Read, platform::FileDisposition::OpenExisting));
  }
  std::u16string Path() const { return folder_.Wide("block.c01"); }
  void CutTo(off_t size) const { ASSERT_EQ(::truncate(folder_.Utf8("block.c01").c_str(), size), 0); }

  TempFolder folder_;
  platform::File file_;
  std::vector<char> bytes_;
};

TEST_F(MappedViewTest, CopiesOnlyWhatTheViewCovers) {
  Make(4);
  platform::MappedView view;
  ASSERT_TRUE(view.Map(file_, bytes_.size()));
  EXPECT_EQ(view.Length(), bytes_.size());

  std::vector<char> out(3000);
  // Starts at 3996, so 100 bytes come from the first page and 2900 from the second.
  ASSERT_TRUE(view.CopyOut(kPage - 100, out.data(), out.size()));  // across a page boundary
  EXPECT_EQ(std::memcmp(out.data(), bytes_.data() + kPage - 100, out.size()), 0);
  ASSERT_TRUE(view.CopyOut(bytes_.size() - 1, out.data(), 1));
  EXPECT_EQ(out[0], bytes_.back());

  // The view holds 16384 bytes. Two bytes from 16383 end one past it, and an offset of 16385 is
  // refused even for an empty copy.
  EXPECT_FALSE(view.CopyOut(bytes_.size() - 1, out.data(), 2));
  EXPECT_FALSE(view.CopyOut(bytes_.size() + 1, out.data(), 0));
  // Offset plus length wraps round to 1 here, so a bounds check that merely added the two would
  // let it pass.
  EXPECT_FALSE(view.CopyOut(~0ull, out.data(), 2));
  // A range refused by its bounds leaves the view usable, unlike a fault.
  EXPECT_TRUE(view.IsMapped());

  platform::MappedView none;
  EXPECT_FALSE(none.Map(file_, 0));
  EXPECT_FALSE(none.Map(platform::File{}, 10));
  EXPECT_FALSE(none.CopyOut(0, out.data(), 1));
}

TEST_F(MappedViewTest, AFileCutShorterUnderTheViewFailsTheCopyAndDropsTheView) {
  Make(8);
  platform::MappedView view;
  ASSERT_TRUE(view.Map(file_, bytes_.size()));
  CutTo(2 * kPage);

  std::vector<char> out(2 * kPage);
  ASSERT_TRUE(view.CopyOut(0, out.data(), 100));  // still inside the file
  // Covers bytes 4096 to 12287 of a file now 8192 long: the first page can be read and the second
  // faults, so the copy fails midway.
  EXPECT_FALSE(view.CopyOut(kPage, out.data(), out.size()));
  EXPECT_FALSE(view.IsMapped());
  // These bytes are still in the file, but the view went with the failed copy.
  EXPECT_FALSE(view.CopyOut(0, out.data(), 100));

  // A view made afresh covers what is left.
  ASSERT_TRUE(view.Map(file_, 2 * kPage));
  ASSERT_TRUE(view.CopyOut(kPage, out.data(), kPage));
  EXPECT_EQ(std::memcmp(out.data(), bytes_.data() + kPage, kPage), 0);
}

TEST_F(MappedViewTest, ThreadsFaultingAtOnceEachFailTheirOwnCopy) {
  Make(16);
  CutTo(kPage);
  std::vector<std::thread> threads;
  std::vector<int> failed(4, 0);
  for (std::size_t t = 0; t < failed.size(); ++t) {
    threads.emplace_back([this, t, &failed] {
      for (int round = 0; round < 50; ++round) {
        // A fresh view each round, because a failed copy drops the one it used. A Map that fails
        // ends the thread early and shows as a count below 50.
        platform::MappedView view;
        if (!view.Map(file_, 16 * kPage)) return;
        std::vector<char> out(kPage);
        // Thread t reads page 1 + t, so pages 1 to 4, all past the single page left. Each thread
        // counts in its own element, which needs no lock.
        if (!view.CopyOut((1 + t) * kPage, out.data(), out.size())) ++failed[t];
      }
    });
  }
  for (std::thread& t : threads) t.join();
  for (int count : failed) EXPECT_EQ(count, 50);
}

TEST_F(MappedViewTest, CopiesAreRefusedWhileAnotherBusErrorHandlerIsInPlace) {
  Make(2);
  platform::MappedView view;
  ASSERT_TRUE(view.Map(file_, bytes_.size()));
  char out[16];
  ASSERT_TRUE(view.CopyOut(0, out, sizeof out));  // installs ours

  struct sigaction host {}, ours {};
  host.sa_handler = [](int) {};
  sigemptyset(&host.sa_mask);
  // Keeps the handler installed by the first copy in ours, so that it can be put back below.
  ASSERT_EQ(sigaction(SIGBUS, &host, &ours), 0);
  // The bytes are there, yet the copy is refused; nothing has faulted, so the view stays mapped.
  EXPECT_FALSE(view.CopyOut(0, out, sizeof out));
  EXPECT_TRUE(view.IsMapped());
  ASSERT_EQ(sigaction(SIGBUS, &ours, nullptr), 0);
  EXPECT_TRUE(view.CopyOut(0, out, sizeof out));
}

TEST_F(MappedViewTest, ABusErrorOutsideACopyStillEndsTheProcess) {
  // In this style the child starts the test binary anew and runs the test from its beginning, so
  // the setup above the death statement happens there too.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Make(4);
  platform::MappedView view;
  ASSERT_TRUE(view.Map(file_, bytes_.size()));
  char out[16];
  ASSERT_TRUE(view.CopyOut(0, out, sizeof out));  // installs ours
  // The read at byte 12288 of a file cut to 4096 goes through a plain mapping and not through
  // CopyOut, so the fault has to end the child.
  EXPECT_DEATH(
      {
        void* raw = ::mmap(nullptr, 4 * kPage, PROT_READ, MAP_SHARED, ::open(folder_.Utf8("block.c01").c_str(), O_RDONLY), 0);
        CutTo(kPage);
        volatile const char* bytes = static_cast<const char*>(raw);
        (void)bytes[3 * kPage];
      },
      "");
}

// A host that ignores SIGBUS keeps ignoring one sent to it (kill, raise) once ours is in place: only
// a fault, which no process can ignore, still ends it.
TEST_F(MappedViewTest, ASentBusErrorAHostIgnoresStaysIgnored) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Codes 3 and 0 tell a failed setup from signals that were ignored as expected.
  EXPECT_EXIT(
      {
        ::signal(SIGBUS, SIG_IGN);
        Make(2);
        platform::MappedView view;
        char out[16];
        if (!view.Map(file_, bytes_.size()) || !view.CopyOut(0, out, sizeof out)) ::_exit(3);  // installs ours
        ::raise(SIGBUS);
        ::kill(::getpid(), SIGBUS);
        ::_exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  // Here the signal comes from a real fault. Exit code 0 would mean that the read past the cut was
  // swallowed, and 3 or 4 that the setup failed.
  EXPECT_EXIT(
      {
        ::signal(SIGBUS, SIG_IGN);
        Make(4);
        platform::MappedView view;
        char out[16];
        if (!view.Map(file_, bytes_.size()) || !view.CopyOut(0, out, sizeof out)) ::_exit(3);
        void* raw = ::mmap(nullptr, 4 * kPage, PROT_READ, MAP_SHARED, ::open(folder_.Utf8("block.c01").c_str(), O_RDONLY), 0);
        if (raw == MAP_FAILED) ::_exit(4);
        CutTo(kPage);
        (void)static_cast<volatile const char*>(raw)[3 * kPage];
        ::_exit(0);
      },
      ::testing::KilledBySignal(SIGBUS), "");
}

}  // namespace
