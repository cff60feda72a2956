/*
 * Turns the two X-macro event lists into constant tables at compile time, deducing each argument's
 * automation type from its C++ type, and hands them out as spans.
 */
#include "control/drovikanevents.h"

#include <array>
#include <type_traits>

namespace {

template <class T>
constexpr VARTYPE EventVarType() {
  if constexpr (std::is_enum_v<T>) {
    return VT_I4;
  } else if constexpr (std::is_same_v<T, LONG>) {
    return VT_I4;
  } else if constexpr (std::is_same_v<T, LONGLONG>) {
    return VT_I8;
  } else if constexpr (std::is_same_v<T, DOUBLE>) {
    return VT_R8;
  } else if constexpr (std::is_same_v<T, VARIANT_BOOL>) {
    return VT_BOOL;
  } else {
    static_assert(std::is_same_v<T, LPCWSTR>, "event argument without an automation type");
    return VT_BSTR;
  }
}

template <class F>
struct EventArgs;
template <class... A>
struct EventArgs<void(A...)> {
  static constexpr std::array<VARTYPE, sizeof...(A)> kTypes{EventVarType<A>()...};
};

// The text `void params` forms a function type from the declared list: (LONG nPercent) becomes
// void(LONG), whose table is {VT_I4}. An event without arguments gets an empty array.
#define DROVIKAN_EVENT_ROW(dispid, name, params, args) \
  EventDesc{#name, dispid, #params, EventArgs<void params>::kTypes},

constexpr EventDesc kDrovikanEvents[] = {DROVIKAN_EVENTS(DROVIKAN_EVENT_ROW)};
constexpr EventDesc kLoginEvents[] = {LOGIN_EVENTS(DROVIKAN_EVENT_ROW)};

}  // namespace

std::span<const EventDesc> DrovikanEventTable() { return kDrovikanEvents; }
std::span<const EventDesc> LoginEventTable() { return kLoginEvents; }
