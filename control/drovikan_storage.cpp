// The control kept in its container's storage: the properties go into the stream "Contents" in
// the bytes of the stream persistence, and the container's save sequence is followed step by step.
#include "control/drovikan.h"

#include "core/diagnosticlog.h"

namespace {

constexpr WCHAR kContents[] = u"Contents";
constexpr WCHAR kLogFile[] = u"drovikan";

}  // namespace

HRESULT CDrovikan::InitNew(IStorage* storage) {
  if (storage == nullptr) return E_INVALIDARG;
  if (storageState_ != StorageState::Uninitialized) return CO_E_ALREADYINITIALIZED;
  const HRESULT hr = InitNew();
  if (FAILED(hr)) return hr;
  storage_ = storage;
  storageState_ = StorageState::Normal;
  return S_OK;
}

HRESULT CDrovikan::Load(IStorage* storage) {
  if (storage == nullptr) return E_INVALIDARG;
  if (storageState_ != StorageState::Uninitialized) return CO_E_ALREADYINITIALIZED;
  ComPtr<IStream> contents;
  const HRESULT opened = storage->OpenStream(kContents, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, contents.Put());
  if (FAILED(opened) || !contents) {
    LogWrite(GetDiagnosticLog(), LOG_ERROR, kLogFile, u"CDrovikan::Load", __LINE__,
             u"The storage has no property stream \"Contents\"");
    return FAILED(opened) ? opened : E_FAIL;
  }
  const HRESULT hr = Load(contents.Get());  // logs what it refuses and then changes nothing
  if (FAILED(hr)) return hr;
  storage_ = storage;
  storageState_ = StorageState::Normal;
  return S_OK;
}

HRESULT CDrovikan::Save(IStorage* storage, BOOL sameAsLoad) {
  if (storage == nullptr) return E_INVALIDARG;
  if (storageState_ != StorageState::Normal) return E_UNEXPECTED;
  ComPtr<IStream> contents;
  HRESULT hr = storage->CreateStream(kContents, STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, 0,
                                     contents.Put());
  if (FAILED(hr)) return hr;
  hr = Save(contents.Get(), sameAsLoad);
  if (FAILED(hr)) return hr;
  // No writes to any storage until the container says the save is complete.
  storageState_ = StorageState::NoScribble;
  return S_OK;
}

HRESULT CDrovikan::SaveCompleted(IStorage* newStorage) {
  switch (storageState_) {
    case StorageState::NoScribble: break;
    case StorageState::HandsOffFromNormal:
    case StorageState::HandsOffAfterSave:
      if (newStorage == nullptr) return E_INVALIDARG;  // the old storage was let go
      break;
    default: return E_UNEXPECTED;
  }
  if (newStorage != nullptr) storage_ = newStorage;
  storageState_ = StorageState::Normal;
  return S_OK;
}

HRESULT CDrovikan::HandsOffStorage() {
  switch (storageState_) {
    case StorageState::Normal: storageState_ = StorageState::HandsOffFromNormal; break;
    case StorageState::NoScribble: storageState_ = StorageState::HandsOffAfterSave; break;
    default: return E_UNEXPECTED;
  }
  storage_.Reset();
  return S_OK;
}
