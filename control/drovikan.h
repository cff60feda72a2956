// CDrovikan: the map control a host places on its forms (coclass Drovikan). Every instance owns
// its tab container with its tabs and screens, raises the host events (_IDrovikanEvents) and
// shares the process-wide services (the session, the caches, the hidden window) with the other
// controls and login objects.
//
// Life cycle: FinalConstruct counts the control into the process-wide start-up; FinalRelease
// counts it out, so the last control or login object to go runs the tear-down (and the settings
// file is written once). UI thread only (apartment object, no locks).
#pragma once

#include "control/drovikanevents.h"
#include "control/drovikanmemberdefaults.h"

class CDrovikan : public DrovikanMemberDefaults,
                  public IConnectionPointContainer,
                  public ComObjectRoot {
 public:
  CDrovikan();
  HRESULT FinalConstruct();
  void FinalRelease();
  HRESULT InternalQueryInterface(REFIID iid, void** out);

  // IConnectionPointContainer: one point, _IDrovikanEvents.
  HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

  CProxy_IDrovikanEvents& Events() { return events_; }

 private:
  CProxy_IDrovikanEvents events_;
  bool counted_ = false;  // FinalConstruct ran: FinalRelease balances it
};
