// The hidden window's reply handlers: a posted response is read and freed through the transport
// whose client made it.
#include "platform/com/bstr.h"
#include "session/connection.h"

void CConnection::OnHttpReply(Http::CHttpResponse* response) {
  ReplyView view;
  if (response != nullptr && transport_->ViewResponse(response, &view)) RouteReply(view);
}

void CConnection::FreeHttpResponse(Http::CHttpResponse* response) {
  if (response != nullptr) transport_->FreeResponse(response);
}

// Zoom texts travel as BSTRs.
void CConnection::FreeZoomText(WCHAR* text) { SysFreeString(text); }
