/*
 * Follows a COM object built on ComObjectRoot from creation to destruction, directly through
 * CreateComInstance and through a class factory found in an object map. Sample counts the stages
 * of its life in g_events, which outlives the object and so can be read after it is gone. The
 * fixture resets these counters before each test and afterwards checks that the module lock count
 * is back where it started, so an object or lock left behind fails the test.
 */
#include <gtest/gtest.h>

#include "platform/com/classfactory.h"
#include "platform/com/dispatch.h"

namespace {

struct IFirst : IUnknown {
  // ComPtr::As and the interface table find the id by this member name.
  static constexpr IID kIid = MakeGuid("11111111-0000-0000-0000-000000000001");
  virtual int First() = 0;
};
struct ISecond : IUnknown {
  static constexpr IID kIid = MakeGuid("11111111-0000-0000-0000-000000000002");
  virtual int Second() = 0;
};

struct Events {
  int constructed = 0;
  int finalConstructed = 0;
  int finalReleased = 0;
  int destroyed = 0;
  // Unlike the counters this is set by a test, to choose what the next FinalConstruct returns.
  HRESULT finalConstructResult = S_OK;
};
Events g_events;

class Sample : public IFirst, public ISecond, public ComObjectRoot {
 public:
  Sample() { ++g_events.constructed; }
  ~Sample() { ++g_events.destroyed; }
  HRESULT FinalConstruct() {
    ++g_events.finalConstructed;
    return g_events.finalConstructResult;
  }
  void FinalRelease() { ++g_events.finalReleased; }
  // The order matters: the first interface listed also answers for IUnknown, so that is ISecond
  // here although IFirst is the first base class.
  HRESULT InternalQueryInterface(REFIID iid, void** out) { return QueryInterfaces<ISecond, IFirst>(this, iid, out); }
  int First() override { return 1; }
  int Second() override { return 2; }
};

constexpr CLSID kSampleClsid = MakeGuid("22222222-0000-0000-0000-000000000001");
const ObjectMapEntry kMap[] = {{&kSampleClsid, &FactoryOf<Sample>}};

class ObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_events = {};
    locksBefore_ = ComModuleLockCount();
  }
  // The test body's smart pointers have been destroyed by now, so the objects they held no longer
  // count.
  void TearDown() override { EXPECT_EQ(ComModuleLockCount(), locksBefore_); }
  LONG locksBefore_ = 0;
};

TEST_F(ObjectTest, LifeCycleRunsInOrderAndHoldsTheModule) {
  ComPtr<IFirst> first;
  ASSERT_EQ(CreateComInstance<Sample>(IFirst::kIid, first.PutVoid()), S_OK);
  EXPECT_EQ(g_events.constructed, 1);
  EXPECT_EQ(g_events.finalConstructed, 1);
  // A living object holds one lock on the module.
  EXPECT_EQ(ComModuleLockCount(), locksBefore_ + 1);
  ComPtr<ISecond> second = first.As<ISecond>();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->Second(), 2);
  first.Reset();
  // The second pointer still holds the object, so giving up the first must not end it.
  EXPECT_EQ(g_events.finalReleased, 0);
  second.Reset();
  EXPECT_EQ(g_events.finalReleased, 1);
  EXPECT_EQ(g_events.destroyed, 1);
}

TEST_F(ObjectTest, FinalConstructSFalseIsSuccessAFailureDestroys) {
  g_events.finalConstructResult = S_FALSE;
  ComPtr<IFirst> first;
  EXPECT_EQ(CreateComInstance<Sample>(IFirst::kIid, first.PutVoid()), S_OK);
  EXPECT_TRUE(first);
  first.Reset();

  g_events = {};
  // Has to follow the reset above, which puts the result back to S_OK.
  g_events.finalConstructResult = E_OUTOFMEMORY;
  EXPECT_EQ(CreateComInstance<Sample>(IFirst::kIid, first.PutVoid()), E_OUTOFMEMORY);
  EXPECT_FALSE(first);
  // FinalRelease runs even though FinalConstruct failed, so it can meet an object that is only
  // partly set up.
  EXPECT_EQ(g_events.finalReleased, 1);
  EXPECT_EQ(g_events.destroyed, 1);
}

TEST_F(ObjectTest, QueryInterfaceAnswersItsTableAndOneIdentity) {
  ComPtr<IUnknown> unknown;
  ASSERT_EQ(CreateComInstance<Sample>(IUnknown::kIid, unknown.PutVoid()), S_OK);
  ComPtr<ISecond> second = unknown.As<ISecond>();
  ComPtr<IUnknown> again = second.As<IUnknown>();
  // Asking for IUnknown through another interface gives the same pointer, which is how COM callers
  // compare objects.
  EXPECT_EQ(again.Get(), unknown.Get());
  // IUnknown is the first entry of the table: ISecond.
  EXPECT_EQ(static_cast<void*>(unknown.Get()), static_cast<void*>(second.Get()));
  void* p = reinterpret_cast<void*>(1);
  EXPECT_EQ(unknown->QueryInterface(IDispatch::kIid, &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(unknown->QueryInterface(IFirst::kIid, nullptr), E_POINTER);
  ComPtr<IUnknown> failed;
  EXPECT_EQ(CreateComInstance<Sample>(IDispatch::kIid, failed.PutVoid()), E_NOINTERFACE);
  // The first object is still held by unknown, so the one counted is the object from the failed
  // call.
  EXPECT_EQ(g_events.destroyed, 1);  // the object nobody could take is gone
}

TEST_F(ObjectTest, ClassFactoryCreatesLocksAndRefusesAggregation) {
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(GetClassObjectFromMap(kMap, kSampleClsid, IClassFactory::kIid, factory.PutVoid()), S_OK);
  EXPECT_EQ(ComModuleLockCount(), locksBefore_);  // holding the class object does not lock

  ComPtr<IFirst> first;
  EXPECT_EQ(factory->CreateInstance(nullptr, IFirst::kIid, first.PutVoid()), S_OK);
  EXPECT_EQ(first->First(), 1);
  first.Reset();

  ComPtr<IUnknown> inner;
  // Any non-null outer object is refused; the factory merely serves as one.
  EXPECT_EQ(factory->CreateInstance(factory.Get(), IUnknown::kIid, inner.PutVoid()),
            CLASS_E_NOAGGREGATION);

  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  EXPECT_EQ(ComModuleLockCount(), locksBefore_ + 1);
  // Balances the lock above; without it the check in TearDown would fail.
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);

  ComPtr<IUnknown> none;
  // An interface id is used as a class id that the map does not contain.
  EXPECT_EQ(GetClassObjectFromMap(kMap, IFirst::kIid, IClassFactory::kIid, none.PutVoid()),
            CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_FALSE(none);
}

}  // namespace
