// The console host: loads the control library, registers it into the registry stand-in and drives
// it as a scripting host would, through IDispatch by member name: the login object checks the
// user's PINs, the map control gets the data folder, server, user and PINs by its members and
// starts the session; the control's events are sunk and printed, each report with its fields
// read back by member name. Once the vehicles are in it makes the command line's member calls
// (membercall.h) and prints their results; a window the control asks for (ShowInNewWindow) is
// opened with a control of its own. It pumps the message loop until it is asked to stop or,
// windowed, until its first window is closed.
#pragma once

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "membercall.h"

struct HostOptions {
  std::string Server = "127.0.0.1";
  int Port = 4530;
  bool Tls = false;
  std::string User;
  std::string Pin1;
  std::string Pin2;
  std::string DataFolder;  // empty: the user's data folder
  std::string Snapshot;    // a PNG file of the control, drawn through IViewObject::Draw; empty: none
  bool Windowed = false;   // shows the control in a window on the display ($DISPLAY)
  bool AllReports = false; // every position report; else a vehicle's only when it changed
  std::string RouteHistory; // a vehicle id whose route history of today is shown; empty: none
  std::string CentreOn;     // a vehicle id the map is centred on once its position is known; empty: none
  std::vector<MemberCall> Calls;  // made in this order once the vehicles are in, each result printed
};

// Runs until stop becomes true; prints to out. Returns the process exit code.
int RunHost(const HostOptions& options, const std::atomic<bool>& stop, std::FILE* out);
