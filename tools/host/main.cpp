// The host program: logs into a tracking server and prints what a host of the control would
// receive. The PINs are read from the environment (DROVIKAN_PIN1, DROVIKAN_PIN2) or the options;
// they are never printed.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "consolehost.h"

namespace {

std::atomic<bool> g_stop{false};

void OnSignal(int) { g_stop.store(true); }

void Usage() {
  std::fprintf(stderr,
               "usage: host --user NAME [--server HOST] [--port N] [--tls] [--ca-file FILE.pem]\n"
               "            [--data-folder DIR] [--pin1 PIN] [--pin2 PIN] [--snapshot FILE.png] [--all-reports]\n"
               "            [--headless] [--route-history VEHICLE] [--centre-on VEHICLE]\n"
               "With a display (DISPLAY set) the control is shown in a window until it is closed; --headless\n"
               "runs without one. --snapshot draws the control into FILE.png once the vehicles are in.\n"
               "--ca-file adds the CA certificates a TLS server is checked against (as DROVIKAN_CA_FILE does).\n"
               "The PINs may also come from DROVIKAN_PIN1 and DROVIKAN_PIN2. A vehicle's report is printed\n"
               "when something in it changed; --all-reports prints every one. --route-history shows the\n"
               "vehicle's route history of today beside the map once the vehicles are in. --centre-on centres\n"
               "the map on the vehicle, 500 m across, once its position is known. Ctrl-C stops.\n");
}

// Reads the option's value and blanks it in the argument vector, so that a PIN given on the
// command line does not stay visible in the process list.
bool TakeValue(int argc, char** argv, int& i, std::string& value, bool secret) {
  if (i + 1 >= argc) return false;
  value = argv[++i];
  if (secret) std::memset(argv[i], 'x', std::strlen(argv[i]));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  HostOptions options;
  bool headless = false;
  if (const char* pin = std::getenv("DROVIKAN_PIN1")) options.Pin1 = pin;
  if (const char* pin = std::getenv("DROVIKAN_PIN2")) options.Pin2 = pin;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    std::string port;
    bool ok = true;
    if (arg == "--server") {
      ok = TakeValue(argc, argv, i, options.Server, false);
    } else if (arg == "--port") {
      ok = TakeValue(argc, argv, i, port, false);
      options.Port = ok ? std::atoi(port.c_str()) : 0;
      ok = ok && options.Port > 0 && options.Port < 65536;
    } else if (arg == "--tls") {
      options.Tls = true;
    } else if (arg == "--ca-file") {
      // The library reads the trusted CA file from the process environment when it connects.
      std::string file;
      ok = TakeValue(argc, argv, i, file, false) && !file.empty() && ::setenv("DROVIKAN_CA_FILE", file.c_str(), 1) == 0;
    } else if (arg == "--user") {
      ok = TakeValue(argc, argv, i, options.User, false);
    } else if (arg == "--pin1") {
      ok = TakeValue(argc, argv, i, options.Pin1, true);
    } else if (arg == "--pin2") {
      ok = TakeValue(argc, argv, i, options.Pin2, true);
    } else if (arg == "--data-folder") {
      ok = TakeValue(argc, argv, i, options.DataFolder, false);
    } else if (arg == "--snapshot") {
      ok = TakeValue(argc, argv, i, options.Snapshot, false);
    } else if (arg == "--headless") {
      headless = true;
    } else if (arg == "--all-reports") {
      options.AllReports = true;
    } else if (arg == "--route-history") {
      ok = TakeValue(argc, argv, i, options.RouteHistory, false) && !options.RouteHistory.empty();
    } else if (arg == "--centre-on") {
      ok = TakeValue(argc, argv, i, options.CentreOn, false) && !options.CentreOn.empty();
    } else {
      ok = false;
    }
    if (!ok) {
      Usage();
      return 2;
    }
  }
  const char* display = std::getenv("DISPLAY");
  options.Windowed = !headless && display != nullptr && display[0] != 0;
  if (options.User.empty()) {
    Usage();
    return 2;
  }
  struct sigaction action {};
  action.sa_handler = &OnSignal;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // A peer that closes its end is seen as a failed write, not a signal that ends the program.
  std::signal(SIGPIPE, SIG_IGN);
  return RunHost(options, g_stop, stdout);
}
