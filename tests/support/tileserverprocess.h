// TileServerProcess: runs the stand-in tile server (tools/peers/tileserver.py) on 127.0.0.1 for a
// test, reads its port from the READY line, talks to its /_peer/ control interface and stops it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

class TileServerProcess {
 public:
  TileServerProcess() {
    int out[2];
    if (pipe(out) != 0) return;
    std::vector<std::string> args = {"python3", std::string(DROVIKAN_SOURCE_DIR) + "/tools/peers/tileserver.py"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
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
    const std::size_t at = line.find("\"port\": ");
    if (at != std::string::npos) port_ = std::atoi(line.c_str() + at + 8);
  }
  ~TileServerProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  TileServerProcess(const TileServerProcess&) = delete;
  TileServerProcess& operator=(const TileServerProcess&) = delete;

  bool Running() const { return pid_ > 0 && port_ > 0; }
  int Port() const { return port_; }

  // GET /_peer/<command> on a connection of its own; the body, empty on failure.
  std::string Control(const std::string& command) const {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return {};
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      const std::string request = "GET /_peer/" + command + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
      if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        char buffer[4096];
        ssize_t n;
        while ((n = read(fd, buffer, sizeof buffer)) > 0) reply.append(buffer, static_cast<std::size_t>(n));
      }
    }
    close(fd);
    const std::size_t body = reply.find("\r\n\r\n");
    return body == std::string::npos ? std::string() : reply.substr(body + 4);
  }
  // The paths of the recorded tile requests, in order.
  std::vector<std::string> RequestPaths() const {
    std::vector<std::string> paths;
    const std::string json = Control("requests");
    std::size_t at = 0;
    while ((at = json.find("\"path\": \"", at)) != std::string::npos) {
      at += 9;
      const std::size_t end = json.find('"', at);
      paths.push_back(json.substr(at, end - at));
      at = end;
    }
    return paths;
  }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};
