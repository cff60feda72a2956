// The vehicle command members: each turns one host call into one request line for the
// application server (a display-terminal message or menu, a call request, odometer commands, the
// current location, fuel blockage, a vehicle's image name, the user's e-mail address, packets to
// other users) and queues it on the one CConnection. None waits for the answer; the answers come
// back as server packets and reach the host as events.
//
// Line rules shared by every member here: a vehicle id goes into the line as it stands and so
// must be free of CR, LF and commas (else nothing is sent); every free text from the host is
// escaped as a packet field; a line longer than its buffer shortens only its last, free-text
// field, and a line whose fixed fields alone would not fit is not sent at all. UI thread only.
#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "control/drovikan.h"
#include "control/memberconventions.h"
#include "core/boundedtext.h"
#include "core/diagnosticlog.h"
#include "core/packetfields.h"
#include "core/textbuilder.h"
#include "platform/win/codepage.h"
#include "session/connection.h"
#include "session/vehicletables.h"

namespace {

constexpr int kNodeBytes = 256;
constexpr int kShortNodeBytes = 128;
constexpr int kReplyBytes = 80;
constexpr int kMessageBytes = 256;
constexpr int kTextMessageLineBytes = 512;
constexpr int kMenuLineBytes = 256;
constexpr int kPhoneBytes = 32;
constexpr int kCallLineBytes = 128;
constexpr int kOdoLineBytes = 256;
constexpr int kCalibrationLineBytes = 128;
constexpr int kKmTextUnits = 80;
constexpr int kFuelLineBytes = 256;
constexpr int kImageNameBytes = 260;
constexpr int kImageNameLineBytes = 300;
constexpr int kEmailBytes = 256;
constexpr int kEmailLineBytes = 256;
constexpr int kToUserBytes = 100;

constexpr LONG kCalibrationSent = 0;
constexpr LONG kCalibrationMissing = 1;
constexpr LONG kCalibrationInvalid = 2;

bool IsEmpty(const WCHAR* text) { return text == nullptr || text[0] == 0; }

void LogRefused(const WCHAR* member, const WCHAR* text) {
  LogWrite(GetDiagnosticLog(), LOG_ERROR, u"drovikan", member, __LINE__, text);
}

// The length of the leading part of an escaped text that holds whole characters and whole
// escapes only, within maxBytes. Every backslash of an escaped text starts a two-byte escape;
// multiByte marks UTF-8 text, whose continuation bytes never begin a character.
size_t WholeFieldPrefix(std::string_view escaped, size_t maxBytes, bool multiByte) {
  size_t end = 0;
  while (end < escaped.size()) {
    size_t next = end + 1;
    if (escaped[end] == '\\') {
      next = end + 2;
    } else if (multiByte) {
      while (next < escaped.size() && (static_cast<unsigned char>(escaped[next]) & 0xC0) == 0x80) ++next;
    }
    if (next > escaped.size() || next > maxBytes) break;
    end = next;
  }
  return end;
}

// text converted (UTF-8, or the system code page when ansi) into sourceBytes, then escaped into
// escapedBytes; both counts include the terminator. An escape cut in half at the end is dropped.
std::string EscapedField(const WCHAR* text, int sourceBytes, int escapedBytes, bool ansi) {
  std::string source(static_cast<size_t>(sourceBytes), '\0');
  if (ansi) {
    WideToAnsi(source.data(), sourceBytes, text);
  } else {
    WideToUtf8(source.data(), sourceBytes, text);
  }
  std::string escaped(static_cast<size_t>(escapedBytes), '\0');
  const int length = EscapeField(escaped.data(), escapedBytes, source.c_str());
  escaped.resize(static_cast<size_t>(length));
  escaped.resize(WholeFieldPrefix(escaped, escaped.size(), !ansi));
  return escaped;
}

// A vehicle id as a request field: UTF-8 cut to bytes (with the terminator).
std::string NodeField(const WCHAR* node, int bytes) {
  std::string field(static_cast<size_t>(bytes), '\0');
  WideToUtf8(field.data(), bytes, node);
  field.resize(std::char_traits<char>::length(field.c_str()));
  return field;
}

// fixed + freeText in a buffer of lineBytes (with the terminator): the free text is shortened to
// what fits, at a whole character and a whole escape. False (and a logged error) when the fixed
// part alone does not fit.
bool ComposeLine(std::string& line, std::string fixed, std::string_view freeText, int lineBytes, bool multiByte,
                 const WCHAR* member) {
  const size_t room = static_cast<size_t>(lineBytes - 1);
  if (fixed.size() > room) {
    LogRefused(member, u"Request fields do not fit the request line; nothing sent");
    return false;
  }
  line = std::move(fixed);
  line.append(freeText.substr(0, WholeFieldPrefix(freeText, room - line.size(), multiByte)));
  return true;
}

void Send(const std::string& line, bool forcePost = false) {
  if (CConnection* connection = GetConnection()) {
    connection->SendPacket(line.c_str(), Session::kKindDefault, 0, 0, nullptr, forcePost, false);
  }
}

// "CODE," node for the members whose line is the code and the vehicle id only.
void SendNodeRequest(const char* code, BSTR node, int nodeBytes, int lineBytes, const WCHAR* member) {
  if (!Members::IsRequestSafeNodeId(node, member)) return;
  std::string line;
  if (ComposeLine(line, std::string(code) + "," + NodeField(node, nodeBytes), {}, lineBytes, true, member)) Send(line);
}

// A count of decimal digits only; false for anything else or a value past 64 bits.
bool ParseCount(const WCHAR* text, std::int64_t* value) {
  std::string digits;
  for (const WCHAR* p = text; *p != 0; ++p) {
    if (*p < u'0' || *p > u'9') return false;
    digits.push_back(static_cast<char>(*p));
  }
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), *value);
  return result.ec == std::errc() && result.ptr == digits.data() + digits.size();
}

// A distance in km with a comma or a dot as decimal point (at most 80 characters read); false
// unless it is greater than 0.
bool ParseKm(const WCHAR* text, double* value) {
  WCHAR copy[kKmTextUnits + 1];
  WcsCopyN(copy, kKmTextUnits + 1, text, std::min(WcsLenSafe(text), kKmTextUnits));
  WcsReplaceChar(copy, -1, u',', u'.');
  *value = WcsToDouble(copy);
  return *value > 0;
}

// A vehicle id that may go into a line even when empty (the image-name request sends an empty
// field for a node without an id).
bool IsSafeOrEmptyNodeId(const std::u16string& id, const WCHAR* member) {
  return id.empty() || Members::IsRequestSafeNodeId(id.c_str(), member);
}

// A packet text in full: UTF-8, escaped, no limit of its own (the request goes out as a POST).
std::string EscapedPacket(const WCHAR* packet) {
  const std::string utf8 = ToUtf8(std::u16string_view(packet, static_cast<size_t>(WcsLenSafe(packet))));
  std::string escaped(2 * utf8.size() + 1, '\0');
  escaped.resize(static_cast<size_t>(EscapeField(escaped.data(), static_cast<int>(escaped.size()), utf8.c_str())));
  return escaped;
}

}  // namespace

HRESULT CDrovikan::SendDispTextMessage(BSTR Node, BSTR TextMessage, BSTR Reply1, BSTR Reply2, BSTR Reply3) {
  constexpr const WCHAR* kMember = u"SendDispTextMessage";
  if (IsEmpty(TextMessage) || !Members::IsRequestSafeNodeId(Node, kMember)) return S_OK;
  std::string fixed = "DISN," + NodeField(Node, kNodeBytes) + ",0,YES,";
  for (BSTR reply : {Reply1, Reply2, Reply3}) fixed += EscapedField(reply, kReplyBytes, kReplyBytes, true) + ",";
  const std::string message = EscapedField(TextMessage, kMessageBytes, kMessageBytes, true);
  std::string line;
  if (ComposeLine(line, std::move(fixed), message, kTextMessageLineBytes, false, kMember)) Send(line);
  return S_OK;
}

HRESULT CDrovikan::SendDispMenu(BSTR Node, LONGLONG RootID) {
  constexpr const WCHAR* kMember = u"SendDispMenu";
  if (!Members::IsRequestSafeNodeId(Node, kMember)) return S_OK;
  std::string line;
  if (ComposeLine(line, "U424," + NodeField(Node, kNodeBytes) + "," + std::to_string(RootID), {}, kMenuLineBytes,
                  true, kMember)) {
    Send(line);
  }
  return S_OK;
}

HRESULT CDrovikan::CallRequest(BSTR Node, BSTR PhoneNo) {
  constexpr const WCHAR* kMember = u"CallRequest";
  if (IsEmpty(PhoneNo) || !Members::IsRequestSafeNodeId(Node, kMember)) return S_OK;
  const std::string phone = EscapedField(PhoneNo, kPhoneBytes, kPhoneBytes, false);
  std::string line;
  if (ComposeLine(line, "CALR," + NodeField(Node, kNodeBytes) + ",", phone, kCallLineBytes, true, kMember)) Send(line);
  return S_OK;
}

HRESULT CDrovikan::OdoCountRequest(BSTR Node) {
  SendNodeRequest("U358", Node, kNodeBytes, kOdoLineBytes, u"OdoCountRequest");
  return S_OK;
}

HRESULT CDrovikan::OdoCountCalibration(BSTR Node, BSTR StartOdoCount, BSTR StartKm, BSTR EndOdoCount, BSTR EndKm,
                                       VARIANT_BOOL SetOdometer, LONG* pVal) {
  constexpr const WCHAR* kMember = u"OdoCountCalibration";
  LONG result = kCalibrationMissing;
  if (!IsEmpty(Node) && !IsEmpty(StartOdoCount) && !IsEmpty(StartKm) && !IsEmpty(EndOdoCount) && !IsEmpty(EndKm)) {
    result = kCalibrationInvalid;
    std::int64_t startCount = 0;
    std::int64_t endCount = 0;
    double startKm = 0;
    double endKm = 0;
    std::string line;
    if (ParseCount(StartOdoCount, &startCount) && ParseKm(StartKm, &startKm) && ParseCount(EndOdoCount, &endCount) &&
        ParseKm(EndKm, &endKm) && startCount < endCount && endKm > startKm &&
        Members::IsRequestSafeNodeId(Node, kMember) &&
        ComposeLine(line,
                    "U356," + NodeField(Node, kNodeBytes) + "," + std::to_string(startCount) + "," +
                        FixedSixDecimals(startKm) + "," + std::to_string(endCount) + "," + FixedSixDecimals(endKm) + "," +
                        (Members::IsTrue(SetOdometer) ? "1" : "0"),
                    {}, kCalibrationLineBytes, true, kMember)) {
      Send(line);
      result = kCalibrationSent;
    }
  }
  if (pVal != nullptr) *pVal = result;
  return S_OK;
}

HRESULT CDrovikan::GetCurrentLocation(BSTR Node) {
  SendNodeRequest("U466", Node, kNodeBytes, kNodeBytes + 5, u"GetCurrentLocation");
  return S_OK;
}

HRESULT CDrovikan::BlockFuel(BSTR Node) {
  SendNodeRequest("U495", Node, kShortNodeBytes, kFuelLineBytes, u"BlockFuel");
  return S_OK;
}

HRESULT CDrovikan::UnblockFuel(BSTR Node) {
  SendNodeRequest("U496", Node, kShortNodeBytes, kFuelLineBytes, u"UnblockFuel");
  return S_OK;
}

HRESULT CDrovikan::GetFuelBlockageState(BSTR Node) {
  SendNodeRequest("U499", Node, kShortNodeBytes, kFuelLineBytes, u"GetFuelBlockageState");
  return S_OK;
}

HRESULT CDrovikan::SetImageName(LONG NodeIndex, BSTR Value) {
  constexpr const WCHAR* kMember = u"SetImageName";
  CNode* node = GetVehicleTables().Nodes.Get(NodeIndex);
  if (node == nullptr) return S_OK;
  node->ImageName.assign(Value != nullptr ? Value : u"");
  if (!IsSafeOrEmptyNodeId(node->VehicleId, kMember)) return S_OK;
  const std::string name = EscapedField(Value, kImageNameBytes, kImageNameBytes, false);
  std::string line;
  if (ComposeLine(line, "U367," + NodeField(node->VehicleId.c_str(), kNodeBytes) + ",", name, kImageNameLineBytes,
                  true, kMember)) {
    Send(line);
  }
  return S_OK;
}

HRESULT CDrovikan::SetEmailAddr(BSTR Email) {
  std::string line;
  if (ComposeLine(line, "U505,", EscapedField(Email, kEmailBytes, kEmailBytes, false), kEmailLineBytes, true,
                  u"SetEmailAddr")) {
    Send(line);
  }
  return S_OK;
}

HRESULT CDrovikan::GetEmailAddr() {
  Send("U506");
  return S_OK;
}

HRESULT CDrovikan::SendPacketToUser(BSTR ToUser, BSTR Packet) {
  if (IsEmpty(ToUser) || IsEmpty(Packet)) return S_OK;
  Send("U598," + EscapedField(ToUser, kToUserBytes, kToUserBytes, false) + "," + EscapedPacket(Packet), true);
  return S_OK;
}

HRESULT CDrovikan::SendPacketToUserGroup(BSTR Packet) {
  if (IsEmpty(Packet)) return S_OK;
  Send("U599," + EscapedPacket(Packet), true);
  return S_OK;
}
