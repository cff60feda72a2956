// The Xvfb harness: a private X server for a test, the test's own connection to it, xdotool input
// through the server, the pixels of a window read back, and a program run against the server.
//
//   XvfbServer server;                       // Xvfb on a free display, ready when constructed
//   if (!server.Running()) GTEST_SKIP() << server.Problem();
//   Window w = server.WaitForWindow("Drovikan host", 10000);
//   server.Xdotool({"mousemove", "--window", std::to_string(w), "10", "10", "click", "1"});
//   XvfbPixels picture = server.ReadWindow(w);
//
// The server and every program started here end with the test process, even when it dies first.
// A test skips only when Xvfb cannot start (it is installed by tools/setup, so CI runs them).
// A window can go away between listing it and asking about it (a menu closing, a program ending):
// the test's requests about it then fail (a zero answer, an empty picture) instead of ending the
// test process, as Xlib's default error handler would.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

// A window's picture: 0x00RRGGBB pixels, row by row.
struct XvfbPixels {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;

  std::uint32_t At(int x, int y) const {
    return x >= 0 && y >= 0 && x < Width && y < Height ? Pixels[static_cast<std::size_t>(y) * Width + x] : 0xFFFFFFFF;
  }
  // Writes the picture as a binary PPM file (to look at a failure); false when it cannot.
  bool SavePpm(const std::string& path) const {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    std::fprintf(file, "P6\n%d %d\n255\n", Width, Height);
    for (std::uint32_t p : Pixels) {
      const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                    static_cast<unsigned char>(p)};
      std::fwrite(rgb, 1, 3, file);
    }
    return std::fclose(file) == 0;
  }
  // How many pixels of the rectangle differ between two pictures of one size.
  int CountDifferent(const XvfbPixels& other, int left, int top, int right, int bottom) const {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) count += At(x, y) != other.At(x, y) ? 1 : 0;
    }
    return count;
  }
};

// A program run with the server as its display; its standard output is collected.
class XvfbProgram {
 public:
  XvfbProgram(const std::vector<std::string>& arguments, const std::string& display) {
    int out[2];
    if (pipe(out) != 0) return;
    std::vector<std::string> args = arguments;
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      setenv("DISPLAY", display.c_str(), 1);
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    close(out[1]);
    reader_ = std::thread([this, fd = out[0]] { Collect(fd); });
  }
  ~XvfbProgram() {
    Stop();
    if (reader_.joinable()) reader_.join();
  }
  XvfbProgram(const XvfbProgram&) = delete;
  XvfbProgram& operator=(const XvfbProgram&) = delete;

  bool Started() const { return pid_ > 0; }
  std::string Output() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return output_;
  }
  // Waits until the output holds text; false after timeoutMs.
  bool WaitForOutput(const std::string& text, int timeoutMs) const {
    return WaitUntil([&] { return Output().find(text) != std::string::npos; }, timeoutMs);
  }
  // Asks the program to stop (SIGTERM) and waits for it (SIGKILL after 30 s: a host program
  // under the sanitizers on a loaded machine can take several seconds to tear down); its exit
  // status.
  int Stop() {
    if (pid_ <= 0) return status_;
    kill(pid_, SIGTERM);
    if (!WaitForExit(30000)) {
      kill(pid_, SIGKILL);
      WaitForExit(-1);
    }
    return status_;
  }
  // Waits until the program ended by itself (timeoutMs < 0: no limit).
  bool WaitForExit(int timeoutMs) {
    if (pid_ <= 0) return true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = status;
        pid_ = -1;
        exited_ = true;
        return true;
      }
      if (timeoutMs >= 0 && std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  static bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

 private:
  // Reads the program's output until the pipe ends. A process the program left behind may hold
  // the pipe open after the program itself has ended: then the reading stops 2 s after the end.
  void Collect(int fd) {
    char buffer[4096];
    std::chrono::steady_clock::time_point quietSince{};
    for (;;) {
      pollfd ready{fd, POLLIN, 0};
      if (poll(&ready, 1, 100) == 0) {
        if (!exited_) continue;
        const auto now = std::chrono::steady_clock::now();
        if (quietSince == std::chrono::steady_clock::time_point{}) quietSince = now;
        if (now - quietSince > std::chrono::seconds(2)) break;
        continue;
      }
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n <= 0) break;
      std::lock_guard<std::mutex> lock(mutex_);
      output_.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
  }

  pid_t pid_ = -1;
  int status_ = -1;
  std::atomic<bool> exited_{false};
  mutable std::mutex mutex_;
  std::string output_;
  std::thread reader_;
};

// The X error handler of the test process: errors about a window or drawable that no longer exists
// are dropped (the request that caused them reports its failure); any other error goes to the
// handler that was there before.
class XvfbErrors {
 public:
  static void Install() {
    static std::once_flag once;
    std::call_once(once, [] { Previous() = XSetErrorHandler(&Handle); });
  }

 private:
  static XErrorHandler& Previous() {
    static XErrorHandler previous = nullptr;
    return previous;
  }
  static int Handle(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable) return 0;
    return Previous() != nullptr ? Previous()(display, error) : 0;
  }
};

class XvfbServer {
 public:
  explicit XvfbServer(int width = 1280, int height = 1024) {
    XvfbErrors::Install();
    int ready[2];
    if (pipe(ready) != 0) {
      problem_ = "no pipe for Xvfb";
      return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fd = std::to_string(ready[1]);
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      close(ready[0]);
      const int null = open("/dev/null", O_WRONLY);
      if (null >= 0) dup2(null, STDERR_FILENO);
      // -displayfd: Xvfb takes a free display and writes its number once it accepts clients.
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
             "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ready[1]);
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    char c = 0;
    while (poll(&wait, 1, kStartLimitMs) == 1 && read(ready[0], &c, 1) == 1 && c != '\n') number.push_back(c);
    close(ready[0]);
    if (number.empty()) {
      problem_ = "Xvfb did not start (is the xvfb package installed?)";
      return;
    }
    name_ = ":" + number;
    connection_ = XOpenDisplay(name_.c_str());
    if (connection_ == nullptr) problem_ = "cannot connect to Xvfb on " + name_;
  }
  ~XvfbServer() {
    if (connection_ != nullptr) XCloseDisplay(connection_);
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
          kill(pid_, SIGKILL);
          waitpid(pid_, &status, 0);
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
  }
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool Running() const { return connection_ != nullptr; }
  const std::string& Problem() const { return problem_; }
  // ":N", for DISPLAY.
  const std::string& Name() const { return name_; }
  // The test's own connection.
  Display* Connection() const { return connection_; }

  // The first window below the root (at any depth) whose name is name, waited for; 0 after timeoutMs.
  Window WaitForWindow(const std::string& name, int timeoutMs) const {
    Window found = 0;
    XvfbProgram::WaitUntil([&] { return (found = FindWindow(DefaultRootWindow(connection_), name)) != 0; }, timeoutMs);
    return found;
  }
  // The viewable windows at the top of the stack (the root's children that are mapped).
  std::vector<Window> MappedTopWindows() const {
    std::vector<Window> mapped;
    for (Window w : Children(DefaultRootWindow(connection_))) {
      XWindowAttributes attributes{};
      if (XGetWindowAttributes(connection_, w, &attributes) && attributes.map_state == IsViewable) mapped.push_back(w);
    }
    return mapped;
  }

  // Runs xdotool against the server; true when it succeeded.
  bool Xdotool(const std::vector<std::string>& arguments) const {
    std::vector<std::string> args = {"xdotool"};
    args.insert(args.end(), arguments.begin(), arguments.end());
    XvfbProgram tool(args, name_);
    tool.WaitForExit(20000);
    XSync(connection_, False);
    return tool.Stop() == 0;
  }

  // The window's picture as the server has it (a window off screen or unmapped reads as empty).
  XvfbPixels ReadWindow(Window window) const {
    XvfbPixels picture;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(connection_, window, &attributes)) return picture;
    XImage* image = XGetImage(connection_, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (image == nullptr) return picture;
    picture.Width = attributes.width;
    picture.Height = attributes.height;
    picture.Pixels.resize(static_cast<std::size_t>(picture.Width) * picture.Height);
    for (int y = 0; y < picture.Height; ++y) {
      for (int x = 0; x < picture.Width; ++x) {
        picture.Pixels[static_cast<std::size_t>(y) * picture.Width + x] =
            static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
      }
    }
    XDestroyImage(image);
    return picture;
  }
  // Reads the window until check accepts the picture; the last picture read.
  XvfbPixels WaitForPicture(Window window, const std::function<bool(const XvfbPixels&)>& check, int timeoutMs) const {
    XvfbPixels picture;
    XvfbProgram::WaitUntil([&] { return check(picture = ReadWindow(window)); }, timeoutMs);
    return picture;
  }

 private:
  static constexpr int kStartLimitMs = 20000;

  std::vector<Window> Children(Window parent) const {
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> list;
    if (XQueryTree(connection_, parent, &root, &up, &children, &count) == 0) return list;
    list.assign(children, children + count);
    if (children != nullptr) XFree(children);
    return list;
  }
  Window FindWindow(Window parent, const std::string& name) const {
    for (Window w : Children(parent)) {
      char* title = nullptr;
      const bool match = XFetchName(connection_, w, &title) != 0 && title != nullptr && name == title;
      if (title != nullptr) XFree(title);
      if (match) return w;
      if (Window below = FindWindow(w, name)) return below;
    }
    return 0;
  }

  pid_t pid_ = -1;
  std::string name_;
  std::string problem_;
  Display* connection_ = nullptr;
};
