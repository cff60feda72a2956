// Structured storage as a container hands it to an object: IStorage, a tree of named streams and
// storages, with its element statistics (STATSTG) and their enumerator (IEnumSTATSTG), and an
// in-memory storage for host programs and tests. No compound file on disk is offered: nothing
// here needs one.
//
// Element names are at most 31 characters, not empty, without '/', '\\', ':' or '!', and compared
// ignoring ASCII case (an element keeps the spelling it was created with). Streams inside a storage
// are opened with STGM_SHARE_EXCLUSIVE, as the component model asks; any other sharing mode is
// STG_E_INVALIDFLAG.
//
// The memory storage: a storage made with STGM_TRANSACTED keeps its changes, those of every
// stream and sub-storage inside it, until Commit; Revert goes back to the last commit, and every
// element opened before the Revert answers STG_E_REVERTED from then on. Without STGM_TRANSACTED
// every change is final at once and Commit and Revert do nothing. Sub-storages share the
// transaction of the storage they are in (a sub-storage asked for STGM_TRANSACTED is refused with
// STG_E_INVALIDFLAG). Opened elements hold a reference on what they belong to, so a stream stays
// usable after its storage was released. CopyTo, MoveElementTo and SetElementTimes are not offered
// (STG_E_UNIMPLEMENTEDFUNCTION); times are not kept (zero). UI thread only, like every apartment
// object.
#pragma once

#include "platform/com/persist.h"

struct FILETIME {
  DWORD dwLowDateTime = 0;
  DWORD dwHighDateTime = 0;
};

// The kind of an element (STATSTG::type).
inline constexpr DWORD STGTY_STORAGE = 1;
inline constexpr DWORD STGTY_STREAM = 2;

// What Stat fills in; the name comes from CoTaskMemAlloc (the caller frees it) unless the caller
// asked for STATFLAG_NONAME.
struct STATSTG {
  LPOLESTR pwcsName = nullptr;
  DWORD type = 0;
  ULARGE_INTEGER cbSize = 0;
  FILETIME mtime;
  FILETIME ctime;
  FILETIME atime;
  DWORD grfMode = 0;
  DWORD grfLocksSupported = 0;
  CLSID clsid;
  DWORD grfStateBits = 0;
  DWORD reserved = 0;
};
inline constexpr DWORD STATFLAG_DEFAULT = 0;
inline constexpr DWORD STATFLAG_NONAME = 1;

// Access, sharing and creation modes.
inline constexpr DWORD STGM_DIRECT = 0x00000000;
inline constexpr DWORD STGM_READ = 0x00000000;
inline constexpr DWORD STGM_WRITE = 0x00000001;
inline constexpr DWORD STGM_READWRITE = 0x00000002;
inline constexpr DWORD STGM_SHARE_DENY_NONE = 0x00000040;
inline constexpr DWORD STGM_SHARE_DENY_READ = 0x00000030;
inline constexpr DWORD STGM_SHARE_DENY_WRITE = 0x00000020;
inline constexpr DWORD STGM_SHARE_EXCLUSIVE = 0x00000010;
inline constexpr DWORD STGM_FAILIFTHERE = 0x00000000;
inline constexpr DWORD STGM_CREATE = 0x00001000;
inline constexpr DWORD STGM_TRANSACTED = 0x00010000;
inline constexpr DWORD STGC_DEFAULT = 0;

inline constexpr HRESULT STG_E_FILENOTFOUND = MakeHresult(0x80030002u);
inline constexpr HRESULT STG_E_ACCESSDENIED = MakeHresult(0x80030005u);
inline constexpr HRESULT STG_E_INSUFFICIENTMEMORY = MakeHresult(0x80030008u);
inline constexpr HRESULT STG_E_INVALIDPOINTER = MakeHresult(0x80030009u);
inline constexpr HRESULT STG_E_FILEALREADYEXISTS = MakeHresult(0x80030050u);
inline constexpr HRESULT STG_E_INVALIDPARAMETER = MakeHresult(0x80030057u);
inline constexpr HRESULT STG_E_MEDIUMFULL = MakeHresult(0x80030070u);
inline constexpr HRESULT STG_E_INVALIDNAME = MakeHresult(0x800300FCu);
inline constexpr HRESULT STG_E_UNIMPLEMENTEDFUNCTION = MakeHresult(0x800300FEu);
inline constexpr HRESULT STG_E_INVALIDFLAG = MakeHresult(0x800300FFu);
inline constexpr HRESULT STG_E_REVERTED = MakeHresult(0x80030102u);

// Names of elements to leave out of a copy (unused here; null).
using SNB = OLECHAR**;

struct IEnumSTATSTG : IUnknown {
  static constexpr IID kIid = MakeGuid("0000000D-0000-0000-C000-000000000046");
  // Up to count entries (each name for the caller to free); S_FALSE when fewer were left.
  virtual HRESULT Next(ULONG count, STATSTG* entries, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumSTATSTG** copy) = 0;

 protected:
  ~IEnumSTATSTG() = default;
};

struct IStorage : IUnknown {
  static constexpr IID kIid = MakeGuid("0000000B-0000-0000-C000-000000000046");
  // A new stream (STGM_CREATE replaces an element of that name; else STG_E_FILEALREADYEXISTS).
  virtual HRESULT CreateStream(const OLECHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                               IStream** stream) = 0;
  // STG_E_FILENOTFOUND when there is no stream of that name.
  virtual HRESULT OpenStream(const OLECHAR* name, void* reserved1, DWORD mode, DWORD reserved2,
                             IStream** stream) = 0;
  virtual HRESULT CreateStorage(const OLECHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                                IStorage** storage) = 0;
  virtual HRESULT OpenStorage(const OLECHAR* name, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved,
                              IStorage** storage) = 0;
  virtual HRESULT CopyTo(DWORD excludeCount, const IID* exclude, SNB excludeNames, IStorage* target) = 0;
  virtual HRESULT MoveElementTo(const OLECHAR* name, IStorage* target, const OLECHAR* newName, DWORD flags) = 0;
  virtual HRESULT Commit(DWORD flags) = 0;
  virtual HRESULT Revert() = 0;
  // The elements in name order (ignoring ASCII case).
  virtual HRESULT EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3, IEnumSTATSTG** elements) = 0;
  virtual HRESULT DestroyElement(const OLECHAR* name) = 0;
  virtual HRESULT RenameElement(const OLECHAR* oldName, const OLECHAR* newName) = 0;
  virtual HRESULT SetElementTimes(const OLECHAR* name, const FILETIME* created, const FILETIME* accessed,
                                  const FILETIME* modified) = 0;
  virtual HRESULT SetClass(REFCLSID clsid) = 0;
  virtual HRESULT SetStateBits(DWORD bits, DWORD mask) = 0;
  virtual HRESULT Stat(STATSTG* stat, DWORD flags) = 0;

 protected:
  ~IStorage() = default;
};

// An empty root storage in memory, with one reference for the caller. mode: STGM_READWRITE or
// STGM_WRITE (STGM_READ alone would make a storage nothing can be put into: STG_E_INVALIDFLAG),
// with or without STGM_TRANSACTED.
HRESULT CreateMemoryStorage(DWORD mode, IStorage** storage);

inline constexpr HRESULT CO_E_ALREADYINITIALIZED = MakeHresult(0x800401F1u);

// An object kept in a storage its container owns. The container's side of the rules: InitNew or
// Load once (CO_E_ALREADYINITIALIZED after that), then Save, each followed by SaveCompleted before
// the next Save; HandsOffStorage makes the object let go of its storage until SaveCompleted gives
// it one. A call out of that order is E_UNEXPECTED.
struct IPersistStorage : IPersist {
  static constexpr IID kIid = MakeGuid("0000010A-0000-0000-C000-000000000046");
  // S_OK when changed since the last save that cleared the flag, else S_FALSE.
  virtual HRESULT IsDirty() = 0;
  virtual HRESULT InitNew(IStorage* storage) = 0;
  virtual HRESULT Load(IStorage* storage) = 0;
  // sameAsLoad: storage is the one the object holds (a plain save, which clears the dirty flag),
  // not a copy being saved elsewhere.
  virtual HRESULT Save(IStorage* storage, BOOL sameAsLoad) = 0;
  // Ends a Save or a HandsOffStorage; newStorage null keeps the storage held (after a Save only).
  virtual HRESULT SaveCompleted(IStorage* newStorage) = 0;
  virtual HRESULT HandsOffStorage() = 0;

 protected:
  ~IPersistStorage() = default;
};
