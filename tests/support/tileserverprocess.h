// TileServerProcess: runs the stand-in tile server (tools/peers/tileserver.py) on 127.0.0.1 for a
// test, reads its port from the READY line, talks to its /_peer/ control interface and stops it.
#pragma once

#include <string>
#include <vector>

#include "tests/support/standinprocess.h"

class TileServerProcess : public StandInProcess {
 public:
  // Extra arguments go to tileserver.py ("--style", "street", ...).
  explicit TileServerProcess(const std::vector<std::string>& arguments = {})
      : StandInProcess("tileserver.py", arguments) {}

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
};
