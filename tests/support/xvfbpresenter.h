// A fixture for tests of the window layer as the X server shows it: a private Xvfb (xvfb.h) for
// each test, the X11 presenter on it, the window layer's messages pumped until the server has
// caught up, and real clicks through xdotool. A derived SetUp calls this SetUp first and returns
// when it skipped or failed; a derived TearDown destroys its windows before calling this one.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/win/window.h"
#include "platform/x11/presenter.h"
#include "tests/support/xvfb.h"

class XvfbPresenterTest : public ::testing::Test {
 protected:
  explicit XvfbPresenterTest(int screenWidth = 1280, int screenHeight = 1024) : server_(screenWidth, screenHeight) {}

  void SetUp() override {
    if (!server_.Running()) GTEST_SKIP() << server_.Problem();
    OpenPresenter();
  }
  // For a derived SetUp that prepares the server (its monitors, ...) before the presenter
  // connects: it checks server_.Running() itself, prepares, then calls this.
  void OpenPresenter() {
    presenter_ = X11Presenter::Open(server_.Name().c_str());
    ASSERT_NE(presenter_, nullptr);
  }
  void TearDown() override { presenter_.reset(); }
  // True when SetUp skipped the test or failed; a derived SetUp returns then.
  bool NotStarted() const { return IsSkipped() || HasFatalFailure(); }

  // Pumps the window layer's messages and syncs the presenter until done holds (20 s at most: a
  // loaded machine can starve the server for seconds).
  bool PumpUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPumpLimitMs);
    do {
      PumpMessagesFor(20);
      presenter_->Sync();
      if (done()) return true;
    } while (std::chrono::steady_clock::now() < until);
    return false;
  }
  // A real click (button 1 unless told) at a point of an X window, through the X server.
  bool ClickAt(Window window, int x, int y, const char* button = "1") {
    return server_.Xdotool(
        {"mousemove", "--window", std::to_string(window), std::to_string(x), std::to_string(y), "click", button});
  }

  static constexpr int kPumpLimitMs = 20000;

  XvfbServer server_;
  std::unique_ptr<X11Presenter> presenter_;
};
