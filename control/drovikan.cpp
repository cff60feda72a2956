#include "control/drovikan.h"
#include "control/fullscreen.h"

#include <algorithm>
#include <new>
#include <vector>

#include "core/diagnosticlog.h"
#include "core/global.h"
#include "core/inisettings.h"
#include "core/texttable.h"
#include "session/connection.h"

namespace {

constexpr BYTE kPersistMagic[4] = {'D', 'R', 'V', 'K'};
constexpr WCHAR kLogFile[] = u"drovikan";

// Every live control of this module, so that Attach can tell them from other objects.
std::vector<CDrovikan*>& LiveControls() {
  static std::vector<CDrovikan*> controls;
  return controls;
}

void PutUint32(BYTE* out, DWORD value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<BYTE>(value >> (8 * i));
}
DWORD GetUint32(const BYTE* in) {
  DWORD value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<DWORD>(in[i]) << (8 * i);
  return value;
}

bool IsSafetyInterface(REFIID iid) {
  return iid == IDrovikan::kIid || iid == IDispatch::kIid || iid == IPersistStreamInit::kIid ||
         iid == IPersistStorage::kIid || iid == IPersist::kIid;
}

}  // namespace

CDrovikan::CDrovikan() : events_(this), eventSource_(*this) {}

CDrovikan::~CDrovikan() {
  auto& controls = LiveControls();
  controls.erase(std::remove(controls.begin(), controls.end(), this), controls.end());
}

CDrovikan* CDrovikan::FromInterface(IDrovikan* control) {
  if (control == nullptr) return nullptr;
  for (CDrovikan* live : LiveControls()) {
    if (static_cast<IDrovikan*>(live) == control) return live;
  }
  return nullptr;
}

HRESULT CDrovikan::FinalConstruct() {
  FullScreen::InstallPaneHooks();
  LiveControls().push_back(this);
  ownContainer_ = new (std::nothrow) TabManager();
  // Every creation counts once, also without a container: the release balances it.
  const bool started = CG::GlobalInit();
  counted_ = true;
  if (ownContainer_ == nullptr || !started) return S_FALSE;

  if (CConnection* connection = GetConnection()) {
    connection->PostConnectionState();
    connection->ResetStateMessageTicks();
  }
  ownContainer_->SetEventSource(EventSource());
  ownContainer_->AddTab(EventSource(), this, GetText(TextKey::TUM_ARACLAR));
  for (int i = 0; i < ownContainer_->Count(); ++i) {
    for (TabScreen& screen : ownContainer_->Tab(i)->Screens()) {
      screen.SetViewMode(kViewModeMap);
      screen.SetOnlineMode(VARIANT_TRUE);
    }
  }
  // The first screen shows every vehicle.
  if (TabScreenList* first = ownContainer_->Tab(0); first != nullptr && first->First() != nullptr) {
    first->First()->Vehicles().ShowVehicles(TypeLib::IA_ALL_VEHICLES, 0, 0, 0, false);
  }
  return S_OK;
}

void CDrovikan::FinalRelease() {
  FullScreen::CloseForOwner(this);
  DestroyControlWindow();
  if (ownContainer_ != nullptr) {
    if (TabScreen* screen = ownContainer_->CurrentScreen()) GetIniSettings().LVAlign = screen->ListAlignment();
  }
  if (CConnection* connection = GetConnection()) connection->StopControlSession(EventSource());
  delete ownContainer_;
  ownContainer_ = nullptr;
  if (counted_) CG::GlobalDispose();
  counted_ = false;
}

HRESULT CDrovikan::InternalQueryInterface(REFIID iid, void** out) {
  return QueryInterfaces<IDrovikan, IDispatch, IViewObjectEx, Via<IViewObject2, IViewObjectEx>,
                         Via<IViewObject, IViewObjectEx>, IOleInPlaceObjectWindowless,
                         Via<IOleInPlaceObject, IOleInPlaceObjectWindowless>,
                         Via<IOleWindow, IOleInPlaceObjectWindowless>, IOleInPlaceActiveObject, IOleControl, IOleObject,
                         IPersistStreamInit, Via<IPersist, IPersistStreamInit>,
                         ISupportErrorInfo, IConnectionPointContainer, ISpecifyPropertyPages, IQuickActivate,
                         IPersistStorage, IDataObject, Via<IProvideClassInfo, IProvideClassInfo2>,
                         IProvideClassInfo2, IObjectSafety>(this, iid, out);
}

TabManager* CDrovikan::GetTabContainer() {
  if (ownContainer_ != nullptr) return ownContainer_;
  return fullScreen_ ? nullptr : borrowedContainer_;
}

TabScreen* CDrovikan::CurrentScreen() {
  TabManager* container = GetTabContainer();
  return container != nullptr ? container->CurrentScreen() : nullptr;
}

void CDrovikan::Layout() {
  if (ownContainer_ == nullptr || clientRect_.top == clientRect_.bottom) return;
  if (clientRect_.left == 0 && clientRect_.top == 0 && clientRect_.right == 0 && clientRect_.bottom == 0) return;
  ownContainer_->Arrange(clientRect_, window_);
}

// ---- Members of the control object ------------------------------------------------------------

HRESULT CDrovikan::put_AutoSize(VARIANT_BOOL vbool) {
  autoSize_ = vbool;
  dirty_ = true;
  return S_OK;
}

HRESULT CDrovikan::get_AutoSize(VARIANT_BOOL* pbool) {
  if (pbool) *pbool = autoSize_;
  return S_OK;
}

HRESULT CDrovikan::Attach(IDrovikan* pVal) {
  if (pVal == nullptr || pVal == static_cast<IDrovikan*>(this)) return S_OK;
  CDrovikan* other = FromInterface(pVal);
  if (other == nullptr) return E_INVALIDARG;
  TabManager* container = other->ownContainer_;
  if (container == nullptr) return S_OK;
  // The screens registered for the other control now report to this one.
  for (int i = 0; i < container->Count(); ++i) {
    for (TabScreen& screen : container->Tab(i)->Screens()) screen.Link().EventSource = EventSource();
  }
  delete ownContainer_;
  ownContainer_ = container;
  other->ownContainer_ = nullptr;
  other->borrowedContainer_ = container;
  container->SetEventSource(EventSource());
  container->Painter().Window = eventSource_.GetControlWindow();
  Layout();
  eventSource_.InvalidateRect(nullptr);
  return S_OK;
}

// ---- IPersistStreamInit ----------------------------------------------------------------------

HRESULT CDrovikan::GetClassID(CLSID* clsid) {
  if (!clsid) return E_POINTER;
  *clsid = TypeLib::CLSID_Drovikan;
  return S_OK;
}

HRESULT CDrovikan::IsDirty() { return dirty_ ? S_OK : S_FALSE; }

HRESULT CDrovikan::Load(IStream* stream) {
  if (!stream) return E_POINTER;
  BYTE data[kPersistedSize] = {};
  ULONG read = 0;
  if (FAILED(stream->Read(data, kPersistedSize, &read)) || read != kPersistedSize) {
    LogWrite(GetDiagnosticLog(), LOG_ERROR, kLogFile, u"CDrovikan::Load", __LINE__, u"Short property stream");
    return E_FAIL;
  }
  if (!std::equal(std::begin(kPersistMagic), std::end(kPersistMagic), data) || GetUint32(data + 4) != kPersistVersion) {
    LogWrite(GetDiagnosticLog(), LOG_ERROR, kLogFile, u"CDrovikan::Load", __LINE__, u"Unknown property stream");
    return E_FAIL;
  }
  extentX_ = GetUint32(data + 8);
  extentY_ = GetUint32(data + 12);
  autoSize_ = static_cast<VARIANT_BOOL>(data[16] | (data[17] << 8));
  dirty_ = false;
  return S_OK;
}

HRESULT CDrovikan::Save(IStream* stream, BOOL clearDirty) {
  if (!stream) return E_POINTER;
  BYTE data[kPersistedSize] = {};
  std::copy(std::begin(kPersistMagic), std::end(kPersistMagic), data);
  PutUint32(data + 4, kPersistVersion);
  PutUint32(data + 8, extentX_);
  PutUint32(data + 12, extentY_);
  const auto autoSize = static_cast<WORD>(autoSize_);
  data[16] = static_cast<BYTE>(autoSize);
  data[17] = static_cast<BYTE>(autoSize >> 8);
  ULONG written = 0;
  const HRESULT hr = stream->Write(data, kPersistedSize, &written);
  if (FAILED(hr)) return hr;
  if (written != kPersistedSize) return E_FAIL;
  if (clearDirty) dirty_ = false;
  return S_OK;
}

HRESULT CDrovikan::GetSizeMax(ULARGE_INTEGER* size) {
  if (!size) return E_POINTER;
  *size = kPersistedSize;
  return S_OK;
}

HRESULT CDrovikan::InitNew() {
  extentX_ = extentY_ = kNaturalExtent;
  autoSize_ = VARIANT_FALSE;
  dirty_ = false;
  return S_OK;
}

// ---- Information interfaces ------------------------------------------------------------------

HRESULT CDrovikan::InterfaceSupportsErrorInfo(REFIID iid) { return iid == IDrovikan::kIid ? S_OK : S_FALSE; }

HRESULT CDrovikan::EnumConnectionPoints(IEnumConnectionPoints** points) {
  if (points) *points = nullptr;
  return E_NOTIMPL;
}

HRESULT CDrovikan::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  if (!point) return E_POINTER;
  *point = nullptr;
  if (iid != TypeLib::DIID__IDrovikanEvents) return CONNECT_E_NOCONNECTION;
  *point = &events_.Point();
  (*point)->AddRef();
  return S_OK;
}

HRESULT CDrovikan::GetClassInfo(ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  return E_NOTIMPL;
}

HRESULT CDrovikan::GetGUID(DWORD kind, GUID* guid) {
  if (!guid) return E_POINTER;
  if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) {
    *guid = GUID{};
    return E_INVALIDARG;
  }
  *guid = TypeLib::DIID__IDrovikanEvents;
  return S_OK;
}

HRESULT CDrovikan::GetInterfaceSafetyOptions(REFIID iid, DWORD* supported, DWORD* enabled) {
  if (!supported || !enabled) return E_POINTER;
  *supported = *enabled = 0;
  if (!IsSafetyInterface(iid)) return E_NOINTERFACE;
  *supported = INTERFACESAFE_FOR_UNTRUSTED_DATA;
  *enabled = safety_;
  return S_OK;
}

HRESULT CDrovikan::SetInterfaceSafetyOptions(REFIID iid, DWORD mask, DWORD enabled) {
  if (!IsSafetyInterface(iid)) return E_NOINTERFACE;
  // Only the data option can be switched on; asking for anything else to be on is refused.
  if ((mask & enabled & ~INTERFACESAFE_FOR_UNTRUSTED_DATA) != 0) return E_FAIL;
  safety_ = (safety_ & ~(mask & INTERFACESAFE_FOR_UNTRUSTED_DATA)) | (enabled & mask & INTERFACESAFE_FOR_UNTRUSTED_DATA);
  return S_OK;
}

// ---- IRectWndContainer -----------------------------------------------------------------------

void CDrovikan::SetFocusedPane(IRectWnd* pane) {
  if (TabScreen* screen = CurrentScreen()) screen->SetFocusedPane(pane);
}
