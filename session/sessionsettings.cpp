// The session settings: server, port, TLS, user, PINs and session id. The setters that change
// who or where the session talks to tear the session down so that a later start logs in afresh.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "session/idrovikaneventsource.h"
#include "core/boundedtext.h"
#include "core/inisettings.h"
#include "core/pathmanager.h"
#include "session/connection.h"
#include "session/packethandlers.h"
#include "session/tileservices.h"

namespace {

constexpr int kTextFieldCharacters = 50;
constexpr int kHostCharacters = 127;
constexpr int kSessionIdBytes = 63;

// Copies at most `characters` UTF-16 units of text into a field (terminated); a shorter text is
// copied whole, never read past its terminator.
void StoreCut(WCHAR* field, int capacity, const WCHAR* text, int characters) {
  int count = capacity - 1 < characters ? capacity - 1 : characters;
  const int length = WcsLenSafe(text);
  if (length < count) count = length;
  WcsCopyN(field, capacity, text, count);
}

}  // namespace

// The reset drops what the client had queued and cuts the reply it was reading. Tile requests
// among them are handed back to the map, whose entries would otherwise wait as started for ever
// (or, for the cut one, be held back as a server failure); named requests of kind 0 go back to
// their owners, who would otherwise wait out their retry time.
void CConnection::DisposeHttpClient0() {
  if (!httpClients_[0]) return;
  static constexpr std::int32_t kHandedBack[] = {Session::kKindTile, Session::kKindDefault};
  const std::vector<DroppedRequest> dropped = httpClients_[0]->DisposeHandingBack(kHandedBack);
  ITileServices& tiles = GetTileServices();
  const auto handBack = Packets::GetPacketServices().RequestDropped;
  for (const DroppedRequest& request : dropped) {
    if (request.Kind == Session::kKindTile) {
      tiles.TileRequestDropped(request.Name.c_str());
    } else if (handBack != nullptr) {
      handBack(request.Name.c_str());
    }
  }
}

// Forgets who the session was: the session id, what HTTP client 0 had queued and every screen's
// vehicle data and the vehicle table. The caller marks the folder paths dirty once the new
// identity is stored, so a rebuild in between cannot bind the new account to the old folders.
void CConnection::ForgetSession() {
  sessionId_[0] = 0;
  DisposeHttpClient0();
  ResetScreensPacketData(true);
  if (const auto clear = Packets::GetPacketServices().ClearNodeTable) clear();
}

void CConnection::CopyAccountIdentity(std::u16string* serverAddress, std::u16string* user) const {
  std::uint32_t address = 0;
  {
    std::lock_guard<std::mutex> guard(identityLock_);
    address = serverAddress_;
    if (user != nullptr) user->assign(user_);
  }
  if (serverAddress != nullptr) {
    WCHAR text[Session::kServerHostCapacity] = {};
    transport_->FormatAddress(text, Session::kServerHostCapacity, address);
    serverAddress->assign(text);
  }
}

void CConnection::put_ServerAddr(const WCHAR* text) {
  if (text == nullptr || text[0] == 0) {
    serverHost_[0] = 0;
    {
      std::lock_guard<std::mutex> guard(identityLock_);
      serverAddress_ = 0;
    }
    GetPathManager().MarkDirty();
    sessionId_[0] = 0;
    DisposeHttpClient0();
    ClosePushHalf();
    return;
  }
  const std::uint32_t address = transport_->ResolveAddress(text);
  const bool changed = address != serverAddress_;
  if (changed) ForgetSession();
  StoreCut(serverHost_, Session::kServerHostCapacity, text, kHostCharacters);
  {
    std::lock_guard<std::mutex> guard(identityLock_);
    serverAddress_ = address;
  }
  if (changed) GetPathManager().MarkDirty();
  if (changed) {
    DisposeHttpClient0();
    CloseOnlineConnection();
  }
}

void CConnection::put_ServerPort(int port) {
  const auto value = static_cast<std::uint16_t>(port);
  if (value == serverPort_) return;
  serverPort_ = value;
  DisposeHttpClient0();
  ClosePushHalf();
}

void CConnection::put_UseSSL(bool on) {
  useTls_ = on;
  DisposeHttpClient0();
  ClosePushHalf();
}

void CConnection::put_User(const WCHAR* text) {
  if (text == nullptr || text[0] == 0) {
    {
      std::lock_guard<std::mutex> guard(identityLock_);
      user_[0] = 0;
    }
    GetPathManager().MarkDirty();
    sessionId_[0] = 0;
    DisposeHttpClient0();
    ClosePushHalf();
    return;
  }
  const bool changed = WcsCompareSafe(text, user_) != 0;
  if (changed) ForgetSession();
  {
    std::lock_guard<std::mutex> guard(identityLock_);
    StoreCut(user_, Session::kUserCapacity, text, kTextFieldCharacters);
  }
  if (changed) GetPathManager().MarkDirty();
  GetIniSettings().Load();
  if (changed) CloseOnlineConnection();
}

void CConnection::put_PIN1(const WCHAR* text) {
  std::memset(pin1_, 0, sizeof pin1_);
  if (text != nullptr) StoreCut(pin1_, Session::kPinCapacity, text, kTextFieldCharacters);
}

void CConnection::put_PIN2(const WCHAR* text) {
  std::memset(pin2_, 0, sizeof pin2_);
  if (text != nullptr) StoreCut(pin2_, Session::kPinCapacity, text, kTextFieldCharacters);
}

void CConnection::put_SessionId(const WCHAR* text) {
  sessionId_[0] = 0;
  if (text == nullptr) return;
  char converted[Session::kSessionIdCapacity * 4];
  WideToUtf8(converted, sizeof converted, text);
  // Cut at a character boundary so no partial UTF-8 sequence is kept.
  int length = StrLenSafe(converted);
  if (length > kSessionIdBytes) {
    length = kSessionIdBytes;
    while (length > 0 && (static_cast<unsigned char>(converted[length]) & 0xC0) == 0x80) --length;
  }
  StrCopyN(sessionId_, Session::kSessionIdCapacity, converted, length);
}

void CConnection::put_UseProxy(bool on) { ProxySettings::SetUseProxy(on); }

bool CConnection::get_UseProxy() const { return ProxySettings::GetUseProxy(); }

void CConnection::get_ServerAddr(WCHAR* dest, int capacity) const {
  if (dest == nullptr || capacity < 1) return;
  transport_->FormatAddress(dest, capacity, serverAddress_);
}

void CConnection::get_SessionId(WCHAR* dest, int capacity) const {
  if (dest == nullptr || capacity < 1) return;
  Utf8ToWide(dest, capacity < Session::kSessionIdCapacity + 1 ? capacity : Session::kSessionIdCapacity + 1,
             sessionId_);
}

bool CConnection::get_Online(IDrovikanEventSource* eventSource) const {
  if (eventSource == nullptr) return false;
  for (ScreenLink* link : screens_) {
    if (link != nullptr && link->EventSource == eventSource) return true;
  }
  return false;
}
