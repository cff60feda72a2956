// The console host: starts the process-wide state, logs into the server through the session
// object, registers one screen whose event source prints each event a host receives, and pumps
// the message loop until it is asked to stop.
#pragma once

#include <atomic>
#include <cstdio>
#include <string>

struct HostOptions {
  std::string Server = "127.0.0.1";
  int Port = 4530;
  bool Tls = false;
  std::string User;
  std::string Pin1;
  std::string Pin2;
  std::string DataFolder;  // empty: the user's data folder
  std::string Snapshot;    // a PNG file for the map view once its tiles are in; empty: none
  std::string CaFile;      // extra trusted CA certificates (PEM) for TLS; empty: none
  bool AllReports = false; // every position report; else a vehicle's only when it changed
};

// Runs until stop becomes true; prints to out. Returns the process exit code.
int RunHost(const HostOptions& options, const std::atomic<bool>& stop, std::FILE* out);
