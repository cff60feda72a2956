#include "control/idrovikan.h"
#include "control/ilogin.h"
#include "moduletest.h"
#include "platform/com/connectionpoint.h"

namespace {

using namespace ModuleTest;

class CreationTest : public RegistryFixture {
 protected:
  void SetUp() override {
    RegistryFixture::SetUp();
    ASSERT_EQ(exports_.registerServer(), S_OK);
  }
};

TEST_F(CreationTest, ProgIdsResolveThroughCurVerIgnoringCase) {
  CLSID clsid{};
  EXPECT_EQ(CLSIDFromProgID(u"tesmolyDesktop.Drovikan", &clsid), S_OK);
  EXPECT_EQ(clsid, TypeLib::CLSID_Drovikan);
  EXPECT_EQ(CLSIDFromProgID(u"TesmolyDesktop.Login", &clsid), S_OK);
  EXPECT_EQ(clsid, TypeLib::CLSID_Login);
  // The version-independent key is only a pointer to its current version.
  ASSERT_EQ(RegDeleteTreeW(HKEY_CLASSES_ROOT, u"tesmolyDesktop.Login\\CLSID"), ERROR_SUCCESS);
  clsid = {};
  EXPECT_EQ(CLSIDFromProgID(u"TESMOLYDESKTOP.LOGIN", &clsid), S_OK);
  EXPECT_EQ(clsid, TypeLib::CLSID_Login);
  EXPECT_EQ(CLSIDFromProgID(u"tesmolyDesktop.Nothing", &clsid), CO_E_CLASSSTRING);
}

TEST_F(CreationTest, ALoginObjectByProgIdThroughTheLibrarysClassObject) {
  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(u"TesmolyDesktop.Login", &clsid), S_OK);
  ComPtr<ILogin> login;
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, ILogin::kIid, login.PutVoid()), S_OK);
  ComPtr<IDispatch> dispatch = login.As<IDispatch>();
  ComPtr<IConnectionPointContainer> container = login.As<IConnectionPointContainer>();
  EXPECT_TRUE(dispatch);
  EXPECT_TRUE(container);
  EXPECT_EQ(static_cast<void*>(login.As<IUnknown>().Get()), static_cast<void*>(login.Get()));  // ILogin comes first
  ComPtr<IConnectionPoint> point;
  EXPECT_EQ(container->FindConnectionPoint(TypeLib::DIID__ILoginEvents, point.Put()), S_OK);
  EXPECT_EQ(container->FindConnectionPoint(TypeLib::DIID__IDrovikanEvents, point.Put()), CONNECT_E_NOCONNECTION);
}

TEST_F(CreationTest, AControlByProgIdWithItsEventPoint) {
  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(u"tesmolyDesktop.Drovikan", &clsid), S_OK);
  ComPtr<IDispatch> control;
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IDispatch::kIid, control.PutVoid()), S_OK);
  EXPECT_EQ(static_cast<void*>(control.As<IUnknown>().Get()), static_cast<void*>(control.Get()));
  EXPECT_EQ(static_cast<void*>(control.As<IDrovikan>().Get()), static_cast<void*>(control.Get()));  // dual
  std::u16string name = u"StartSession";
  LPOLESTR names[] = {name.data()};
  DISPID id = 0;
  EXPECT_EQ(control->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  EXPECT_EQ(id, 1);
  ComPtr<IConnectionPointContainer> container = control.As<IConnectionPointContainer>();
  ASSERT_TRUE(container);
  ComPtr<IConnectionPoint> point;
  EXPECT_EQ(container->FindConnectionPoint(TypeLib::DIID__IDrovikanEvents, point.Put()), S_OK);
  EXPECT_EQ(container->FindConnectionPoint(TypeLib::DIID__ILoginEvents, point.Put()), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(exports_.canUnloadNow(), S_FALSE);
  point.Reset();
  container.Reset();
  control.Reset();
  EXPECT_EQ(exports_.canUnloadNow(), S_OK);
}

TEST_F(CreationTest, CanUnloadOnlyWithoutLiveObjectsAndLocks) {
  ASSERT_EQ(exports_.canUnloadNow(), S_OK);
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(exports_.getClassObject(TypeLib::CLSID_Login, IClassFactory::kIid, factory.PutVoid()), S_OK);
  EXPECT_EQ(exports_.canUnloadNow(), S_OK);  // a class object alone does not hold the library
  ComPtr<ILogin> login;
  ASSERT_EQ(factory->CreateInstance(nullptr, ILogin::kIid, login.PutVoid()), S_OK);
  EXPECT_EQ(exports_.canUnloadNow(), S_FALSE);
  login.Reset();
  EXPECT_EQ(exports_.canUnloadNow(), S_OK);
  factory->LockServer(TRUE);
  EXPECT_EQ(exports_.canUnloadNow(), S_FALSE);
  factory->LockServer(FALSE);
  EXPECT_EQ(exports_.canUnloadNow(), S_OK);
  ComPtr<IUnknown> aggregated;
  EXPECT_EQ(factory->CreateInstance(factory.Get(), IUnknown::kIid, aggregated.PutVoid()), CLASS_E_NOAGGREGATION);
}

TEST_F(CreationTest, UnknownAndUnregisteredClasses) {
  constexpr CLSID kUnknown = MakeGuid("0BADC0DE-0000-0000-0000-000000000001");
  ComPtr<IClassFactory> factory;
  EXPECT_EQ(exports_.getClassObject(kUnknown, IClassFactory::kIid, factory.PutVoid()), CLASS_E_CLASSNOTAVAILABLE);
  ComPtr<IUnknown> object;
  EXPECT_EQ(CoCreateInstance(kUnknown, nullptr, CLSCTX_INPROC_SERVER, IUnknown::kIid, object.PutVoid()),
            REGDB_E_CLASSNOTREG);
  ASSERT_EQ(exports_.unregisterServer(), S_OK);
  EXPECT_EQ(CoCreateInstance(TypeLib::CLSID_Login, nullptr, CLSCTX_INPROC_SERVER, IUnknown::kIid, object.PutVoid()),
            REGDB_E_CLASSNOTREG);
}

TEST_F(CreationTest, ALibraryThatDoesNotOpenIsReported) {
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"CLSID\\{B56E65F4-5BF1-4A0B-9AB3-33EB130E6BED}\\InprocServer32", 0,
                          KEY_ALL_ACCESS, &key),
            ERROR_SUCCESS);
  const std::u16string missing = u"/nonexistent/libdrovikan.so";
  RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(missing.c_str()),
                 static_cast<DWORD>((missing.size() + 1) * sizeof(WCHAR)));
  RegCloseKey(key);
  ComPtr<IUnknown> object;
  EXPECT_EQ(CoCreateInstance(TypeLib::CLSID_Login, nullptr, CLSCTX_INPROC_SERVER, IUnknown::kIid, object.PutVoid()),
            CO_E_DLLNOTFOUND);
}

}  // namespace
