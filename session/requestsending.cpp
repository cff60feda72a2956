// Request sending: the form of every request to the application server, the per-host HTTP
// clients for other hosts, and the request id "lid".
#include <cstring>

#include "core/boundedtext.h"
#include "core/global.h"
#include "platform/win/clock.h"
#include "platform/win/random.h"
#include "session/connection.h"
#include "session/sessionlog.h"

namespace {

constexpr int kIdentityValueCapacity = 80;  // bytes of UTF-8 per identity value
constexpr int kLidRandomSpan = 122;
constexpr int kLidRandomBase = 48;

bool IsLidCharacter(int c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

void SessionRequest::AddParameter(const char* name, const char* value) {
  if (name == nullptr || *name == 0 || value == nullptr || *value == 0) return;
  Query += Query.empty() ? '?' : '&';
  AppendUrlEncoded(Query, name);
  Query += '=';
  AppendUrlEncoded(Query, value);
}

const char* CConnection::GetLid() {
  if (lid_[0] != 0) return lid_;
  SeedRandom15(GetTickCount());
  int kept = 0;
  while (kept < Session::kLidCapacity) {
    const int c = static_cast<int>(static_cast<double>(Random15()) / kRandom15Max * kLidRandomSpan + kLidRandomBase);
    if (IsLidCharacter(c)) lid_[kept++] = static_cast<char>(c);
  }
  lid_[Session::kLidCapacity - 1] = 0;
  return lid_;
}

void CConnection::BuildPacketRequest(SessionRequest& request, const char* packetText, std::int32_t kind,
                                     std::int32_t id1, std::int32_t id2, const WCHAR* name, bool forcePost) {
  bool carriesPins = false;
  if (sessionId_[0] != 0) {
    request.AddParameter("sid", sessionId_);
  } else if (user_[0] != 0) {
    char user[kIdentityValueCapacity];
    char pin1[kIdentityValueCapacity];
    char pin2[kIdentityValueCapacity];
    WideToUtf8(user, kIdentityValueCapacity, user_);
    WideToUtf8(pin1, kIdentityValueCapacity, pin1_);
    WideToUtf8(pin2, kIdentityValueCapacity, pin2_);
    request.AddParameter("user", user);
    request.AddParameter("pin1", pin1);
    request.AddParameter("pin2", pin2);
    carriesPins = pin1[0] != 0 || pin2[0] != 0;
    std::memset(pin1, 0, sizeof pin1);
    std::memset(pin2, 0, sizeof pin2);
  }
  request.AddParameter("lid", GetLid());
  request.AddParameter("pkt", packetText);
  request.AddParameter("axver", Session::kAxVersion);
  request.AddParameter("ld", "1");
  request.AddParameter("app", CG::AppName[0] != 0 ? CG::AppName : Session::kDefaultAppName);
  StrCopy(request.Path, SessionRequest::kPathCapacity, Session::kRequestPath);
  request.Kind = kind;
  request.Id1 = id1;
  request.Id2 = id2;
  if (name != nullptr) WcsCopy(request.Name, SessionRequest::kNameCapacity, name);
  // PINs never travel in a URL: a form that carries them goes in a POST body.
  request.Post = request.FormLength() > Session::kMaxGetFormBytes || forcePost || carriesPins;
}

void CConnection::SendPacket(const char* packetText, std::int32_t kind, std::int32_t id1, std::int32_t id2,
                             const WCHAR* name, bool forcePost, bool secondQueue) {
  if (packetText == nullptr || *packetText == 0 || !httpClients_[0]) return;
  // Bound to another text of the server (the same address written another way), the client would
  // drop what it has queued when this request rebinds it: it is reset first, which hands those
  // requests back to their owners.
  const WCHAR* bound = httpClients_[0]->GetHost();
  if (bound != nullptr && bound[0] != 0 && WcsCompareSafe(bound, serverHost_) != 0) DisposeHttpClient0();
  SessionRequest request;
  BuildPacketRequest(request, packetText, kind, id1, id2, name, forcePost);
  httpClients_[0]->Get(serverHost_, serverPort_, useTls_, request, secondQueue, blockingDownload_ != 0);
}

void CConnection::SendHttpRequest(const WCHAR* host, int port, bool https, const char* path, std::int32_t kind,
                                  std::int32_t id1, std::int32_t id2, const WCHAR* name, bool post,
                                  const char* const (*parameters)[2], int parameterCount, const char* referer) {
  if (host == nullptr || *host == 0 || path == nullptr || *path == 0) return;
  // Checked before a client is made for the host: a refused request must not take a slot.
  if (StrLenSafe(path) >= SessionRequest::kPathCapacity) {
    Session::LogInfo(u"requestsending", u"CConnection::SendHttpRequest", __LINE__, u"NOT ENOUGH ARRAY SIZE");
    return;
  }
  // A client serves one host (its text compared case-sensitively) and port: a client asked for
  // another port would rebind and drop the requests waiting for the first.
  int chosen = -1;
  for (int slot = 1; slot < Session::kMaxHttpClients && chosen < 0; ++slot) {
    const ISessionHttpClient* client = httpClients_[slot].get();
    if (client != nullptr && WcsCompareSafe(client->GetHost(), host) == 0 && client->GetPort() == port) chosen = slot;
  }
  // Else a free slot, or a client bound to nothing (one whose host was refused, unresolvable say),
  // so that refused hosts do not use up the clients.
  for (int slot = 1; slot < Session::kMaxHttpClients && chosen < 0; ++slot) {
    const ISessionHttpClient* client = httpClients_[slot].get();
    if (client == nullptr || client->GetHost()[0] == 0) chosen = slot;
  }
  if (chosen < 0) return;
  if (!httpClients_[chosen]) {
    httpClients_[chosen] = transport_->NewHttpClient(this);
    if (!httpClients_[chosen]) return;
  }
  SessionRequest request;
  request.Kind = kind;
  request.Id1 = id1;
  request.Id2 = id2;
  request.Post = post;
  // A tile server that holds a reply open must not hold up the map's other tiles on its host.
  if (kind == Session::kKindTile) request.ReplyTimeoutMs = Session::kTileReplyTimeoutMs;
  if (referer != nullptr && StrCopy(request.Referer, SessionRequest::kRefererCapacity, referer) < 0) {
    request.Referer[0] = 0;
  }
  if (name != nullptr) WcsCopy(request.Name, SessionRequest::kNameCapacity, name);
  if (StrCopy(request.Path, SessionRequest::kPathCapacity, path) < 0) return;
  for (int i = 0; i < parameterCount && parameters != nullptr; ++i) {
    const char* key = parameters[i][0];
    const char* value = parameters[i][1];
    if (key != nullptr && *key != 0 && value != nullptr) request.AddParameter(key, value);
  }
  httpClients_[chosen]->Get(host, port, https, request, false, blockingDownload_ != 0);
}

ISessionHttpClient* CConnection::GetHttpClient(int slot) const {
  if (slot < 0 || slot >= Session::kMaxHttpClients) return nullptr;
  return httpClients_[slot].get();
}

void CConnection::RemoveQueuedRequests(std::int32_t kind) {
  for (const auto& client : httpClients_) {
    if (client) client->RemoveByType(kind);
  }
}

bool CConnection::IsRequestQueued(const WCHAR* name) const {
  if (name == nullptr) return false;
  for (const auto& client : httpClients_) {
    if (client && client->ContainsName(name)) return true;
  }
  return false;
}
