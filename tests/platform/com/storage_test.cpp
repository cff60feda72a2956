// The memory storage a host hands an object: streams by name, sub-storages, the element list,
// the transaction, and what it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/memory.h"
#include "platform/com/storage.h"

namespace {

// The storage takes only exclusive streams here: the refusal table below shows
// STGM_SHARE_DENY_NONE and STGM_TRANSACTED both giving STG_E_INVALIDFLAG.
constexpr DWORD kStreamMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// Checks with EXPECT because a fatal gtest assertion may only stand in a function returning void.
ComPtr<IStorage> NewStorage(DWORD mode = STGM_READWRITE) {
  ComPtr<IStorage> storage;
  EXPECT_EQ(CreateMemoryStorage(mode, storage.Put()), S_OK);
  return storage;
}

// STGM_CREATE lets a second write under the same name replace the first, which the transaction
// test relies on; without it the name would be refused as existing. A failed ASSERT leaves only
// this helper, and the calling test runs on.
void WriteStream(IStorage* storage, const char16_t* name, const std::string& text) {
  ComPtr<IStream> stream;
  ASSERT_EQ(storage->CreateStream(name, kStreamMode | STGM_CREATE, 0, 0, stream.Put()), S_OK);
  ULONG written = 0;
  ASSERT_EQ(stream->Write(text.data(), static_cast<ULONG>(text.size()), &written), S_OK);
  EXPECT_EQ(written, text.size());
}

// The stream's whole text, or the failure to open it as text.
std::string ReadStream(IStorage* storage, const char16_t* name) {
  ComPtr<IStream> stream;
  const HRESULT hr = storage->OpenStream(name, nullptr, kStreamMode, 0, stream.Put());
  if (FAILED(hr)) return "failed " + std::to_string(static_cast<unsigned>(hr));
  // Room for 64 bytes: longer text would come back cut off. The longest text written in these
  // tests has 18 bytes, and the resize below drops the unused rest.
  std::string text(64, '\0');
  ULONG read = 0;
  stream->Read(text.data(), static_cast<ULONG>(text.size()), &read);
  text.resize(read);
  return text;
}

struct Element {
  std::u16string name;
  DWORD type;
  ULARGE_INTEGER size;
  // Memberwise equality lets a whole listing be compared as one vector. Names compare with their
  // case, so a listing has to give the spelling used at creation.
  bool operator==(const Element&) const = default;
};

std::vector<Element> Elements(IStorage* storage) {
  ComPtr<IEnumSTATSTG> list;
  EXPECT_EQ(storage->EnumElements(0, nullptr, 0, list.Put()), S_OK);
  std::vector<Element> elements;
  STATSTG entry;
  ULONG fetched = 0;
  // Takes one element per call until Next reports something other than S_OK. The null check is
  // needed because the EXPECT above does not stop the function when no list was made.
  while (list && list->Next(1, &entry, &fetched) == S_OK && fetched == 1) {
    elements.push_back({entry.pwcsName, entry.type, entry.cbSize});
    // The enumerator hands over ownership of the name. The Element has already copied it, so it
    // can be freed here.
    CoTaskMemFree(entry.pwcsName);
  }
  return elements;
}

TEST(MemoryStorageTest, StreamsAreFoundByNameIgnoringCaseAndListedInNameOrder) {
  ComPtr<IStorage> storage = NewStorage();
  WriteStream(storage.Get(), u"Contents", "18 bytes of props.");
  WriteStream(storage.Get(), u"alpha", "a");
  ComPtr<IStorage> inner;
  ASSERT_EQ(storage->CreateStorage(u"Inner", kStreamMode, 0, 0, inner.Put()), S_OK);
  WriteStream(inner.Get(), u"deep", "inside");

  EXPECT_EQ(ReadStream(storage.Get(), u"CONTENTS"), "18 bytes of props.");
  // The order ignores case too: by plain character codes "Contents" and "Inner" would come before
  // "alpha", as capitals sort below small letters. The stream inside Inner does not appear, and a
  // storage counts as size 0.
  EXPECT_EQ(Elements(storage.Get()), (std::vector<Element>{{u"alpha", STGTY_STREAM, 1},
                                                            {u"Contents", STGTY_STREAM, 18},
                                                            {u"Inner", STGTY_STORAGE, 0}}));
  // The first handle to Inner is still held, so this also shows that a second exclusive open of
  // the same sub-storage succeeds and sees what was written through the first.
  ComPtr<IStorage> reopened;
  ASSERT_EQ(storage->OpenStorage(u"inner", nullptr, kStreamMode, nullptr, 0, reopened.Put()), S_OK);
  EXPECT_EQ(ReadStream(reopened.Get(), u"deep"), "inside");

  ComPtr<IStream> stream;
  ASSERT_EQ(storage->OpenStream(u"contents", nullptr, kStreamMode, 0, stream.Put()), S_OK);
  STATSTG stat;
  ASSERT_EQ(stream->Stat(&stat, STATFLAG_DEFAULT), S_OK);
  EXPECT_EQ(std::u16string(stat.pwcsName), u"Contents") << "the name as it was created";
  EXPECT_EQ(stat.cbSize, 18u);
  // STATFLAG_DEFAULT asks for the name as well, and the caller has to free it.
  CoTaskMemFree(stat.pwcsName);
  inner.Reset();
  storage.Reset();
  char first = 0;
  // Nothing has been read through this stream yet, so its position is 0 and the byte is the '1' of
  // "18 bytes of props.".
  EXPECT_EQ(stream->Read(&first, 1, nullptr), S_OK) << "an open stream outlives its storage";
  EXPECT_EQ(first, '1');
}

TEST(MemoryStorageTest, RenameSetClassAndDestroyChangeWhatIsListed) {
  ComPtr<IStorage> storage = NewStorage();
  WriteStream(storage.Get(), u"one", "1");
  WriteStream(storage.Get(), u"two", "2");
  // "TWO" collides with "two" because names are compared without case. The refusal leaves "one" in
  // place, or the next rename would not find it.
  EXPECT_EQ(storage->RenameElement(u"one", u"TWO"), STG_E_FILEALREADYEXISTS);
  EXPECT_EQ(storage->RenameElement(u"one", u"three"), S_OK);
  EXPECT_EQ(storage->DestroyElement(u"two"), S_OK);
  EXPECT_EQ(storage->DestroyElement(u"two"), STG_E_FILENOTFOUND);
  // The size of 1 shows that the content moved along with the new name.
  EXPECT_EQ(Elements(storage.Get()), (std::vector<Element>{{u"three", STGTY_STREAM, 1}}));

  constexpr CLSID kClass = MakeGuid("26947EDC-0000-0000-0000-000000000001");
  ASSERT_EQ(storage->SetClass(kClass), S_OK);
  STATSTG stat;
  ASSERT_EQ(storage->Stat(&stat, STATFLAG_DEFAULT), S_OK);
  EXPECT_EQ(stat.clsid, kClass);
  EXPECT_EQ(stat.type, STGTY_STORAGE);
  EXPECT_EQ(stat.pwcsName, nullptr) << "a storage in memory has no name";
}

TEST(MemoryStorageTest, BadNamesModesAndMissingElementsAreRefusedAndChangeNothing) {
  ComPtr<IStorage> storage = NewStorage();
  WriteStream(storage.Get(), u"Contents", "kept");
  ComPtr<IStorage> inner;
  ASSERT_EQ(storage->CreateStorage(u"Inner", kStreamMode, 0, 0, inner.Put()), S_OK);
  // One character over the limit: a COM element name has at most 31.
  const std::u16string tooLong(32, u'x');
  struct Case {
    const char* what;
    const char16_t* name;
    DWORD mode;
    bool create;
    HRESULT expected;
  };
  // kStreamMode lacks STGM_CREATE, so creating "contents" beside "Contents" is refused instead of
  // replacing it. The colon row opens rather than creates: a malformed name is reported as such,
  // not as a missing stream. A storage opened as a stream gives the same code as a name that is
  // absent.
  const Case cases[] = {
      {"empty name", u"", kStreamMode, true, STG_E_INVALIDNAME},
      {"32 characters", tooLong.c_str(), kStreamMode, true, STG_E_INVALIDNAME},
      {"a path", u"a/b", kStreamMode, true, STG_E_INVALIDNAME},
      {"a colon", u"a:b", kStreamMode, false, STG_E_INVALIDNAME},
      {"shared stream", u"other", STGM_READWRITE | STGM_SHARE_DENY_NONE, true, STG_E_INVALIDFLAG},
      {"nested transaction", u"other", kStreamMode | STGM_TRANSACTED, true, STG_E_INVALIDFLAG},
      {"read-only create", u"other", STGM_READ | STGM_SHARE_EXCLUSIVE, true, STG_E_INVALIDFLAG},
      {"existing name", u"contents", kStreamMode, true, STG_E_FILEALREADYEXISTS},
      {"missing stream", u"Absent", kStreamMode, false, STG_E_FILENOTFOUND},
      {"a storage opened as a stream", u"Inner", kStreamMode, false, STG_E_FILENOTFOUND},
  };
  for (const Case& c : cases) {
    ComPtr<IStream> stream;
    const HRESULT hr = c.create ? storage->CreateStream(c.name, c.mode, 0, 0, stream.Put())
                                : storage->OpenStream(c.name, nullptr, c.mode, 0, stream.Put());
    EXPECT_EQ(hr, c.expected) << c.what;
    EXPECT_EQ(stream.Get(), nullptr) << c.what;
  }
  EXPECT_EQ(ReadStream(storage.Get(), u"Contents"), "kept");
  // Contents and Inner only: the refused rows named "other" left no element behind.
  EXPECT_EQ(Elements(storage.Get()).size(), 2u);

  ComPtr<IStream> readOnly;
  ASSERT_EQ(storage->OpenStream(u"Contents", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, readOnly.Put()), S_OK);
  // Read-only access is accepted at the open and enforced at the write.
  EXPECT_EQ(readOnly->Write("x", 1, nullptr), STG_E_ACCESSDENIED);
  EXPECT_EQ(CreateMemoryStorage(STGM_READ, inner.Put()), STG_E_INVALIDFLAG);
}

TEST(MemoryStorageTest, ATransactedStorageKeepsCommittedChangesAndRevertsTheRest) {
  ComPtr<IStorage> storage = NewStorage(STGM_READWRITE | STGM_TRANSACTED);
  WriteStream(storage.Get(), u"Contents", "first");
  // Sets the state that Revert goes back to. Everything written after this line is pending until
  // another Commit.
  ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
  WriteStream(storage.Get(), u"Contents", "second");
  WriteStream(storage.Get(), u"Extra", "x");
  // Opened before the revert on purpose, to see what becomes of a stream whose content is thrown
  // away.
  ComPtr<IStream> open;
  ASSERT_EQ(storage->OpenStream(u"Contents", nullptr, kStreamMode, 0, open.Put()), S_OK);

  ASSERT_EQ(storage->Revert(), S_OK);
  EXPECT_EQ(ReadStream(storage.Get(), u"Contents"), "first");
  // Size 5 is "first"; "second" would give 6. Extra was never committed, so it is gone altogether.
  EXPECT_EQ(Elements(storage.Get()), (std::vector<Element>{{u"Contents", STGTY_STREAM, 5}}));
  char byte = 0;
  EXPECT_EQ(open->Read(&byte, 1, nullptr), STG_E_REVERTED) << "opened before the revert";
  EXPECT_EQ(open->Write("y", 1, nullptr), STG_E_REVERTED);
  // The write refused above must not have reached the restored stream.
  EXPECT_EQ(ReadStream(storage.Get(), u"Contents"), "first");

  ComPtr<IStorage> direct = NewStorage();
  WriteStream(direct.Get(), u"Contents", "final");
  // Revert on a storage without a transaction succeeds and undoes nothing.
  EXPECT_EQ(direct->Revert(), S_OK);
  EXPECT_EQ(ReadStream(direct.Get(), u"Contents"), "final") << "without a transaction a change is final";
}

TEST(GlobalMemoryTest, ABlockIsZeroedKeepsItsAddressAndIsGoneOnceFreed) {
  // Counts are compared with this starting value, so blocks that other code still holds do not
  // disturb the test.
  const std::size_t live = GlobalLiveBlockCount();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalSize(block), 8u);
  auto* bytes = static_cast<BYTE*>(GlobalLock(block));
  ASSERT_NE(bytes, nullptr);
  // GMEM_MOVEABLE alone does not ask for zeroed memory, yet the block is expected to be all zeros.
  EXPECT_EQ(std::vector<BYTE>(bytes, bytes + 8), std::vector<BYTE>(8, 0));
  EXPECT_EQ(GlobalLock(block), bytes);
  // Locks are counted: two were taken, so the first unlock leaves one and returns TRUE, and the
  // second reaches zero and returns FALSE.
  EXPECT_EQ(GlobalUnlock(block), TRUE) << "one lock left";
  EXPECT_EQ(GlobalUnlock(block), FALSE);
  EXPECT_EQ(GlobalLiveBlockCount(), live + 1);
  EXPECT_EQ(GlobalFree(block), nullptr);
  EXPECT_EQ(GlobalLiveBlockCount(), live);
  EXPECT_EQ(GlobalLock(block), nullptr) << "a freed handle is stale, not reused";
  EXPECT_EQ(GlobalSize(block), 0u);
  // GlobalFree returns null for success and the handle itself for failure. A stale handle and a
  // value that was never allocated both come back unchanged.
  EXPECT_EQ(GlobalFree(block), block);
  EXPECT_EQ(GlobalFree(reinterpret_cast<HGLOBAL>(0x1234)), reinterpret_cast<HGLOBAL>(0x1234));
}

}  // namespace
