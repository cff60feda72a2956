// The host's one-call helpers over an object of the test's own: members called by name with
// their arguments in declared order, events advised through the object's container and handed to
// the sink's function in declared order, and values read as text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/com/host.h"
#include "platform/registry/registry.h"

namespace {

constexpr IID kEvents = MakeGuid("44444444-0000-0000-0000-000000000001");

// The rows for Level share one id, and the flag passed to Invoke decides which of them is meant.
#define IHOSTED_MEMBERS(X)                                      \
  X(METHOD, 1, Greet, (BSTR Name, LONG Times, VARIANT_BOOL Loud)) \
  X(PROPGET, 2, Level, (LONG * pVal))                           \
  X(PROPPUT, 2, Level, (LONG newVal))

struct IHosted : IDispatch {
  COM_DECLARE_MEMBERS(IHOSTED_MEMBERS)
};
COM_DISPATCH_TABLE(HostedTable, IHosted, IHOSTED_MEMBERS)

// An object on the stack with one connection point; Greet raises event 7 (Name, Times).
class Hosted final : public DispatchImpl<IHosted, &HostedTable>, public IConnectionPointContainer {
 public:
  // The class inherits IUnknown along two paths, so the casts choose one. IUnknown is answered
  // through IDispatch, which gives the object a single identity. No reference is added, because
  // the object lives on the stack and its counts are constants.
  HRESULT QueryInterface(REFIID iid, void** out) override {
    *out = nullptr;
    if (iid == IConnectionPointContainer::kIid) *out = static_cast<IConnectionPointContainer*>(this);
    if (iid == IDispatch::kIid || iid == IUnknown::kIid) *out = static_cast<IDispatch*>(this);
    return *out ? S_OK : E_NOINTERFACE;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
  // The point is handed out with a reference, which the caller has to release.
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** out) override {
    *out = nullptr;
    if (iid != kEvents) return CONNECT_E_NOCONNECTION;
    *out = &point;
    point.AddRef();
    return S_OK;
  }
  HRESULT Greet(BSTR Name, LONG Times, VARIANT_BOOL Loud) override {
    name = Name ? Name : u"";
    times = Times;
    loud = Loud;
    // Loud is left out of the event, so a sink sees two arguments. What the delivery returns
    // becomes the result of Greet.
    return FireEvent(point, 7, static_cast<const WCHAR*>(Name), Times);
  }
  HRESULT get_Level(LONG* pVal) override {
    *pVal = level;
    return S_OK;
  }
  HRESULT put_Level(LONG newVal) override {
    level = newVal;
    return S_OK;
  }
  std::u16string name;
  LONG times = 0;
  VARIANT_BOOL loud = VARIANT_FALSE;
  LONG level = 0;
  ConnectionPoint point{this, kEvents};
};

TEST(HostHelpers, MembersAreCalledByNameWithTheirArgumentsInDeclaredOrder) {
  Hosted object;
  // The three arguments have different types and go to different fields, so a reversed order would
  // show in the checks below.
  const Variant greet[] = {Variant::Text(u"anna"), Variant::I4(3), Variant::Bool(true)};
  // The lower-case name also shows that the lookup ignores case.
  EXPECT_EQ(InvokeByName(&object, u"greet", DISPATCH_METHOD, greet), S_OK);
  EXPECT_EQ(object.name, u"anna");
  EXPECT_EQ(object.times, 3);
  EXPECT_EQ(object.loud, VARIANT_TRUE);

  const Variant level[] = {Variant::I4(42)};
  EXPECT_EQ(InvokeByName(&object, u"Level", DISPATCH_PROPERTYPUT, level), S_OK);
  Variant result;
  EXPECT_EQ(InvokeByName(&object, u"Level", DISPATCH_PROPERTYGET, {}, &result), S_OK);
  EXPECT_EQ(result.vt, VT_I4);
  EXPECT_EQ(result.lVal, 42);

  EXPECT_EQ(InvokeByName(&object, u"Missing", DISPATCH_METHOD, {}), DISP_E_UNKNOWNNAME);
  // A missing object is reported as an error and not called.
  EXPECT_EQ(InvokeByName(nullptr, u"Greet", DISPATCH_METHOD, greet), E_POINTER);
}

TEST(HostHelpers, AnAdvisedSinkGetsEachEventWithItsArgumentsInDeclaredOrder) {
  Hosted object;
  std::vector<std::string> seen;
  // The arguments are turned into text within the call, because the span does not own them.
  EventSink sink(kEvents, [&](DISPID event, std::span<const VARIANT> args) {
    std::string line = std::to_string(event);
    for (const VARIANT& arg : args) line += " " + VariantToUtf8(arg);
    seen.push_back(line);
  });
  DWORD cookie = 0;
  // The object is passed as IDispatch, so Advise has to ask it for its connection point container.
  ASSERT_EQ(Advise(static_cast<IDispatch*>(&object), kEvents, &sink, &cookie), S_OK);
  // The name has letters outside ASCII, which tests the conversion from UTF-16 to UTF-8.
  const Variant greet[] = {Variant::Text(u"Çağla"), Variant::I4(2), Variant::Bool(false)};
  ASSERT_EQ(InvokeByName(&object, u"Greet", DISPATCH_METHOD, greet), S_OK);
  EXPECT_EQ(Unadvise(static_cast<IDispatch*>(&object), kEvents, cookie), S_OK);
  ASSERT_EQ(InvokeByName(&object, u"Greet", DISPATCH_METHOD, greet), S_OK);  // no longer advised
  // One line only: event 7 with the name and the count from the first Greet. The second Greet came
  // after Unadvise.
  EXPECT_EQ(seen, std::vector<std::string>{"7 Çağla 2"});

  const IID other = MakeGuid("44444444-0000-0000-0000-000000000002");
  EXPECT_EQ(Advise(static_cast<IDispatch*>(&object), other, &sink, &cookie), CONNECT_E_NOCONNECTION);
  // The cookie still held the number of the first advise, so the zero comes from the failed call.
  EXPECT_EQ(cookie, 0u);
}

TEST(HostHelpers, ValuesReadAsText) {
  Variant empty;
  EXPECT_EQ(VariantToUtf8(empty), "");
  // A null text reads the same as an empty variant.
  EXPECT_EQ(VariantToUtf8(Variant::NullText()), "");
  EXPECT_EQ(VariantToUtf8(Variant::I4(-12)), "-12");
  EXPECT_EQ(VariantToUtf8(Variant::Bool(true)), "True");
  EXPECT_EQ(VariantToUtf8(Variant::Text(u"lat 39.9209")), "lat 39.9209");
}

TEST(HostHelpers, AnUnknownProgIdIsAClassStringError) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("drovikan-host-helpers-" + std::to_string(::getpid()));
  SetRegistryFileForTesting((folder / "registry.txt").string());  // a registry that does not exist
  // Starts as a non-null pointer that is never followed, so the null below proves that the failed
  // call cleared it.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(CreateObjectByProgID(u"Nobody.Nothing", IDispatch::kIid, &out), CO_E_CLASSSTRING);
  EXPECT_EQ(out, nullptr);
  SetRegistryFileForTesting("");
  // Does nothing if the folder was never created, since remove_all does not treat a missing path
  // as an error.
  std::filesystem::remove_all(folder);
}

}  // namespace
