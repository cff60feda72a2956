#include "control/login.h"

#include <string>

#include "core/boundedtext.h"
#include "core/global.h"
#include "core/objectid.h"
#include "core/packetfields.h"
#include "net/proxysettings.h"
#include "session/connection.h"

namespace {

constexpr int kUserFieldBytes = 80;
constexpr int kEmailFieldBytes = 250;
constexpr int kRequestBytes = 300;

bool IsEmpty(const WCHAR* text) { return text == nullptr || text[0] == 0; }

bool ContainsApostrophe(const WCHAR* text) {
  for (const WCHAR* p = text; *p != 0; ++p) {
    if (*p == u'\'') return true;
  }
  return false;
}

// UTF-8 of text, escaped, within `bytes` (terminator included). An escape cut after its
// backslash would turn the following separator into an escaped character, so a dangling
// backslash is dropped.
std::string EscapedField(const WCHAR* text, int bytes) {
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  WideToUtf8(utf8.data(), bytes, text);
  std::string escaped(static_cast<std::size_t>(bytes), '\0');
  int length = EscapeField(escaped.data(), bytes, utf8.c_str());
  escaped.resize(static_cast<std::size_t>(length));
  std::size_t trailing = 0;
  while (trailing < escaped.size() && escaped[escaped.size() - 1 - trailing] == '\\') ++trailing;
  if (trailing % 2 == 1) escaped.pop_back();
  return escaped;
}

void ApplyServer(CConnection& connection, BSTR serverAddr, LONG serverPort, VARIANT_BOOL useProxy) {
  connection.put_ServerAddr(serverAddr);
  connection.put_ServerPort(serverPort);
  ProxySettings::SetUseProxy(useProxy != 0);
}

}  // namespace

std::string BuildForgotPasswordRequest(const WCHAR* username, const WCHAR* emailAddr, int userLanguage) {
  std::string user;
  if (!IsEmpty(username)) {
    if (ContainsApostrophe(username)) return {};
    user = EscapedField(username, kUserFieldBytes);
  }
  std::string email;
  if (!IsEmpty(emailAddr)) email = EscapedField(emailAddr, kEmailFieldBytes);
  if (!user.empty()) email.clear();  // the user name wins
  if (user.empty() && email.empty()) return {};
  std::string text = "U508," + user + "," + email + "," + std::to_string(userLanguage);
  if (text.size() >= static_cast<std::size_t>(kRequestBytes)) text.resize(kRequestBytes - 1);
  return text;
}

CLogin::CLogin() : events_(this) {}

HRESULT CLogin::FinalConstruct() {
  id_ = CG::NextObjectId();
  CG::GlobalInit();  // its result is not examined: the object works without a hidden window too
  counted_ = true;
  if (CConnection* connection = GetConnection()) connection->SetLoginObject(this);
  return S_OK;
}

void CLogin::FinalRelease() {
  if (CConnection* connection = GetConnection(); connection && connection->GetLoginObject() == this) {
    connection->SetLoginObject(nullptr);
  }
  if (counted_) CG::GlobalDispose();
  counted_ = false;
}

HRESULT CLogin::InternalQueryInterface(REFIID iid, void** out) {
  return QueryInterfaces<ILogin, Via<IDispatch, ILogin>, IConnectionPointContainer>(this, iid, out);
}

HRESULT CLogin::EnumConnectionPoints(IEnumConnectionPoints** points) {
  if (points) *points = nullptr;
  return E_NOTIMPL;
}

HRESULT CLogin::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  if (!point) return E_POINTER;
  *point = nullptr;
  if (iid != TypeLib::DIID__ILoginEvents) return CONNECT_E_NOCONNECTION;
  *point = &events_.Point();
  (*point)->AddRef();
  return S_OK;
}

HRESULT CLogin::StartSession(BSTR ServerAddr, LONG ServerPort, VARIANT_BOOL Https, BSTR User, BSTR PIN1, BSTR PIN2,
                             VARIANT_BOOL UseProxy) {
  bool valid = !IsEmpty(ServerAddr) && ServerPort >= 1 && ServerPort <= 65535 && !IsEmpty(User) && !IsEmpty(PIN1);
  if (!valid) {
    events_.Fire_LoginResult(TypeLib::LR_INVALID_PARAMETER, nullptr);
    return S_OK;
  }
  CConnection* connection = GetConnection();
  if (!connection) {
    events_.Fire_LoginResult(TypeLib::LR_UNABLE_TO_CONNECT_TO_SERVER, nullptr);
    return S_OK;
  }
  connection->put_ServerAddr(ServerAddr);
  connection->put_ServerPort(ServerPort);
  connection->put_UseSSL(Https != 0);
  connection->put_User(User);
  connection->put_PIN1(PIN1);
  connection->put_PIN2(PIN2);
  ProxySettings::SetUseProxy(UseProxy != 0);
  if (!connection->GetHttpClient(0)) {
    // No client can carry the request: the host hears so instead of waiting for a reply.
    events_.Fire_LoginResult(TypeLib::LR_UNABLE_TO_CONNECT_TO_SERVER, nullptr);
    return S_OK;
  }
  connection->SendPacket("U461\r\nU491\r\nLOGN", Session::kKindLogin, id_, 0, nullptr, false, false);
  return S_OK;
}

HRESULT CLogin::GetServerPasswordSupportStatus(BSTR ServerAddr, LONG ServerPort, VARIANT_BOOL UseProxy) {
  CConnection* connection = GetConnection();
  if (!connection) return S_OK;
  ApplyServer(*connection, ServerAddr, ServerPort, UseProxy);
  connection->SendPacket("U500", Session::kKindPasswordSupport, id_, 0, nullptr, false, false);
  return S_OK;
}

HRESULT CLogin::ForgotPassword(BSTR ServerAddr, LONG ServerPort, VARIANT_BOOL UseProxy, BSTR Username,
                               BSTR EmailAddr, TypeLib::LANGUAGE_LIST UserLanguage) {
  CConnection* connection = GetConnection();
  if (!connection) return S_OK;
  ApplyServer(*connection, ServerAddr, ServerPort, UseProxy);
  std::string text = BuildForgotPasswordRequest(Username, EmailAddr, UserLanguage);
  if (!text.empty()) connection->SendPacket(text.c_str(), Session::kKindForgotPassword, id_, 0, nullptr, false, false);
  return S_OK;
}

HRESULT CLogin::SetProxyLoginInfo(BSTR Username, BSTR Password) {
  ProxySettings::SetLoginInfo(Username, Password);
  return S_OK;
}

void CLogin::FireLoginResult(int code, const WCHAR* text) {
  events_.Fire_LoginResult(static_cast<TypeLib::LOGIN_RESULT>(code), text);
}
void CLogin::FireServerAddrChanged(const WCHAR* host, int port) { events_.Fire_ServerAddrChanged(host, port); }
void CLogin::FireUnhandledHttpStatus(int status, const WCHAR* header, const WCHAR* content) {
  events_.Fire_UnhandledHttpStatus(status, header, content);
}
void CLogin::FireServerPasswordSupportStatusReply(bool supported) {
  events_.Fire_ServerPasswordSupportStatusReply(supported ? VARIANT_TRUE : VARIANT_FALSE);
}
void CLogin::FireForgotPasswordReply(bool success, const WCHAR* description) {
  events_.Fire_ForgotPasswordReply(success ? VARIANT_TRUE : VARIANT_FALSE, description);
}
