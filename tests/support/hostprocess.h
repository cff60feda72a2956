// HostProcess: runs the host program (tools/host) against a server on 127.0.0.1 with the demo
// account, its output on a pipe. The PINs go through the environment. It can be stopped as a
// person stops it (SIGINT), killed outright or waited for, and it can run under a file-size limit,
// with more arguments and environment and with its standard error on the same pipe.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

class HostProcess {
 public:
  static constexpr int kSafetyLimitMs = 20000;  // a limit against hanging only, never a timing

  struct Options {
    std::string Pin1 = "1234";
    // > 0: no file the program writes grows past that many bytes (a write beyond it fails as on a
    // full disk rather than killing the program).
    long FileSizeLimit = 0;
    std::vector<std::string> Arguments;    // after the port, user and data folder
    std::vector<std::string> Environment;  // NAME=VALUE, besides the PINs
    bool ErrorsToo = false;                // its standard error comes on the same pipe
  };

  HostProcess(int port, const std::string& dataFolder, const std::string& pin1 = "1234", long fileSizeLimit = 0)
      : HostProcess(port, dataFolder, Options{pin1, fileSizeLimit, {}, {}, false}) {}
  HostProcess(int port, const std::string& dataFolder, Options options) {
    int out[2];
    if (pipe(out) != 0) return;
    std::vector<std::string> args = {std::string(DROVIKAN_BINARY_DIR) + "/tools/host/host", "--port",
                                     std::to_string(port), "--user", "demo", "--data-folder", dataFolder};
    args.insert(args.end(), options.Arguments.begin(), options.Arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {"DROVIKAN_PIN1=" + options.Pin1, "DROVIKAN_PIN2=5678"};
    env.insert(env.end(), options.Environment.begin(), options.Environment.end());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const long fileSizeLimit = options.FileSizeLimit;
    const bool errorsToo = options.ErrorsToo;
    pid_ = fork();
    if (pid_ == 0) {
      // Only calls that are safe between fork and exec.
      dup2(out[1], STDOUT_FILENO);
      if (errorsToo) dup2(out[1], STDERR_FILENO);
      close(out[0]);
      close(out[1]);
      if (fileSizeLimit > 0) {
        const rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
        setrlimit(RLIMIT_FSIZE, &limit);
        signal(SIGXFSZ, SIG_IGN);
      }
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    close(out[1]);
    fd_ = out[0];
  }
  ~HostProcess() {
    Stop();
    if (fd_ >= 0) close(fd_);
  }
  HostProcess(const HostProcess&) = delete;
  HostProcess& operator=(const HostProcess&) = delete;

  bool Started() const { return pid_ > 0; }

  // Reads output until a line holds the text; false at the end of the output or after the
  // safety limit.
  bool WaitForLine(const std::string& text) {
    for (;;) {
      for (std::size_t end; (end = buffer_.find('\n')) != std::string::npos;) {
        const std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        lines_.push_back(line);
        if (line.find(text) != std::string::npos) return true;
      }
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, kSafetyLimitMs) <= 0) return false;
      char block[4096];
      const ssize_t n = read(fd_, block, sizeof block);
      if (n <= 0) {
        ended_ = true;
        return false;
      }
      buffer_.append(block, static_cast<std::size_t>(n));
    }
  }
  // SIGINT, then the exit status (-1 when it did not end normally).
  int Stop() { return End(SIGINT); }
  // Waits for the program to end by itself (killed after the safety limit); its exit status, -1
  // when it did not end normally.
  int Wait() {
    if (pid_ <= 0) return -1;
    WaitForLine(std::string(1, '\0'));  // no line holds one: reads to the end of the output
    return End(ended_ ? 0 : SIGKILL);
  }
  // SIGKILL: the program ends wherever it is, as on a crash or a power cut of the process.
  void Kill() { End(SIGKILL); }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  int End(int signalNumber) {
    if (pid_ <= 0) return -1;
    if (signalNumber != 0) kill(pid_, signalNumber);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  pid_t pid_ = -1;
  int fd_ = -1;
  bool ended_ = false;  // the output reached its end
  std::string buffer_;
  std::vector<std::string> lines_;
};
