// The host program: logs into a tracking server and prints what a host of the control would
// receive. The PINs are read only from the environment (DROVIKAN_PIN1, DROVIKAN_PIN2): a command
// line is visible to every user of the machine. They are never printed.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cafile.h"
#include "consolehost.h"
#include "membercall.h"
#include "portargument.h"

namespace {

std::atomic<bool> g_stop{false};

void OnSignal(int) { g_stop.store(true); }

void Usage() {
  std::fprintf(stderr,
               "usage: host --user NAME [--server HOST] [--port N] [--tls] [--ca-file FILE.pem]\n"
               "            [--data-folder DIR] [--snapshot FILE.png] [--all-reports]\n"
               "            [--headless] [--route-history VEHICLE] [--centre-on VEHICLE]\n"
               "            [--call 'MEMBER ARGUMENTS']... [MEMBER=VALUE]...\n"
               "With a display (DISPLAY set) the control is shown in a window until it is closed; --headless\n"
               "runs without one. --snapshot draws the control into FILE.png once the vehicles are in.\n"
               "--ca-file adds the CA certificates a TLS server is checked against (as DROVIKAN_CA_FILE does);\n"
               "a CA file that cannot be read ends the program at once.\n"
               "The PINs come from DROVIKAN_PIN1 and DROVIKAN_PIN2, never from the command line. A vehicle's\n"
               "report is printed when something in it changed; --all-reports prints every one.\n"
               "--route-history shows the vehicle's route history of today beside the map once the vehicles\n"
               "are in. --centre-on centres the map on the vehicle, 500 m across, once its position is known.\n"
               "--call calls the control's member by name, MEMBER=VALUE sets its property: once the vehicles\n"
               "are in, in the order given, each result or failure printed. Arguments are separated by spaces:\n"
               "true, false, numbers, \"quoted text\" or a word. Members that take or return a PIN or a\n"
               "password are refused. Ctrl-C stops.\n");
}

bool TakeValue(int argc, char** argv, int& i, std::string& value) {
  if (i + 1 >= argc) return false;
  value = argv[++i];
  return true;
}

// A member call of the command line, kept in options; false, with the reason printed, when it is
// not one or is refused.
bool TakeCall(const std::string& text, bool put, HostOptions& options) {
  MemberCall call;
  std::string why;
  if (!ParseMemberCall(text, put, call, why)) {
    std::fprintf(stderr, "host: %s\n", why.c_str());
    return false;
  }
  options.Calls.push_back(std::move(call));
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
      ok = TakeValue(argc, argv, i, options.Server);
    } else if (arg == "--port") {
      ok = TakeValue(argc, argv, i, port);
      if (ok && !ParsePortArgument(port, options.Port)) {
        std::fputs(PortArgumentProblem("host", port).c_str(), stderr);
        return 2;
      }
    } else if (arg == "--tls") {
      options.Tls = true;
    } else if (arg == "--ca-file") {
      // The library reads the trusted CA file from the process environment when it connects.
      std::string file;
      ok = TakeValue(argc, argv, i, file) && !file.empty() && ::setenv("DROVIKAN_CA_FILE", file.c_str(), 1) == 0;
    } else if (arg == "--user") {
      ok = TakeValue(argc, argv, i, options.User);
    } else if (arg == "--pin1" || arg == "--pin2") {
      // A command line is visible to every user of the machine: PINs are not taken from it.
      std::fprintf(stderr, "host: %s is not taken: set the PINs in DROVIKAN_PIN1 and DROVIKAN_PIN2\n", arg.c_str());
      return 2;
    } else if (arg == "--data-folder") {
      ok = TakeValue(argc, argv, i, options.DataFolder);
    } else if (arg == "--snapshot") {
      ok = TakeValue(argc, argv, i, options.Snapshot);
    } else if (arg == "--headless") {
      headless = true;
    } else if (arg == "--all-reports") {
      options.AllReports = true;
    } else if (arg == "--route-history") {
      ok = TakeValue(argc, argv, i, options.RouteHistory) && !options.RouteHistory.empty();
    } else if (arg == "--centre-on") {
      ok = TakeValue(argc, argv, i, options.CentreOn) && !options.CentreOn.empty();
    } else if (arg == "--call") {
      std::string call;
      if (!TakeValue(argc, argv, i, call)) {
        ok = false;
      } else if (!TakeCall(call, false, options)) {
        return 2;
      }
    } else if (IsMemberAssignment(arg)) {
      if (!TakeCall(arg, true, options)) return 2;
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
  if (const char* caFile = std::getenv("DROVIKAN_CA_FILE"); caFile != nullptr && caFile[0] != 0) {
    if (const std::string problem = CaFileProblem(caFile); !problem.empty()) {
      std::fprintf(stderr, "host: cannot read the CA file %s: %s\n", caFile, problem.c_str());
      return 2;
    }
  }
  // The control makes its session folders one level at a time: a data folder that does not exist
  // yet is made here with its parents, or nothing would be stored.
  if (!options.DataFolder.empty()) {
    std::error_code error;
    std::filesystem::create_directories(options.DataFolder, error);
    if (error || !std::filesystem::is_directory(options.DataFolder, error)) {
      std::fprintf(stderr, "host: cannot make the data folder %s: %s\n", options.DataFolder.c_str(),
                   error ? error.message().c_str() : "a file of that name is in the way");
      return 2;
    }
  }
  struct sigaction action {};
  action.sa_handler = &OnSignal;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // A peer that closes its end is seen as a failed write, not a signal that ends the program.
  std::signal(SIGPIPE, SIG_IGN);
  return RunHost(options, g_stop, stdout);
}
