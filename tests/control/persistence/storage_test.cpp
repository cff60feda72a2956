// The control kept in its container's storage: the properties round-trip through "Contents", the
// container's save sequence is enforced, and storages the control cannot read are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/drovikan.h"
#include "platform/com/storage.h"
#include "support/controlfixture.h"

namespace {

[[maybe_unused]] ControlFixture::Environment* g_environment = ControlFixture::AddEnvironment();

constexpr DWORD kStreamMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

struct Control {
  Control() {
    EXPECT_EQ(CreateComInstance<CDrovikan>(IDrovikan::kIid, object.PutVoid()), S_OK);
    storage = object.As<IPersistStorage>();
    ole = object.As<IOleObject>();
  }
  SIZEL Extent() {
    SIZEL size{};
    EXPECT_EQ(ole->GetExtent(DVASPECT_CONTENT, &size), S_OK);
    return size;
  }
  VARIANT_BOOL AutoSize() {
    VARIANT_BOOL value = 7;
    object->get_AutoSize(&value);
    return value;
  }
  ComPtr<IDrovikan> object;
  ComPtr<IPersistStorage> storage;
  ComPtr<IOleObject> ole;
};

ComPtr<IStorage> NewStorage() {
  ComPtr<IStorage> storage;
  EXPECT_EQ(CreateMemoryStorage(STGM_READWRITE, storage.Put()), S_OK);
  return storage;
}

std::vector<BYTE> StreamBytes(IStream* stream) {
  std::vector<BYTE> bytes(64);
  ULONG read = 0;
  stream->Seek(0, STREAM_SEEK_SET, nullptr);
  stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
  bytes.resize(read);
  return bytes;
}

std::vector<BYTE> ContentsBytes(IStorage* storage) {
  ComPtr<IStream> contents;
  if (FAILED(storage->OpenStream(u"Contents", nullptr, kStreamMode, 0, contents.Put()))) return {};
  return StreamBytes(contents.Get());
}

ULONG References(IUnknown* object) {
  object->AddRef();
  return object->Release();
}

TEST(StoragePersistenceTest, TheExtentAndAutoSizeRoundTripThroughContentsInTheStreamsBytes) {
  Control saved;
  ComPtr<IStorage> storage = NewStorage();
  ASSERT_EQ(saved.storage->InitNew(storage.Get()), S_OK);
  SIZEL extent{1234, 567};
  ASSERT_EQ(saved.ole->SetExtent(DVASPECT_CONTENT, &extent), S_OK);
  saved.object->put_AutoSize(VARIANT_TRUE);
  EXPECT_EQ(saved.storage->IsDirty(), S_OK);
  ASSERT_EQ(saved.storage->Save(storage.Get(), TRUE), S_OK);
  EXPECT_EQ(saved.storage->IsDirty(), S_FALSE) << "saved into the storage it holds";
  ASSERT_EQ(saved.storage->SaveCompleted(nullptr), S_OK);

  ComPtr<IStream> stream;
  ASSERT_EQ(CreateMemoryStream(stream.Put()), S_OK);
  ASSERT_EQ(saved.object.As<IPersistStreamInit>()->Save(stream.Get(), FALSE), S_OK);
  EXPECT_EQ(ContentsBytes(storage.Get()), StreamBytes(stream.Get()));
  EXPECT_EQ(ContentsBytes(storage.Get()).size(), static_cast<std::size_t>(kPersistedSize));

  Control loaded;
  ASSERT_EQ(loaded.storage->Load(storage.Get()), S_OK);
  EXPECT_EQ(loaded.Extent().cx, 1234);
  EXPECT_EQ(loaded.Extent().cy, 567);
  EXPECT_EQ(loaded.AutoSize(), VARIANT_TRUE);
  EXPECT_EQ(loaded.storage->IsDirty(), S_FALSE);

  // A copy saved elsewhere leaves the control dirty.
  loaded.object->put_AutoSize(VARIANT_FALSE);
  ComPtr<IStorage> copy = NewStorage();
  ASSERT_EQ(loaded.storage->Save(copy.Get(), FALSE), S_OK);
  EXPECT_EQ(loaded.storage->IsDirty(), S_OK);
  EXPECT_EQ(loaded.storage->SaveCompleted(copy.Get()), S_OK);
}

// The container's save sequence, one step after the other on one control.
TEST(StoragePersistenceTest, CallsOutOfTheSaveSequenceAreRefusedAndHandsOffLetsTheStorageGo) {
  Control control;
  ComPtr<IStorage> first = NewStorage();
  ComPtr<IStorage> second = NewStorage();
  IPersistStorage* object = control.storage.Get();
  enum Call { kInitNew, kLoad, kSave, kSaveCompletedNull, kSaveCompletedSecond, kHandsOff, kSaveNull };
  struct Step {
    Call call;
    HRESULT expected;
  };
  const Step steps[] = {
      {kSave, E_UNEXPECTED},  // not initialised yet
      {kSaveCompletedNull, E_UNEXPECTED},
      {kHandsOff, E_UNEXPECTED},
      {kLoad, STG_E_FILENOTFOUND},  // an empty storage
      {kInitNew, S_OK},
      {kInitNew, CO_E_ALREADYINITIALIZED},
      {kLoad, CO_E_ALREADYINITIALIZED},
      {kSaveCompletedNull, E_UNEXPECTED},  // no save to complete
      {kSaveNull, E_INVALIDARG},
      {kSave, S_OK},
      {kSave, E_UNEXPECTED},  // no scribbling before SaveCompleted
      {kSaveCompletedNull, S_OK},
      {kSave, S_OK},
      {kHandsOff, S_OK},
      {kHandsOff, E_UNEXPECTED},
      {kSave, E_UNEXPECTED},
      {kSaveCompletedNull, E_INVALIDARG},  // it let go of the old one: it needs a storage
      {kSaveCompletedSecond, S_OK},
      {kHandsOff, S_OK},
      {kSaveCompletedSecond, S_OK},
      {kSave, S_OK},
  };
  const ULONG firstRefs = References(first.Get());
  int index = 0;
  for (const Step& step : steps) {
    HRESULT hr = S_OK;
    switch (step.call) {
      case kInitNew: hr = object->InitNew(first.Get()); break;
      case kLoad: hr = object->Load(first.Get()); break;
      case kSave: hr = object->Save(first.Get(), TRUE); break;
      case kSaveNull: hr = object->Save(nullptr, TRUE); break;
      case kSaveCompletedNull: hr = object->SaveCompleted(nullptr); break;
      case kSaveCompletedSecond: hr = object->SaveCompleted(second.Get()); break;
      case kHandsOff:
        hr = object->HandsOffStorage();
        if (hr == S_OK) {
          EXPECT_EQ(References(first.Get()), firstRefs) << "step " << index << ": hands off the first storage";
        }
        break;
    }
    EXPECT_EQ(hr, step.expected) << "step " << index;
    ++index;
  }
}

TEST(StoragePersistenceTest, AFailedSaveLeavesTheControlFreeToSaveAgain) {
  Control control;
  ComPtr<IStorage> storage = NewStorage();
  ASSERT_EQ(control.storage->InitNew(storage.Get()), S_OK);
  ComPtr<IStorage> inner;
  ASSERT_EQ(storage->CreateStorage(u"Inner", kStreamMode, 0, 0, inner.Put()), S_OK);
  ComPtr<IStorage> readOnly;
  ASSERT_EQ(storage->OpenStorage(u"Inner", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, readOnly.Put()), S_OK);
  control.object->put_AutoSize(VARIANT_TRUE);
  EXPECT_EQ(control.storage->Save(readOnly.Get(), TRUE), STG_E_ACCESSDENIED);
  EXPECT_EQ(control.storage->IsDirty(), S_OK) << "nothing was saved";
  EXPECT_EQ(control.storage->Save(storage.Get(), TRUE), S_OK) << "not waiting for a SaveCompleted";
  EXPECT_EQ(control.storage->IsDirty(), S_FALSE);
}

TEST(StoragePersistenceTest, AStorageWithoutReadablePropertiesIsRefusedAndChangesNothing) {
  const BYTE damaged[kPersistedSize] = {'X', 'Y', 'Z', 'W', 1};
  BYTE wrongVersion[kPersistedSize] = {'D', 'R', 'V', 'K', 2};
  struct Case {
    const char* what;
    std::vector<BYTE> contents;  // empty: no stream
    bool asStorage;
  };
  const Case cases[] = {
      {"no Contents at all", {}, false},
      {"Contents is a storage", {}, true},
      {"damaged Contents", {damaged, damaged + sizeof damaged}, false},
      {"Contents of another version", {wrongVersion, wrongVersion + sizeof wrongVersion}, false},
      {"Contents cut short", {'D', 'R', 'V', 'K'}, false},
  };
  for (const Case& c : cases) {
    ComPtr<IStorage> storage = NewStorage();
    if (c.asStorage) {
      ComPtr<IStorage> inner;
      storage->CreateStorage(u"Contents", kStreamMode, 0, 0, inner.Put());
    } else if (!c.contents.empty()) {
      ComPtr<IStream> stream;
      storage->CreateStream(u"Contents", kStreamMode, 0, 0, stream.Put());
      stream->Write(c.contents.data(), static_cast<ULONG>(c.contents.size()), nullptr);
    }
    Control control;
    SIZEL extent{700, 800};
    control.ole->SetExtent(DVASPECT_CONTENT, &extent);
    control.object->put_AutoSize(VARIANT_TRUE);
    EXPECT_TRUE(FAILED(control.storage->Load(storage.Get()))) << c.what;
    EXPECT_EQ(control.Extent().cx, 700) << c.what;
    EXPECT_EQ(control.Extent().cy, 800) << c.what;
    EXPECT_EQ(control.AutoSize(), VARIANT_TRUE) << c.what;
    EXPECT_EQ(control.storage->Load(nullptr), E_INVALIDARG) << c.what;
    EXPECT_EQ(control.storage->InitNew(storage.Get()), S_OK) << c.what << ": still not initialised";
  }
}

}  // namespace
