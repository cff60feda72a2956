// The session members of the control: server, port, TLS, user and PINs, the session id, going
// online and offline, the user language, the locale, password change, packet injection, version
// comparison and text overrides. They store settings and trigger the one CConnection; the
// session's own states are its business. Every member returns S_OK (the conventions of
// control/idrovikan.h). PINs are write-only: no member reads them back and nothing logs them.
#include <cstring>
#include <memory>
#include <new>

#include "control/drovikan.h"
#include "control/memberconventions.h"
#include "core/boundedtext.h"
#include "core/packetfields.h"
#include "core/textbuilder.h"
#include "core/texttable.h"
#include "map/useroptions.h"
#include "mapobjects/sessionbinding.h"
#include "net/proxysettings.h"
#include "platform/win/codepage.h"
#include "session/connection.h"
#include "session/idrovikaneventsource.h"
#include "ui/tabscreen.h"

namespace {

// The host's server address, credentials and switches are passed to the one connection object,
// which then starts, ends or feeds the session. The values are held by CConnection, the proxy
// settings or the user options rather than by the control, so members that need the connection do
// nothing, or give an empty answer, while there is none. StartSession stores the settings first
// and starts afterwards; StopSession goes offline and then drops the session id. OwnEventSource
// tells the connection which control is calling and also decides which screen counts as current.
constexpr int kAddressCapacity = 64;
constexpr int kPinBytes = 80;
constexpr int kEscapedPinBytes = 127;
constexpr int kChangePasswordBytes = 256;
constexpr int kPacketBufferBytes = 1024;

// A PIN as the request carries it: UTF-8 of at most 80 bytes, escaped into at most 127; a null
// PIN gives the empty field.
void EscapePin(char (&escaped)[kEscapedPinBytes + 1], const WCHAR* pin) {
  escaped[0] = 0;
  if (pin == nullptr) return;
  char utf8[kPinBytes + 1];
  WideToUtf8(utf8, sizeof utf8, pin);
  EscapeField(escaped, sizeof escaped, utf8);
  std::memset(utf8, 0, sizeof utf8);
}

// The text table row whose key name equals name ignoring case, or null.
const WCHAR* FindKeyNameNoCase(const WCHAR* name) {
  if (name == nullptr || name[0] == 0) return nullptr;
  for (const TextRow& row : kTextRows) {
    // Returns the table's own spelling, not the caller's, so SetLangString registers an override
    // under the exact key name whatever case the host used. Rows without a name are skipped.
    if (row.Name != nullptr && WcsICompareSafe(row.Name, name) == 0) return row.Name;
  }
  return nullptr;
}

}  // namespace

// The identity this control shows to the connection. StartSession, get_Online and put_Online all
// pass it, so they must agree on the same source. HasCurrentScreen and CurrentScreenId accept a
// null result.
IDrovikanEventSource* CDrovikan::OwnEventSource() {
  // A control class that is its own event source (the members' test control) answers for itself.
  if (auto* self = dynamic_cast<IDrovikanEventSource*>(this)) return self;
  return EventSource();
}

bool CDrovikan::HasCurrentScreen() {
  IDrovikanEventSource* source = OwnEventSource();
  return source != nullptr && source->GetCurrentScreen() != nullptr;
}

// Gives -1 when there is no event source; put_Online then looks for a substitute, and GetControlId
// hands the -1 to the host.
int CDrovikan::CurrentScreenId() {
  IDrovikanEventSource* source = OwnEventSource();
  return source != nullptr ? source->GetCurrentScreenId() : -1;
}

// Checks every required value before storing the first one, so a refused call leaves the earlier
// settings whole. PIN2 may be null or empty. The host gets S_OK either way and can ask get_Online
// for the outcome.
HRESULT CDrovikan::StartSession(BSTR ServerAddr, LONG ServerPort, BSTR User, BSTR PIN1, BSTR PIN2,
                                VARIANT_BOOL UseProxy) {
  CConnection* connection = GetConnection();
  if (connection == nullptr) return S_OK;
  // Ports outside 1 to 65535 are refused here, whereas put_ServerPort cuts them down to 16 bits.
  if (ServerAddr == nullptr || ServerAddr[0] == 0 || ServerPort < 1 || ServerPort > 65535) return S_OK;
  if (User == nullptr || User[0] == 0 || PIN1 == nullptr || PIN1[0] == 0) return S_OK;
  connection->put_ServerAddr(ServerAddr);
  connection->put_ServerPort(ServerPort);
  connection->put_User(User);
  connection->put_PIN1(PIN1);
  connection->put_PIN2(PIN2);
  connection->put_UseProxy(Members::IsTrue(UseProxy));
  // Comes last, because the session is to start with the values stored above.
  connection->StartControlSession(OwnEventSource());
  return S_OK;
}

HRESULT CDrovikan::StopSession() {
  // Runs while the session id is still set; in reverse order the connection would go offline
  // without one. When there is no current screen put_Online does nothing, and only the id is
  // cleared.
  put_Online(VARIANT_FALSE);
  put_SessionId(nullptr);
  return S_OK;
}

HRESULT CDrovikan::get_ServerAddr(BSTR* pVal) {
  if (pVal == nullptr) return S_OK;
  // Starts out empty, so without a connection StoreText receives an empty text rather than stack
  // contents.
  WCHAR address[kAddressCapacity] = {};
  if (const CConnection* connection = GetConnection()) connection->get_ServerAddr(address, kAddressCapacity);
  Members::StoreText(pVal, address);
  return S_OK;
}

HRESULT CDrovikan::put_ServerAddr(BSTR newVal) {
  if (CConnection* connection = GetConnection()) connection->put_ServerAddr(newVal);
  return S_OK;
}

HRESULT CDrovikan::get_ServerPort(LONG* pVal) {
  if (pVal == nullptr) return S_OK;
  if (const CConnection* connection = GetConnection()) *pVal = connection->get_ServerPort();
  return S_OK;
}

HRESULT CDrovikan::put_ServerPort(LONG newVal) {
  // Keeps the low 16 bits: 65979 is stored as 443 (65979 - 65536), and -1 as 65535.
  if (CConnection* connection = GetConnection()) connection->put_ServerPort(newVal & 0xFFFF);
  return S_OK;
}

HRESULT CDrovikan::get_User(BSTR* pVal) {
  if (pVal == nullptr) return S_OK;
  const CConnection* connection = GetConnection();
  Members::StoreText(pVal, connection != nullptr ? connection->get_User() : nullptr);
  return S_OK;
}

HRESULT CDrovikan::put_User(BSTR newVal) {
  CConnection* connection = GetConnection();
  if (connection == nullptr) return S_OK;
  connection->put_User(newVal);
  // The current screen's online list applies its saved alignment again once the connection holds
  // the new user. Other screens are not touched here.
  if (TabScreen* screen = CurrentScreen()) screen->OnlineListPane().ApplySavedListAlign();
  return S_OK;
}

// Write-only: a PIN never leaves the control again, so both read as NULL.
HRESULT CDrovikan::get_PIN1(BSTR* pVal) {
  Members::StoreText(pVal, nullptr);
  return S_OK;
}

HRESULT CDrovikan::put_PIN1(BSTR newVal) {
  if (CConnection* connection = GetConnection()) connection->put_PIN1(newVal);
  return S_OK;
}

HRESULT CDrovikan::get_PIN2(BSTR* pVal) {
  Members::StoreText(pVal, nullptr);
  return S_OK;
}

HRESULT CDrovikan::put_PIN2(BSTR newVal) {
  if (CConnection* connection = GetConnection()) connection->put_PIN2(newVal);
  return S_OK;
}

// Read from the proxy settings directly, so it answers without a connection, although setting the
// switch needs one.
HRESULT CDrovikan::get_UseProxy(VARIANT_BOOL* pVal) {
  if (pVal != nullptr) *pVal = Members::ToVariantBool(ProxySettings::GetUseProxy());
  return S_OK;
}

HRESULT CDrovikan::put_UseProxy(VARIANT_BOOL newVal) {
  if (CConnection* connection = GetConnection()) connection->put_UseProxy(Members::IsTrue(newVal));
  return S_OK;
}

HRESULT CDrovikan::get_SessionId(BSTR* pVal) {
  if (pVal == nullptr) return S_OK;
  WCHAR id[Session::kSessionIdCapacity + 1] = {};
  if (const CConnection* connection = GetConnection()) connection->get_SessionId(id, Session::kSessionIdCapacity + 1);
  Members::StoreText(pVal, id);
  return S_OK;
}

HRESULT CDrovikan::put_SessionId(BSTR newVal) {
  // An empty string is turned into null, so the connection sees a single form of "no id", the same
  // one StopSession passes.
  if (CConnection* connection = GetConnection()) connection->put_SessionId(newVal != nullptr && newVal[0] != 0 ? newVal : nullptr);
  return S_OK;
}

HRESULT CDrovikan::get_Online(VARIANT_BOOL* pVal) {
  if (pVal == nullptr) return S_OK;
  const CConnection* connection = GetConnection();
  *pVal = Members::ToVariantBool(connection != nullptr && connection->get_Online(OwnEventSource()));
  return S_OK;
}

// Both directions need a connection and a current screen. Going online ends after the connection
// has been told; going offline also releases the surface and has the map objects send their list
// requests for a view.
HRESULT CDrovikan::put_Online(VARIANT_BOOL newVal) {
  CConnection* connection = GetConnection();
  if (connection == nullptr || !HasCurrentScreen()) return S_OK;
  const bool on = Members::IsTrue(newVal);
  if (TabScreen* screen = CurrentScreen()) screen->SetOnlineMode(on ? 1 : 0);
  connection->put_Online(on, OwnEventSource());
  if (on) return S_OK;
  ReleaseSurface();
  int viewId = CurrentScreenId();
  // The id is read after going offline. If it is -1, the first slot that has a map pane lends its
  // view id: with slots 0 and 1 empty and view 7 in slot 2, viewId becomes 7. If no slot has a
  // pane it stays 0.
  if (viewId == -1) {
    viewId = 0;
    for (int slot = 0; slot < Session::kMaxScreens; ++slot) {
      const ScreenLink* link = connection->GetScreenSlot(slot);
      if (link != nullptr && link->MapPane != nullptr) {
        viewId = link->MapPane->GetViewId();
        break;
      }
    }
  }
  MapObjects::SendListRequestsOfSession(viewId);
  return S_OK;
}

HRESULT CDrovikan::get_UserLanguage(TypeLib::LANGUAGE_LIST* pVal) {
  if (pVal != nullptr) *pVal = static_cast<TypeLib::LANGUAGE_LIST>(GetUserLanguage());
  return S_OK;
}

HRESULT CDrovikan::put_UserLanguage(TypeLib::LANGUAGE_LIST newVal) {
  if (CConnection* connection = GetConnection()) connection->SetUserLanguage(newVal);
  return S_OK;
}

HRESULT CDrovikan::ProcessPacket(BSTR strPacket) {
  CConnection* connection = GetConnection();
  if (connection == nullptr || strPacket == nullptr || strPacket[0] == 0) return S_OK;
  // The length comes from the BSTR's own prefix, so a zero character inside the text does not end
  // the conversion early.
  const int units = static_cast<int>(SysStringLen(strPacket));
  // Every UTF-16 unit takes at most 3 bytes in any code page we convert to, so nothing is cut.
  char small[kPacketBufferBytes];
  std::unique_ptr<char[]> large;
  char* line = small;
  const int capacity = units * 3 + 1;
  // 341 units need 341 * 3 + 1 = 1024 bytes and still fit on the stack; from 342 on the heap is
  // used.
  if (capacity > kPacketBufferBytes) {
    // The nothrow form keeps a C++ exception from crossing the COM boundary; if memory runs out,
    // the packet is dropped.
    large.reset(new (std::nothrow) char[static_cast<std::size_t>(capacity)]);
    if (!large) return S_OK;
    line = large.get();
  }
  const TextConversion converted = ConvertWideToCodePage(GetACP(), 0, strPacket, units, line, capacity - 1);
  // The conversion was given capacity - 1 bytes, which leaves room for this terminator.
  line[converted.units] = 0;
  connection->ProcessPacket(line, true, 0, Session::kKindDefault, 0, 0, nullptr);
  connection->FinishPacketBatch();
  return S_OK;
}

HRESULT CDrovikan::SetProxyLoginInfo(BSTR Username, BSTR Password) {
  ProxySettings::SetLoginInfo(Username, Password);
  return S_OK;
}

HRESULT CDrovikan::get_Locale(BSTR* pVal) {
  if (pVal != nullptr) Members::StoreText(pVal, GetUserOptions().Locale);
  return S_OK;
}

HRESULT CDrovikan::put_Locale(BSTR newVal) {
  WCHAR* locale = GetUserOptions().Locale;
  // The size is taken from the member array, since locale is just a pointer. Clearing first means
  // that a null or empty newVal removes the locale and that a shorter one leaves no tail of the
  // old.
  std::memset(locale, 0, sizeof(GetUserOptions().Locale));
  if (newVal == nullptr || newVal[0] == 0) return S_OK;
  const int length = WcsLenSafe(newVal);
  WcsCopyN(locale, kLocaleCapacity, newVal, length < kLocaleCapacity - 1 ? length : kLocaleCapacity - 1);
  return S_OK;
}

HRESULT CDrovikan::SendUserSettings() {
  MapObjects::SendUserSettingsOfSession();
  return S_OK;
}

// With "A" as the first PIN the request reads "U497,A"; a second PIN "B" makes it "U497,A,B", and
// an empty but non-null second PIN gives "U497,A,", with its field present and empty.
HRESULT CDrovikan::ChangePassword(BSTR NewPIN1, BSTR NewPIN2) {
  CConnection* connection = GetConnection();
  if (connection == nullptr) return S_OK;
  char pin1[kEscapedPinBytes + 1];
  char pin2[kEscapedPinBytes + 1];
  EscapePin(pin1, NewPIN1);
  EscapePin(pin2, NewPIN2);
  char request[kChangePasswordBytes];
  // A null second PIN leaves its field out, so ChangePassword(NULL, NULL) sends "U497,".
  ConcatTextA_s4(request, sizeof request, "U497,", pin1, NewPIN2 != nullptr ? "," : "", pin2);
  std::memset(pin1, 0, sizeof pin1);
  std::memset(pin2, 0, sizeof pin2);
  // The new PINs never travel in a URL: the request goes in a POST body.
  connection->SendPacket(request, Session::kKindDefault, 0, 0, nullptr, true, false);
  std::memset(request, 0, sizeof request);
  return S_OK;
}

HRESULT CDrovikan::get_UserGUID(BSTR* pVal) {
  if (pVal == nullptr) return S_OK;
  const CConnection* connection = GetConnection();
  Members::StoreText(pVal, connection != nullptr ? connection->GetUserGuid() : nullptr);
  return S_OK;
}

HRESULT CDrovikan::LoadDefinitions() { return S_OK; }

// The host's version is the first operand and the control's own the second; swapping them would
// turn the answer round.
HRESULT CDrovikan::IsVersionGreater(BSTR AxVersion, VARIANT_BOOL* pVal) {
  if (pVal == nullptr) return S_OK;
  *pVal = Members::ToVariantBool(Members::IsVersionGreater(AxVersion, Members::kControlVersion));
  return S_OK;
}

HRESULT CDrovikan::SetLangString(BSTR strEnum, BSTR strString) {
  if (const WCHAR* name = FindKeyNameNoCase(strEnum)) SetTextOverride(name, strString);
  return S_OK;
}

HRESULT CDrovikan::get_UseSSL(VARIANT_BOOL* pVal) {
  if (pVal == nullptr) return S_OK;
  const CConnection* connection = GetConnection();
  *pVal = Members::ToVariantBool(connection != nullptr && connection->get_UseSSL());
  return S_OK;
}

HRESULT CDrovikan::put_UseSSL(VARIANT_BOOL newVal) {
  if (CConnection* connection = GetConnection()) connection->put_UseSSL(Members::IsTrue(newVal));
  return S_OK;
}

HRESULT CDrovikan::GetControlId(LONG* pVal) {
  if (pVal != nullptr) *pVal = CurrentScreenId();
  return S_OK;
}
