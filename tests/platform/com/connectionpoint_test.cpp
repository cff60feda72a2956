/*
 * Drives a ConnectionPoint through advising, firing and unadvising, with recording sinks on the
 * stack as its listeners. Each test builds an Owner, which contains the point, advises sinks for
 * cookies and, in the later tests, calls FireEvent and compares what the sinks recorded. Reference
 * counts are checked along the way, because a delivery takes a reference of its own on a sink
 * besides the one the advise holds. The sinks are declared after the owner and so die before it,
 * which is why the tests unadvise whatever is still connected before they end.
 */
#include <gtest/gtest.h>

#include "platform/com/connectionpoint.h"
#include "support/recordingsink.h"

namespace {

constexpr IID kEvents = MakeGuid("33333333-0000-0000-0000-000000000001");

// The owner the point belongs to; the test holds it on the stack.
class Owner final : public IConnectionPointContainer {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return E_NOTIMPL; }
  // The count is only recorded and nothing is deleted when it falls, since the object lives on the
  // stack.
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  HRESULT EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
  HRESULT FindConnectionPoint(REFIID, IConnectionPoint**) override { return E_NOTIMPL; }
  ULONG refs = 1;
  // Declared after refs, so refs already has its value when the point is constructed with this.
  ConnectionPoint point{this, kEvents};
};

struct NotASink final : IUnknown {
  HRESULT QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
};

TEST(ConnectionPointTest, AdviseReusesFreeEntriesAndUnadviseReleases) {
  Owner owner;
  RecordingSink a, b, c(kEvents);
  DWORD ca = 0, cb = 0, cc = 0;
  ASSERT_EQ(owner.point.Advise(&a, &ca), S_OK);
  ASSERT_EQ(owner.point.Advise(&b, &cb), S_OK);
  // A cookie is the entry's position plus one, so the first entry gives 1 and 0 never names a
  // connection.
  EXPECT_EQ(ca, 1u);
  EXPECT_EQ(cb, 2u);
  EXPECT_EQ(a.refs, 1u);
  EXPECT_EQ(owner.point.Unadvise(ca), S_OK);
  EXPECT_EQ(a.refs, 0u);
  // A cookie already given back, zero and a number past the last entry all get the same answer,
  // and none of them disturbs the sink still in entry 2.
  EXPECT_EQ(owner.point.Unadvise(ca), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(owner.point.Unadvise(0), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(owner.point.Unadvise(9), CONNECT_E_NOCONNECTION);
  ASSERT_EQ(owner.point.Advise(&c, &cc), S_OK);
  EXPECT_EQ(cc, 1u);  // the emptied entry
  NotASink stranger;
  // Starts nonzero so that the check for 0 below proves the refused Advise wrote to it.
  DWORD cs = 7;
  EXPECT_EQ(owner.point.Advise(&stranger, &cs), CONNECT_E_CANNOTCONNECT);
  EXPECT_EQ(cs, 0u);
  // The sinks b and c are left: a was unadvised and the stranger was never added.
  EXPECT_EQ(owner.point.SinkCount(), 2u);

  IConnectionPointContainer* container = nullptr;
  EXPECT_EQ(owner.point.GetConnectionPointContainer(&container), S_OK);
  EXPECT_EQ(container, &owner);
  // The container came with a reference for the caller, which is given back here.
  container->Release();
  IID iid;
  EXPECT_EQ(owner.point.GetConnectionInterface(&iid), S_OK);
  EXPECT_EQ(iid, kEvents);
  owner.point.Unadvise(cb);
  owner.point.Unadvise(cc);
}

TEST(ConnectionPointTest, FiresReversedToEverySinkAndReturnsTheLastResult) {
  Owner owner;
  RecordingSink first, second;
  first.result = E_FAIL;
  second.result = S_FALSE;
  DWORD c1 = 0, c2 = 0;
  owner.point.Advise(&first, &c1);
  owner.point.Advise(&second, &c2);
  // The arguments cover one type each, plus a null text. The shifted value needs more than 32
  // bits, so a cut to LONG would show.
  HRESULT hr = FireEvent(owner.point, 42, LONG{5}, static_cast<const WCHAR*>(u"text"), VARIANT_BOOL{-1}, 2.5,
                         LONGLONG{1} << 40, static_cast<const WCHAR*>(nullptr));
  // The first sink's E_FAIL neither stops the delivery nor survives it: the second sink is still
  // called and its S_FALSE is returned.
  EXPECT_EQ(hr, S_FALSE);
  for (RecordingSink* sink : {&first, &second}) {
    ASSERT_EQ(sink->calls.size(), 1u);
    const RecordingSink::Call& call = sink->calls[0];
    EXPECT_EQ(call.dispid, 42);
    EXPECT_EQ(call.flags, DISPATCH_METHOD);
    EXPECT_EQ(call.lcid, LOCALE_USER_DEFAULT);
    EXPECT_FALSE(call.namedArgs);
    ASSERT_EQ(call.args.size(), 6u);
    EXPECT_EQ(call.args[0].vt, VT_I4);
    EXPECT_EQ(call.args[0].lVal, 5);
    EXPECT_EQ(call.args[1].vt, VT_BSTR);
    EXPECT_EQ(std::u16string_view(call.args[1].bstrVal), u"text");
    EXPECT_EQ(call.args[2].vt, VT_BOOL);
    EXPECT_EQ(call.args[2].boolVal, VARIANT_TRUE);
    EXPECT_EQ(call.args[3].vt, VT_R8);
    EXPECT_EQ(call.args[4].vt, VT_I8);
    EXPECT_EQ(call.args[4].llVal, LONGLONG{1} << 40);
    EXPECT_EQ(call.args[5].vt, VT_BSTR);
    // A null text still travels as VT_BSTR, with a null pointer rather than as an empty variant.
    EXPECT_EQ(call.args[5].bstrVal, nullptr);
    EXPECT_EQ(sink->refs, 1u);  // the reference for the call was given back
  }
  owner.point.Unadvise(c1);
  owner.point.Unadvise(c2);
  EXPECT_EQ(FireEvent(owner.point, 1), S_OK);  // nobody listens
}

TEST(ConnectionPointTest, ASinkThatUnadvisesItselfIsNotCalledAgain) {
  Owner owner;
  RecordingSink leaving, staying;
  DWORD leavingCookie = 0, stayingCookie = 0;
  owner.point.Advise(&leaving, &leavingCookie);
  owner.point.Advise(&staying, &stayingCookie);
  // Event 1 reaches the leaving sink first. It unadvises itself and fires event 2, which finds
  // only the staying sink; then event 1 goes on to the staying sink. That gives the order 2, 1, 3
  // checked below.
  leaving.onInvoke = [&](DISPID id) {
    if (id == 1) {
      EXPECT_EQ(owner.point.Unadvise(leavingCookie), S_OK);
      EXPECT_EQ(leaving.refs, 1u);  // still held for this call
      FireEvent(owner.point, 2);    // a nested event from inside the handler
    }
  };
  FireEvent(owner.point, 1);
  FireEvent(owner.point, 3);
  ASSERT_EQ(leaving.calls.size(), 1u);
  EXPECT_EQ(leaving.refs, 0u);
  ASSERT_EQ(staying.calls.size(), 3u);
  EXPECT_EQ(staying.calls[0].dispid, 2);  // the nested event arrived first
  EXPECT_EQ(staying.calls[1].dispid, 1);
  EXPECT_EQ(staying.calls[2].dispid, 3);
  owner.point.Unadvise(stayingCookie);
}

TEST(ConnectionPointTest, SinksAdvisedDuringADeliveryWaitForTheNextEvent) {
  Owner owner;
  RecordingSink first, late;
  DWORD c1 = 0, c2 = 0;
  owner.point.Advise(&first, &c1);
  first.onInvoke = [&](DISPID) {
    // The cookie doubles as a flag, so event 2 does not advise the late sink a second time.
    if (c2 == 0) owner.point.Advise(&late, &c2);
  };
  FireEvent(owner.point, 1);
  EXPECT_TRUE(late.calls.empty());
  FireEvent(owner.point, 2);
  EXPECT_EQ(late.calls.size(), 1u);
  owner.point.Unadvise(c1);
  owner.point.Unadvise(c2);
}

TEST(ConnectionPointTest, OutOfMemoryForATextStopsTheDelivery) {
  Owner owner;
  RecordingSink first, second;
  DWORD c1 = 0, c2 = 0;
  owner.point.Advise(&first, &c1);
  owner.point.Advise(&second, &c2);
  {
    ScopedBstrAllocationLimit limit(1);  // the first sink's copy, then nothing
    // Each sink gets its own copy of the text, so the failure comes between the two sinks: the
    // first has already been told when the error is returned.
    EXPECT_EQ(FireEvent(owner.point, 6, static_cast<const WCHAR*>(u"zoom")), E_OUTOFMEMORY);
  }
  EXPECT_EQ(first.calls.size(), 1u);
  EXPECT_TRUE(second.calls.empty());
  // Only the advise's reference is left on the sink that was not reached.
  EXPECT_EQ(second.refs, 1u);
  owner.point.Unadvise(c1);
  owner.point.Unadvise(c2);
}

}  // namespace
