// Data transfer between an object and its container: the format a rendering is asked in
// (FORMATETC), the medium it comes in (STGMEDIUM, released with ReleaseStgMedium), IDataObject,
// the enumerators of formats and of advises, and a data-advise holder that keeps the sinks told of
// data changes (IDataAdviseHolder, made by CreateDataAdviseHolder).
//
// UI thread only, like every apartment object.
#pragma once

#include <span>

#include "platform/com/memory.h"
#include "platform/com/ole.h"
#include "platform/com/storage.h"
#include "platform/gdi/gdi.h"

using CLIPFORMAT = WORD;

// The clipboard formats a rendering can be named by.
inline constexpr CLIPFORMAT CF_TEXT = 1;
inline constexpr CLIPFORMAT CF_BITMAP = 2;
inline constexpr CLIPFORMAT CF_METAFILEPICT = 3;
inline constexpr CLIPFORMAT CF_DIB = 8;
inline constexpr CLIPFORMAT CF_UNICODETEXT = 13;
inline constexpr CLIPFORMAT CF_ENHMETAFILE = 14;

// The kinds of medium (TYMED_*), combined as a mask in FORMATETC::tymed.
inline constexpr DWORD TYMED_NULL = 0;
inline constexpr DWORD TYMED_HGLOBAL = 1;
inline constexpr DWORD TYMED_FILE = 2;
inline constexpr DWORD TYMED_ISTREAM = 4;
inline constexpr DWORD TYMED_ISTORAGE = 8;
inline constexpr DWORD TYMED_GDI = 16;
inline constexpr DWORD TYMED_MFPICT = 32;
inline constexpr DWORD TYMED_ENHMF = 64;

inline constexpr DWORD DVASPECT_THUMBNAIL = 2;
inline constexpr DWORD DVASPECT_ICON = 4;
inline constexpr DWORD DVASPECT_DOCPRINT = 8;

inline constexpr DWORD DATADIR_GET = 1;
inline constexpr DWORD DATADIR_SET = 2;

// Advise flags (DAdvise).
inline constexpr DWORD ADVF_NODATA = 1;
inline constexpr DWORD ADVF_PRIMEFIRST = 2;
inline constexpr DWORD ADVF_ONLYONCE = 4;
inline constexpr DWORD ADVF_DATAONSTOP = 64;

inline constexpr HRESULT DV_E_FORMATETC = MakeHresult(0x80040064u);
inline constexpr HRESULT DV_E_DVTARGETDEVICE = MakeHresult(0x80040065u);
inline constexpr HRESULT DV_E_STGMEDIUM = MakeHresult(0x80040066u);
inline constexpr HRESULT DV_E_LINDEX = MakeHresult(0x80040068u);
inline constexpr HRESULT DV_E_TYMED = MakeHresult(0x80040069u);
inline constexpr HRESULT DATA_S_SAMEFORMATETC = MakeHresult(0x00040130u);

// A rendering asked for: format, target device (null: the screen), aspect, page (-1: all) and the
// media the caller takes.
struct FORMATETC {
  CLIPFORMAT cfFormat = 0;
  DVTARGETDEVICE* ptd = nullptr;
  DWORD dwAspect = DVASPECT_CONTENT;
  LONG lindex = -1;
  DWORD tymed = TYMED_NULL;
};

// A rendering handed over. With pUnkForRelease null the receiver owns the medium and frees it
// with ReleaseStgMedium; else releasing pUnkForRelease is all the receiver does.
struct STGMEDIUM {
  DWORD tymed = TYMED_NULL;
  union {
    HBITMAP hBitmap;
    HGLOBAL hMetaFilePict;
    HGLOBAL hEnhMetaFile;
    HGLOBAL hGlobal;
    LPOLESTR lpszFileName;
    IStream* pstm;
    IStorage* pstg;
  };
  IUnknown* pUnkForRelease = nullptr;
  STGMEDIUM() : hGlobal(nullptr) {}
};

// Frees what medium holds by its kind (the HGLOBAL block, the stream's or storage's reference, the
// GDI bitmap, the task-memory file name; a named file itself is never deleted) and empties it to
// TYMED_NULL. With pUnkForRelease set, only that is released. Null does nothing.
void ReleaseStgMedium(STGMEDIUM* medium);

struct IEnumFORMATETC : IUnknown {
  static constexpr IID kIid = MakeGuid("00000103-0000-0000-C000-000000000046");
  // Up to count formats; S_FALSE when fewer were left.
  virtual HRESULT Next(ULONG count, FORMATETC* formats, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumFORMATETC** copy) = 0;

 protected:
  ~IEnumFORMATETC() = default;
};

// An enumerator over a copy of formats (their target devices are not kept: null), one reference
// for the caller.
HRESULT CreateFormatEnumerator(std::span<const FORMATETC> formats, IEnumFORMATETC** enumerator);

// One advise: the format the sink wants, its flags, the sink and the connection's cookie.
struct STATDATA {
  FORMATETC formatetc;
  DWORD advf = 0;
  IAdviseSink* pAdvSink = nullptr;
  DWORD dwConnection = 0;
};

struct IEnumSTATDATA : IUnknown {
  static constexpr IID kIid = MakeGuid("00000105-0000-0000-C000-000000000046");
  // Up to count advises, each sink with a reference for the caller; S_FALSE when fewer were left.
  virtual HRESULT Next(ULONG count, STATDATA* advises, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumSTATDATA** copy) = 0;

 protected:
  ~IEnumSTATDATA() = default;
};

struct IDataObject : IUnknown {
  static constexpr IID kIid = MakeGuid("0000010E-0000-0000-C000-000000000046");
  // A rendering in a new medium the caller owns.
  virtual HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) = 0;
  // A rendering into the medium the caller gives.
  virtual HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) = 0;
  // S_OK when GetData would render format, else why not (DV_E_FORMATETC, DV_E_TYMED, ...).
  virtual HRESULT QueryGetData(FORMATETC* format) = 0;
  // The format that renders the same as format; DATA_S_SAMEFORMATETC when it is format itself.
  virtual HRESULT GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* canonical) = 0;
  virtual HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) = 0;
  virtual HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) = 0;
  virtual HRESULT DAdvise(FORMATETC* format, DWORD advf, IAdviseSink* sink, DWORD* connection) = 0;
  virtual HRESULT DUnadvise(DWORD connection) = 0;
  virtual HRESULT EnumDAdvise(IEnumSTATDATA** advises) = 0;

 protected:
  ~IDataObject() = default;
};

// Keeps a data object's advises and sends them OnDataChange. Cookies start at 1 and are never
// given out twice by one holder. A sink holds one reference from Advise to Unadvise (or to its
// one notice, with ADVF_ONLYONCE). Sinks may advise and unadvise while being told of a change:
// a sink unadvised meanwhile is not told, one advised meanwhile is told from the next change on.
struct IDataAdviseHolder : IUnknown {
  static constexpr IID kIid = MakeGuid("00000110-0000-0000-C000-000000000046");
  // With ADVF_PRIMEFIRST the sink is told once at once (with data unless ADVF_NODATA).
  virtual HRESULT Advise(IDataObject* data, FORMATETC* format, DWORD advf, IAdviseSink* sink,
                         DWORD* connection) = 0;
  virtual HRESULT Unadvise(DWORD connection) = 0;
  virtual HRESULT EnumAdvise(IEnumSTATDATA** advises) = 0;
  // Tells every sink: with ADVF_NODATA an empty medium, else data's rendering in the sink's format
  // (a sink whose format data cannot render is told with an empty medium). advf is ADVF_DATAONSTOP
  // when the object stops: a sink that asked for ADVF_NODATA | ADVF_DATAONSTOP then gets the data
  // too. The medium is the holder's, released once the sink returns.
  virtual HRESULT SendOnDataChange(IDataObject* data, DWORD reserved, DWORD advf) = 0;

 protected:
  ~IDataAdviseHolder() = default;
};

HRESULT CreateDataAdviseHolder(IDataAdviseHolder** holder);
