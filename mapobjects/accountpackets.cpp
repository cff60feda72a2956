// Account answers (user GUID, e-mail address, password support, forgotten password) and the
// single events the host shows its user (a failed task, fuel blockage, a generic input, an SMS, a
// packet from another user).
#include <algorithm>
#include <cstring>
#include <string>

#include "session/idrovikaneventsource.h"
#include "core/diagnosticlog.h"
#include "core/texttable.h"
#include "core/texttablekeys.h"
#include "mapobjects/packetwire.h"
#include "mapobjects/sessiontables.h"

namespace MapObjects {

namespace {

constexpr int kMaxFields = 64;
constexpr std::int32_t kKindPasswordSupport = 4;
constexpr std::int32_t kKindForgotPassword = 5;
// True is -1, not 1, as with COM's VARIANT_BOOL, where true has all bits set; a receiver comparing
// with that constant would miss a plain 1.
constexpr short kTrue = -1;
constexpr short kFalse = 0;

std::vector<char*> Split(char* line) { return SplitAtMost(line, kMaxFields); }

// The field's text when present, else empty.
std::u16string OptionalText(const std::vector<char*>& fields, std::size_t index, int capacity) {
  return index < fields.size() ? WireText(fields[index], capacity, true) : std::u16string();
}

// Codes 1 to 6 come from the text table, 7 and 8 are fixed English texts. An unknown code gives an
// empty text, and ProcessTaskError still raises its event with the number.
std::u16string TaskErrorText(std::int32_t error) {
  switch (error) {
    case 1: return GetText(TextKey::SUNUCU_BAGLANTISI_KURULAMIYOR);
    case 2: return GetText(TextKey::KULLANICI_ADI_VEYA_SIFRE_HATALI);
    case 3: return GetText(TextKey::PARAMETRE_HATASI);
    case 4: return GetText(TextKey::YETKI_HATASI);
    case 5: return GetText(TextKey::YAZILIMDA_HATA_OLUSTU);
    case 6: return GetText(TextKey::CIHAZLA_ILETISIM_KURULAMIYOR);
    case 7: return u"New route name already exists.";
    case 8: return u"Route node mapping exists.";
    default: return {};
  }
}

}  // namespace

// A line without field 1 leaves the GUID alone, while an empty field 1 still reaches SetUserGuid.
void SessionTables::ProcessUserGuid(char* line) {
  std::vector<char*> fields = Split(line);
  if (fields.size() < 2) return;
  port_.SetUserGuid(WireText(fields[1], 64, false).c_str());
}

// The flag is stored whatever the kind, because ProcessEmailAddrNotSet reads it later; only an
// answer of kind 4 is also reported to the port.
void SessionTables::ProcessPasswordSupport(char* line, std::int32_t kind) {
  std::vector<char*> fields = Split(line);
  if (fields.size() < 2) return;
  PasswordSupport = fields[1][0] == '1' ? 1 : 0;
  if (kind == kKindPasswordSupport) port_.ReportPasswordSupport(PasswordSupport != 0);
}

void SessionTables::ProcessEmailAddr(char* line) {
  std::vector<char*> fields = Split(line);
  if (fields.size() < 2) return;
  const std::u16string address = WireText(fields[1], 220, true);
  if (IDrovikanEventSource* source = port_.FirstEventSource()) source->FireEmailAddrReply(address.c_str());
}

void SessionTables::ProcessEmailAddrNotSet(char* line) {
  std::vector<char*> fields = Split(line);
  if (fields.size() < 2) return;
  // Anything but an empty field or a leading '0' counts as an address being set. That case is only
  // recorded and raises no event.
  if (fields[1][0] != 0 && fields[1][0] != '0') {
    HasEmailAddress = 1;
    return;
  }
  HasEmailAddress = 0;
  // The event depends on the flag that ProcessPasswordSupport stored, so that answer has to be
  // handled before this one. With the flag still 0, only HasEmailAddress changes.
  if (PasswordSupport == 0) return;
  if (IDrovikanEventSource* source = port_.FirstEventSource()) source->FireEmailAddrNotSet();
}

void SessionTables::ProcessSetEmailAddrReply(char* line) {
  std::vector<char*> fields = Split(line);
  if (fields.size() < 3) return;
  const std::u16string description = WireText(fields[2], 400, true);
  if (IDrovikanEventSource* source = port_.FirstEventSource()) {
    source->FireSetEmailAddrReply(fields[1][0] == '1' ? kTrue : kFalse, description.c_str());
  }
}

void SessionTables::ProcessForgotPasswordReply(char* line, std::int32_t kind) {
  std::vector<char*> fields = Split(line);
  // Unlike the password support answer, an answer of another kind leaves no trace here.
  if (fields.size() < 3 || kind != kKindForgotPassword) return;
  const std::u16string description = WireText(fields[2], 400, true);
  port_.ReportForgotPassword(fields[1][0] == '1', description.c_str());
}

void SessionTables::ProcessTaskError(char* line) {
  std::vector<char*> fields = Split(line);
  if (fields.size() < 3 || !AllDigits(fields[1]) || !AllDigits(fields[2])) return;
  const std::int32_t task = WireInt(fields[1]);
  const std::int32_t error = WireInt(fields[2]);
  const std::u16string description = TaskErrorText(error);
  // The node is field 4, so five fields are needed; field 3 is not read. A missing or empty node
  // goes to the event as null, not as an empty text.
  const bool hasNode = fields.size() >= 5 && fields[4][0] != 0;
  const std::u16string node = hasNode ? WireText(fields[4], 51, false) : std::u16string();
  IDrovikanEventSource* source = port_.FirstEventSource();
  if (source == nullptr) return;
  std::u16string log = u"TaskError Node " + node + u", Description " + description;
  // Only the log line is cut; the event below gets the whole description.
  if (log.size() > 800) log.resize(800);
  LogWrite(GetDiagnosticLog(), LOG_INFO, u"accountpackets", u"CConnection::ProcessTaskError", __LINE__, log.c_str());
  source->FireTaskError(task, error, description.c_str(), hasNode ? node.c_str() : nullptr);
}

void SessionTables::ProcessFuelBlockageState(char* line) {
  std::vector<char*> fields = Split(line);
  if (fields.size() < 4) return;
  const int node = port_.FindNodeIndex(fields[1]);
  if (node < 0) return;
  const char state = fields[3][0];
  // Just the first character counts, and a state other than '0' or '1' drops the line instead of
  // being taken as off.
  if (state != '0' && state != '1') return;
  if (IDrovikanEventSource* source = port_.FirstEventSource()) {
    source->FireFuelBlockageState(node, 0, state == '1' ? kTrue : kFalse);
  }
}

void SessionTables::ProcessGenericInput(char* line) {
  // The length test must come first, since the code's digits are read straight from positions 2
  // and 3.
  if (line == nullptr || std::strlen(line) < 4) return;
  // C582/C583 input 1, C584/C585 input 2, C586/C587 input 3, C588/C589 input 4.
  const int code = (line[2] - '0') * 10 + (line[3] - '0');
  if (code < 82 || code > 89) return;
  // Integer division folds each pair of codes into one input: 84 and 85 both give 2 / 2 + 1 = 3 /
  // 2 + 1 = 2.
  const int input = (code - 82) / 2 + 1;
  std::vector<char*> fields = Split(line);
  if (fields.size() < 3) return;
  const int node = port_.FindNodeIndex(fields[1]);
  if (node < 0) return;
  // Three fields are enough for an event; a missing caption or description becomes an empty text,
  // never null.
  const std::u16string caption = OptionalText(fields, 3, 101);
  const std::u16string description = OptionalText(fields, 4, 101);
  if (IDrovikanEventSource* source = port_.FirstEventSource()) {
    source->FireGenericInput(node, input, caption.c_str(), description.c_str());
  }
}

void SessionTables::ProcessSmsReceived(char* line) {
  std::vector<char*> fields = Split(line);
  if (fields.size() < 4) return;
  // The id is read as 64 bits to match the event's parameter; reading it with WireInt would limit
  // it to 32 bits.
  const LONGLONG id = WireInt64(fields[1]);
  const std::u16string gsm = WireText(fields[2], 128, true);
  const std::u16string message = WireText(fields[3], 1024, true);
  const std::u16string op = OptionalText(fields, 4, 128);
  const std::u16string date = OptionalText(fields, 5, 128);
  if (IDrovikanEventSource* source = port_.FirstEventSource()) {
    source->FireSMSReceived(id, gsm.c_str(), message.c_str(), op.c_str(), date.c_str());
  }
}

void SessionTables::ProcessPacketFromUser(char* line) {
  std::vector<char*> fields = Split(line);
  if (fields.size() < 3) return;
  const std::u16string user = WireText(fields[1], 51, true);
  // The capacity follows the packet's length, so no fixed limit cuts it: 5000 bytes give 5100. The
  // sum is made in size_t and held to INT32_MAX before it is narrowed to int.
  const int capacity = static_cast<int>(std::min<std::size_t>(std::strlen(fields[2]) + 100, INT32_MAX));
  const std::u16string packet = WireText(fields[2], capacity, true);
  if (IDrovikanEventSource* source = port_.FirstEventSource()) source->FireReceivePacketFromUser(user.c_str(), packet.c_str());
}

}  // namespace MapObjects
