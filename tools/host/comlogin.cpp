// The login step of the host program, done the way a host of the control does it: the library is
// registered into a registry stand-in of its own (or the one DROVIKAN_REGISTRY names), the login
// object is created by its ProgID, a sink that prints its events is advised, StartSession is
// called through IDispatch by member name, and the LoginResult is reported, with the user's GUID
// when the server accepted the user. The exit status is 0 when the server accepted the user, 1
// otherwise, 2 for bad options. The PINs come from DROVIKAN_PIN1 and DROVIKAN_PIN2 and are never
// printed.
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cafile.h"
#include "portargument.h"
#include "control/drovikanevents.h"
#include "platform/com/connectionpoint.h"
#include "platform/com/creation.h"
#include "platform/registry/registry.h"
#include "platform/win/codepage.h"
#include "platform/win/window.h"

namespace {

constexpr int kWaitSeconds = 30;

std::string Text(const VARIANT& v) {
  if (v.vt == VT_BSTR) return v.bstrVal ? ToUtf8(std::u16string(v.bstrVal, SysStringLen(v.bstrVal))) : "";
  if (v.vt == VT_BOOL) return v.boolVal ? "true" : "false";
  if (v.vt == VT_I4) return std::to_string(v.lVal);
  return "?";
}

// Prints every _ILoginEvents event by name and remembers the login result.
class PrintingSink final : public IDispatch {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IUnknown::kIid && iid != IDispatch::kIid && iid != TypeLib::DIID__ILoginEvents) return E_NOINTERFACE;
    *out = static_cast<IDispatch*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    const char* name = "event";
#define HOST_LOGIN_EVENT_NAME(id, event, params, args) \
  if (dispid == id) name = #event;
    LOGIN_EVENTS(HOST_LOGIN_EVENT_NAME)
#undef HOST_LOGIN_EVENT_NAME
    if (dispid == 1 && params->cArgs == 2 && params->rgvarg[1].vt == VT_I4) {
      result = params->rgvarg[1].lVal;  // reported once, by main
      userGuid = Text(params->rgvarg[0]);
      return S_OK;
    }
    std::printf("host-login: %s(", name);
    for (UINT i = params->cArgs; i-- > 0;) std::printf("%s%s", Text(params->rgvarg[i]).c_str(), i ? ", " : "");
    std::printf(")\n");
    std::fflush(stdout);
    return S_OK;
  }
  int result = -1;
  std::string userGuid;
};

// The login result in words, with its number.
std::string ResultText(int result, const std::string& guid, const std::string& user, const std::string& server,
                       long port) {
  const std::string code = " (LoginResult " + std::to_string(result) + ")";
  switch (result) {
    case TypeLib::LR_LOGIN_SUCCESSFUL:
      return "login accepted" + code + ", user GUID " + guid;
    case TypeLib::LR_INVALID_SERVER_OR_USERNAME_OR_PASSWORD:
      return "login refused" + code + ": the server does not accept " + user + " with these PINs";
    case TypeLib::LR_UNABLE_TO_CONNECT_TO_SERVER:
      return "login failed" + code + ": cannot connect to " + server + ":" + std::to_string(port);
    case TypeLib::LR_INVALID_PARAMETER:
      return "login not tried" + code + ": the server, port, user or PINs are not valid";
    case -1:
      return "no login result within " + std::to_string(kWaitSeconds) + " s";
    default:
      return "login failed" + code;
  }
}

void Usage() {
  std::fprintf(stderr,
               "usage: host-login --user NAME [--server HOST] [--port N] [--tls] [--ca-file FILE.pem]\n"
               "The PINs come from DROVIKAN_PIN1 and DROVIKAN_PIN2; --ca-file adds the CA certificates a\n"
               "TLS server is checked against (as DROVIKAN_CA_FILE does).\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::string server = "127.0.0.1", user;
  int port = 4530;
  bool tls = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--server" && i + 1 < argc) {
      server = argv[++i];
    } else if (arg == "--port" && i + 1 < argc) {
      const std::string text = argv[++i];
      if (!ParsePortArgument(text, port)) {
        std::fputs(PortArgumentProblem("host-login", text).c_str(), stderr);
        return 2;
      }
    } else if (arg == "--user" && i + 1 < argc) {
      user = argv[++i];
    } else if (arg == "--tls") {
      tls = true;
    } else if (arg == "--ca-file" && i + 1 < argc && argv[i + 1][0] != 0) {
      // The library reads the trusted CA file from the process environment when it connects.
      ::setenv("DROVIKAN_CA_FILE", argv[++i], 1);
    } else {
      Usage();
      return 2;
    }
  }
  if (user.empty()) {
    Usage();
    return 2;
  }
  if (const char* caFile = std::getenv("DROVIKAN_CA_FILE"); caFile != nullptr && caFile[0] != 0) {
    if (const std::string problem = CaFileProblem(caFile); !problem.empty()) {
      std::fprintf(stderr, "host-login: cannot read the CA file %s: %s\n", caFile, problem.c_str());
      return 2;
    }
  }
  const char* pin1 = std::getenv("DROVIKAN_PIN1");
  const char* pin2 = std::getenv("DROVIKAN_PIN2");

  // A registry of our own unless one is named.
  std::filesystem::path own;
  if (const char* named = std::getenv("DROVIKAN_REGISTRY"); named == nullptr || named[0] == 0) {
    own = std::filesystem::temp_directory_path() / ("drovikan-host-" + std::to_string(::getpid()));
    std::filesystem::create_directories(own);
    SetRegistryFileForTesting((own / "registry.txt").string());
  }
  int status = 1;
  {
    void* library = ::dlopen(DROVIKAN_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    auto registerServer = library ? reinterpret_cast<HRESULT (*)()>(::dlsym(library, "DllRegisterServer")) : nullptr;
    CLSID clsid{};
    ComPtr<IDispatch> login;
    ComPtr<IConnectionPoint> point;
    PrintingSink sink;
    DWORD cookie = 0;
    HRESULT hr = registerServer ? registerServer() : E_FAIL;
    if (SUCCEEDED(hr)) hr = CLSIDFromProgID(u"TesmolyDesktop.Login", &clsid);
    if (SUCCEEDED(hr)) hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IDispatch::kIid, login.PutVoid());
    if (SUCCEEDED(hr)) {
      hr = login.As<IConnectionPointContainer>()->FindConnectionPoint(TypeLib::DIID__ILoginEvents, point.Put());
    }
    if (SUCCEEDED(hr)) hr = point->Advise(&sink, &cookie);
    std::u16string member = u"StartSession";
    LPOLESTR names[] = {member.data()};
    DISPID id = 0;
    if (SUCCEEDED(hr)) hr = login->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    if (SUCCEEDED(hr)) {
      Variant args[7];  // the last declared argument first
      args[6] = Variant::Text(FromUtf8(server));
      args[5] = Variant::I4(static_cast<LONG>(port));
      args[4] = Variant::Bool(tls);
      args[3] = Variant::Text(FromUtf8(user));
      args[2] = Variant::Text(FromUtf8(pin1 ? pin1 : ""));
      args[1] = Variant::Text(FromUtf8(pin2 ? pin2 : ""));
      args[0] = Variant::Bool(false);
      DISPPARAMS params{args, nullptr, 7, 0};
      hr = login->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    }
    if (FAILED(hr)) {
      std::fprintf(stderr, "host-login: the login object could not be used (0x%08X)\n", static_cast<unsigned>(hr));
    } else {
      auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kWaitSeconds);
      while (sink.result < 0 && std::chrono::steady_clock::now() < deadline) PumpMessagesFor(50);
      std::printf("host-login: %s\n", ResultText(sink.result, sink.userGuid, user, server, port).c_str());
      status = sink.result == TypeLib::LR_LOGIN_SUCCESSFUL ? 0 : 1;
    }
    if (point) point->Unadvise(cookie);
    if (library) ::dlclose(library);
  }
  if (!own.empty()) {
    SetRegistryFileForTesting("");
    std::filesystem::remove_all(own);
  }
  return status;
}
