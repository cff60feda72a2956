// PeerProcess: runs the stand-in application server (tools/peers/peer.py) on 127.0.0.1 for a
// test, reads its ports and CA file from the READY line, talks to its /_peer/ control interface
// and stops it; PeerSuite runs one for a whole test suite.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/standinprocess.h"

class PeerProcess : public StandInProcess {
 public:
  // Extra arguments go to peer.py ("--tls", "--no-simulation", "--scenario", FILE, ...).
  explicit PeerProcess(const std::vector<std::string>& arguments) : StandInProcess("peer.py", arguments) {
    // READY {"port": N, "tls_port": M, "ca_file": "..."}.
    tlsPort_ = NumberAfter(ReadyLine(), "\"tls_port\": ");
    caFile_ = TextAfter(ReadyLine(), "\"ca_file\": \"");
  }

  int TlsPort() const { return tlsPort_; }
  const std::string& CaFile() const { return caFile_; }

  // The recorded requests (JSON objects as text), in order.
  std::vector<std::string> Requests() const {
    const std::string all = Control("requests");
    std::vector<std::string> entries;
    std::size_t pos = all.find("{\"connection\"");
    while (pos != std::string::npos) {
      const std::size_t next = all.find("{\"connection\"", pos + 1);
      entries.push_back(all.substr(pos, next == std::string::npos ? std::string::npos : next - pos));
      pos = next;
    }
    return entries;
  }

 private:
  int tlsPort_ = 0;
  std::string caFile_;
};

// A test suite with the stand-in application server (no simulated movement) running from its
// first test to its last: peer_, shared by the tests of the suite.
template <typename Base = ::testing::Test>
class PeerSuite : public Base {
 protected:
  static void SetUpTestSuite() { peer_ = new PeerProcess({"--no-simulation"}); }
  static void TearDownTestSuite() {
    delete peer_;
    peer_ = nullptr;
  }

  static inline PeerProcess* peer_ = nullptr;
};
