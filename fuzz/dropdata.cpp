// Arbitrary bytes as what a drag brings: as the text/uri-list an X client answers with (its file://
// entries made paths), as the raw text and file-list blocks another program's data object hands
// over, and as the text and names of the control's own drop data, read back through the same
// readers a drop target uses. Nothing may crash or leak; the own data reads back as made.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/com/datatransfer.h"
#include "platform/com/memory.h"
#include "platform/win/codepage.h"
#include "platform/win/dragdrop.h"
#include "platform/x11/xdnd.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// A data object of another program: hands over the given bytes as its text and its file list,
// whatever they hold.
class RawData final : public IDataObject {
 public:
  RawData(std::string text, std::string files) : text_(std::move(text)), files_(std::move(files)) {}
  HRESULT QueryInterface(REFIID, void** out) override {
    if (out != nullptr) *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (format == nullptr || medium == nullptr) return E_INVALIDARG;
    *medium = STGMEDIUM{};
    const std::string* bytes = format->cfFormat == CF_UNICODETEXT ? &text_ : format->cfFormat == CF_HDROP ? &files_ : nullptr;
    if (bytes == nullptr) return DV_E_FORMATETC;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes->size());
    if (block == nullptr) return E_OUTOFMEMORY;
    if (void* p = GlobalLock(block)) {
      if (!bytes->empty()) std::memcpy(p, bytes->data(), bytes->size());
      GlobalUnlock(block);
    }
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    return S_OK;
  }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT QueryGetData(FORMATETC* format) override {
    return format != nullptr && (format->cfFormat == CF_UNICODETEXT || format->cfFormat == CF_HDROP) ? S_OK
                                                                                                    : DV_E_FORMATETC;
  }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC** formats) override {
    if (formats != nullptr) *formats = nullptr;
    return E_NOTIMPL;
  }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA** advises) override {
    if (advises != nullptr) *advises = nullptr;
    return OLE_E_ADVISENOTSUPPORTED;
  }

 private:
  std::string text_;
  std::string files_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1 << 16)) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);

  // An X client's uri list.
  const std::vector<std::u16string> paths = PathsFromUriList(input);
  for (const std::u16string& path : paths) Check(!path.empty());

  // Another program's blocks: the input cut in two at its middle.
  RawData raw(input.substr(0, size / 2), input.substr(size / 2));
  std::u16string text;
  std::vector<std::u16string> names;
  platform::GetDropText(&raw, &text);
  platform::GetDropFileNames(&raw, &names);
  for (const std::u16string& name : names) Check(!name.empty());

  // The own drop data: what it is made from reads back.
  const std::u16string madeText = FromUtf8(input);
  ComPtr<IDataObject> own = platform::DropData::Make(madeText, paths);
  Check(own.Get() != nullptr);
  std::u16string ownText;
  std::vector<std::u16string> ownNames;
  platform::GetDropText(own.Get(), &ownText);
  platform::GetDropFileNames(own.Get(), &ownNames);
  Check(ownText == madeText.substr(0, madeText.find(u'\0')));
  Check(ownNames == paths);
  return 0;
}
