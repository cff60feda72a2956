// Arbitrary calls from the host through the control's dispatch table: each call picks a member,
// how many arguments travel (exact, the result by reference, one short, one over) and for each
// argument a value of some type (numbers near the edges, NaN, texts of any units, empty and null
// values), so indexes out of range, unknown enumeration values and texts that do not convert all
// reach the members. Nothing may crash, hang or leak. The process runs in a temporary home and
// data folder of its own with no display and no network; the paths the image members write to
// are kept inside that folder.
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "control/drovikan.h"
#include "control/idrovikan.h"
#include "core/global.h"
#include "core/pathmanager.h"
#include "fuzz/runfolder.h"
#include "mapobjects/sessionbinding.h"
#include "platform/com/dispatch.h"
#include "platform/com/variant.h"
#include "platform/win/codepage.h"
#include "platform/win/module.h"
#include "platform/win/window.h"
#include "session/connection.h"
#include "session/vehicletables.h"
#include "tests/support/inerttransport.h"

namespace {

constexpr int kMaxCalls = 48;
constexpr int kInputsPerControl = 64;
constexpr std::size_t kMaxTextUnits = 96;

// The input, read front to back; past its end every read gives zeros.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  template <typename T>
  T Raw() {
    unsigned char bytes[sizeof(T)] = {};
    for (unsigned char& b : bytes) b = Byte();
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// A temporary home of the run's own.
const std::string& Root() { return RunFolder("members"); }

// Points everything the members may reach outside the process at the temporary folder.
void SetUpProcess() {
  const std::string& root = Root();
  setenv("HOME", root.c_str(), 1);
  setenv("XDG_DATA_HOME", (root + "/share").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
  setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
  setenv("DROVIKAN_REGISTRY", (root + "/registry").c_str(), 1);
  setenv("DROVIKAN_OPENER", "/bin/true", 1);
  setenv("DROVIKAN_BROWSER_COMMAND", "/bin/true", 1);
  unsetenv("DISPLAY");
  static TestSupport::InertTransport transport;
  SetSessionTransport(&transport);
  CG::StartupHooks& hooks = CG::GetStartupHooks();
  InstallSessionStartupHooks(hooks);
  MapObjects::InstallPacketHandlers();
  hooks.dispose.saveSettings = [] {};
  GetPathManager().SetBaseFolder(FromUtf8(root + "/Tesmoly").c_str());
  InitProcessGlobals(GetOwnModuleHandle());
}

// A number the members are likely to treat as an index, a count or a zoom, or one at the edges.
LONG SomeLong(Reader& in) {
  const std::uint8_t pick = in.Byte();
  switch (pick % 4) {
    case 0: return static_cast<LONG>(pick / 4) - 8;  // -8 .. 55
    case 1: return in.Raw<std::int16_t>();
    case 2: return in.Raw<LONG>();
    default: {
      constexpr LONG kEdges[] = {std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max(), -1, 0, 1,
                                 1000, 65535, 65536, 1 << 30};
      return kEdges[(pick / 4) % std::size(kEdges)];
    }
  }
}

double SomeDouble(Reader& in) {
  const std::uint8_t pick = in.Byte();
  switch (pick % 4) {
    case 0: return static_cast<double>(static_cast<std::int8_t>(in.Byte())) / 4.0;
    case 1: return in.Raw<double>();  // any bits: NaN, infinities, subnormals
    case 2: return static_cast<double>(in.Raw<std::int16_t>()) / 100.0;
    default: {
      constexpr double kEdges[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(), 1e300, -1e300, 180.0, -180.0, 90.0,
                                   -90.0, 0.0, -0.0, 4e9, -4e9};
      return kEdges[(pick / 4) % std::size(kEdges)];
    }
  }
}

std::u16string SomeText(Reader& in) {
  const std::uint8_t header = in.Byte();
  const std::size_t length = std::min<std::size_t>(header & 0x7F, kMaxTextUnits);
  std::u16string text;
  if ((header & 0x80) != 0) {
    for (std::size_t i = 0; i < length; ++i) text.push_back(in.Raw<char16_t>());  // any units
  } else {
    for (std::size_t i = 0; i < length; ++i) text.push_back(static_cast<char16_t>(in.Byte()));
  }
  return text;
}

// One argument for an in-parameter: mostly of the declared type, sometimes of another.
Variant SomeArgument(Reader& in, VARTYPE declared) {
  const std::uint8_t pick = in.Byte();
  VARTYPE vt = declared;
  if (pick >= 200) {
    constexpr VARTYPE kOthers[] = {VT_I4, VT_R8, VT_BSTR, VT_BOOL, VT_EMPTY, VT_I8};
    vt = kOthers[pick % std::size(kOthers)];
  }
  switch (vt) {
    case VT_I4: return Variant::I4(SomeLong(in));
    case VT_I8: return Variant::I8((pick & 1) != 0 ? in.Raw<LONGLONG>() : SomeLong(in));
    case VT_R8: return Variant::R8(SomeDouble(in));
    case VT_BOOL: return Variant::Bool((in.Byte() & 1) != 0);
    case VT_BSTR:
      if (pick % 16 == 0) return Variant::NullText();
      return Variant::Text(SomeText(in));
    default: return Variant();  // VT_EMPTY, and interface pointers: none is passed
  }
}

// Storage for one [out] argument passed by reference.
struct OutSlot {
  LONG l = 0;
  LONGLONG ll = 0;
  double d = 0;
  VARIANT_BOOL b = 0;
  BSTR s = nullptr;
  Variant v;
};

Variant OutArgument(VARTYPE vt, OutSlot& slot) {
  Variant arg;
  switch (vt) {
    case VT_I4: arg.vt = VT_BYREF | VT_I4; arg.plVal = &slot.l; break;
    case VT_I8: arg.vt = VT_BYREF | VT_I8; arg.pllVal = &slot.ll; break;
    case VT_R8: arg.vt = VT_BYREF | VT_R8; arg.pdblVal = &slot.d; break;
    case VT_BOOL: arg.vt = VT_BYREF | VT_BOOL; arg.pboolVal = &slot.b; break;
    case VT_BSTR: arg.vt = VT_BYREF | VT_BSTR; arg.pbstrVal = &slot.s; break;
    default: arg.vt = VT_BYREF | VT_VARIANT; arg.pvarVal = &slot.v; break;
  }
  return arg;
}

// A by-reference argument owns nothing; it is taken out of the list before the list is cleared.
void Release(std::vector<VARIANT>& args) {
  for (VARIANT& arg : args) {
    if ((arg.vt & VT_BYREF) == 0) VariantClear(&arg);
  }
}

bool IsPathParameter(const MemberDesc& member, std::size_t index) {
  return ParameterName(member.declaration, index) == "ImagePath";
}

// The control's width and height stay within a large screen's: the image members draw a bitmap of
// the control's size, and one of tens of thousands of pixels a side is gigabytes.
constexpr LONG kMaxControlSide = 4096;

bool IsSizeParameter(const MemberDesc& member, std::size_t index) {
  if (std::strcmp(member.name, "SetPosition") != 0) return false;
  const std::string name = ParameterName(member.declaration, index);
  return name == "Width" || name == "Height";
}

void CallOne(IDispatch& control, Reader& in) {
  const std::span<const MemberDesc> table = DrovikanDispatchTable();
  const std::uint16_t which = in.Raw<std::uint16_t>();
  const MemberDesc& member = table[which % table.size()];
  const std::uint8_t shape = in.Byte();
  const bool outByReference = (shape & 1) != 0;
  const int countChange = (shape >> 1) % 8 == 0 ? -1 : (shape >> 1) % 8 == 1 ? 1 : 0;

  std::vector<Variant> declared;
  std::vector<OutSlot> slots(member.params.size());
  for (std::size_t i = 0; i < member.params.size(); ++i) {
    const ParamDesc& param = member.params[i];
    if (param.direction == ParamDirection::In) {
      if (IsPathParameter(member, i)) {
        declared.push_back(Variant::Text(FromUtf8(Root() + "/image.png")));
        continue;
      }
      if (IsSizeParameter(member, i)) {
        declared.push_back(Variant::I4(SomeLong(in) % kMaxControlSide));
        continue;
      }
      declared.push_back(SomeArgument(in, param.vt));
    } else if (param.direction == ParamDirection::Out || outByReference) {
      declared.push_back(OutArgument(param.vt, slots[i]));
    }
  }
  if (countChange < 0 && !declared.empty()) declared.pop_back();
  if (countChange > 0) declared.push_back(SomeArgument(in, VT_I4));

  std::vector<VARIANT> reversed;
  for (auto it = declared.rbegin(); it != declared.rend(); ++it) {
    reversed.push_back(*it);
    VariantInit(&*it);  // the list below owns the value now
  }
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  DISPID put = DISPID_PROPERTYPUT;
  WORD flags = DISPATCH_METHOD;
  if (member.kind == MemberKind::PROPGET) flags = DISPATCH_PROPERTYGET;
  if (member.kind == MemberKind::PROPPUT) {
    flags = DISPATCH_PROPERTYPUT;
    params.rgdispidNamedArgs = &put;
    params.cNamedArgs = 1;
  }
  Variant result;
  UINT argError = 0;
  control.Invoke(member.dispid, IID_NULL, 0, flags, &params, &result, nullptr, &argError);
  Release(reversed);
  for (OutSlot& slot : slots) SysFreeString(slot.s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Making a control costs more than a run of calls, so one serves a few inputs in a row and what
  // the calls leave in it carries over, as it does for a host; then a fresh one starts.
  static const bool ready = (SetUpProcess(), true);
  (void)ready;
  static IDrovikan* control = nullptr;
  static int inputs = 0;
  if (control == nullptr || ++inputs % kInputsPerControl == 0) {
    if (control != nullptr) control->Release();
    control = nullptr;
    if (CreateComInstance<CDrovikan>(IDrovikan::kIid, reinterpret_cast<void**>(&control)) != S_OK) __builtin_trap();
  }
  Reader in(data, size);
  for (int calls = 0; calls < kMaxCalls && !in.Empty(); ++calls) CallOne(*control, in);
  PumpAvailableMessages();  // what the calls posted reaches the control, as in a host's message loop
  GetVehicleTables().Reset();
  return 0;
}
