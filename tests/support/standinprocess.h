// StandInProcess: runs one of the stand-in servers of tools/peers (a Python script) on 127.0.0.1
// for a test: starts it, keeps the READY line it prints once it listens (its "port" is the control
// and first service port), talks to its /_peer/ control interface and stops it. The server ends
// with the test process, even when the test dies before it can stop it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

class StandInProcess {
 public:
  // Runs tools/peers/<script> with the arguments.
  StandInProcess(const std::string& script, const std::vector<std::string>& arguments) {
    int out[2];
    if (pipe(out) != 0) return;
    std::vector<std::string> args = {"python3", std::string(DROVIKAN_SOURCE_DIR) + "/tools/peers/" + script};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    close(out[1]);
    // The READY line: READY {"port": N, ...}.
    std::string line;
    char c;
    while (pid_ > 0 && read(out[0], &c, 1) == 1) {
      if (c == '\n') {
        if (line.rfind("READY ", 0) == 0) break;
        line.clear();
      } else {
        line.push_back(c);
      }
    }
    close(out[0]);
    port_ = NumberAfter(line, "\"port\": ");
    ready_ = line;
  }
  // Asks the server to stop; one that has not ended within the limit is killed.
  ~StandInProcess() {
    if (pid_ <= 0) return;
    const int exited = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    kill(pid_, SIGTERM);
    if (exited >= 0) {
      pollfd wait{exited, POLLIN, 0};
      if (poll(&wait, 1, kStopLimitMs) != 1) kill(pid_, SIGKILL);
      close(exited);
    }
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  StandInProcess(const StandInProcess&) = delete;
  StandInProcess& operator=(const StandInProcess&) = delete;

  bool Running() const { return pid_ > 0 && port_ > 0; }
  int Port() const { return port_; }
  // The READY line as printed, without its line end.
  const std::string& ReadyLine() const { return ready_; }

  // One control command (path after /_peer/, with its query); the JSON answer, empty on failure.
  std::string Control(const std::string& command, const std::string& body = "") const {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return {};
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      const std::string request = std::string(body.empty() ? "GET" : "POST") + " /_peer/" + command +
                                  " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(body.size()) +
                                  "\r\n\r\n" + body;
      if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        answer = ReadAnswer(fd);
      }
    }
    close(fd);
    return answer;
  }

  static int NumberAfter(const std::string& text, const std::string& key) {
    const std::size_t pos = text.find(key);
    return pos == std::string::npos ? 0 : std::atoi(text.c_str() + pos + key.size());
  }
  static std::string TextAfter(const std::string& text, const std::string& key) {
    const std::size_t pos = text.find(key);
    if (pos == std::string::npos) return {};
    const std::size_t end = text.find('"', pos + key.size());
    return text.substr(pos + key.size(), end - pos - key.size());
  }

 private:
  static constexpr int kStopLimitMs = 5000;

  // Reads the header, then Content-Length bytes of body.
  static std::string ReadAnswer(int fd) {
    std::string data;
    char block[4096];
    std::size_t headerEnd = std::string::npos;
    std::size_t want = 0;
    while (true) {
      const ssize_t n = recv(fd, block, sizeof block, 0);
      if (n <= 0) break;
      data.append(block, static_cast<std::size_t>(n));
      if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
        want = static_cast<std::size_t>(NumberAfter(data.substr(0, headerEnd), "Content-Length: "));
      }
      if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + want) break;
    }
    return headerEnd == std::string::npos ? std::string() : data.substr(headerEnd + 4);
  }

  pid_t pid_ = -1;
  int port_ = 0;
  std::string ready_;
};
