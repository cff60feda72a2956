// The session tick, the HTTP callbacks, the hidden window's handlers and the routing of replies
// by request kind.
#include <cmath>
#include <string>

#include "session/idrovikaneventsource.h"
#include "core/boundedtext.h"
#include "core/textbuilder.h"
#include "session/connection.h"
#include "session/sessionlog.h"
#include "session/tileservices.h"

namespace {

constexpr const WCHAR* kSource = u"connection";
constexpr int kListRefreshTicks = 15;
constexpr int kTileAgeingTicks = 10;
constexpr int kStateMessageTicks = 3;
constexpr int kSmallestShownPercent = 20;

}  // namespace

int NextProgressPercent(int requestCount, double doneCount, int lastShown) {
  int percent = 0;
  if (requestCount >= 1) {
    const double value = std::floor(doneCount * 100.0 / requestCount);
    percent = value > 100.0 || value < 0.0 ? 0 : static_cast<int>(value);
  }
  if (percent == lastShown) return -1;
  if (percent != 0 && percent <= lastShown) return -1;
  if (percent >= 1 && percent < kSmallestShownPercent) percent = kSmallestShownPercent;
  return percent;
}

// ---- The tick -------------------------------------------------------------------------------

void CConnection::ProcessEvents() {
  uiNow_ = CG::NowSeconds;
  if (connectionThreadDeferred_ && !IsConnectionThreadRunning()) StartConnectionThread();
  if (FirstOnlineEventSource() != nullptr) {
    RunRestart();
    RunWatchdog();
    if (IsPushSocketOpen() && connectionState_.load() == Session::kConnectionConnected) {
      // The lines of a read that ended the channel were dispatched too: their panes are redrawn.
      bool dataArrived = false;
      Recv(&dataArrived);
      if (dataArrived) RedrawChangedScreens();
    }
    if (++tick15Counter_ >= kListRefreshTicks) {
      tick15Counter_ = 0;
      RedrawAllScreens();
      VisitScreens([](ScreenLink& link) {
        if (link.EventSource != nullptr) link.EventSource->ResetAndRefreshCurrentScreenLists();
        return true;
      });
    }
    VisitScreens([](ScreenLink& link) {
      if (link.EventSource != nullptr) link.EventSource->RefreshCurrentScreenLists();
      return true;
    });
    if (stateMessageTicks_ < kStateMessageTicks) {
      ++stateMessageTicks_;
      PostConnectionState();
    }
  }
  for (auto& client : httpClients_) {
    if (client) client->CloseIdleConnection();
  }
  if (++tick10Counter_ >= kTileAgeingTicks) {
    tick10Counter_ = 0;
    GetTileServices().AgeTileCaches(*this);
  }
}

void CConnection::ProcessDrovikanTimer(UINT_PTR timerId) {
  WCHAR text[64];
  WCHAR number[24];
  Utf8ToWide(number, 24, std::to_string(timerId).c_str());
  ConcatTextW_s3(text, 64, u"nTimerEventID: ", number, u"!!!");
  Session::LogInfo(kSource, u"CConnection::ProcessDrovikanTimer", __LINE__, text);
  VisitScreens([&](ScreenLink& link) {
    IRouteHistoryDrawing* drawing = link.MapPane != nullptr ? link.MapPane->GetRouteHistoryDrawing() : nullptr;
    return drawing == nullptr || !drawing->OnTimer(timerId);
  });
}

// ---- HTTP callbacks (worker threads) ----------------------------------------------------------

bool CConnection::OnBeforeRequest(std::int32_t kind, std::int32_t id1, std::int32_t, const WCHAR* name) {
  if (kind != Session::kKindTile || id1 == 0 || name == nullptr || name[0] == 0) return true;
  ITileServices& tiles = GetTileServices();
  std::lock_guard<std::mutex> guard(screensLock_);
  ISessionMapPane* pane = nullptr;
  int visited = 0;
  for (int slot = 0; slot < Session::kMaxScreens && visited < screenCount_ && pane == nullptr; ++slot) {
    ScreenLink* link = screens_[slot];
    if (link == nullptr) continue;
    ++visited;
    if (link->MapPane != nullptr && link->MapPane->GetViewId() == id1) pane = link->MapPane;
  }
  if (pane == nullptr) return false;
  TileKey key;
  if (!tiles.ParseTileKey(name, &key)) return true;
  const long long limit = key.Zoom >= 0 && key.Zoom < 31 ? (1LL << key.Zoom) : 0;
  const int columns = key.Bundle ? key.Columns : 1;
  const int rows = key.Bundle ? key.Rows : 1;
  long long needed = static_cast<long long>(columns) * rows;
  for (int dy = 0; dy < rows; ++dy) {
    for (int dx = 0; dx < columns; ++dx) {
      const long long x = static_cast<long long>(key.X) + dx;
      const long long y = static_cast<long long>(key.Y) + dy;
      if (x >= limit || y >= limit) continue;
      if (!pane->IsTileVisible(key.MapName, key.Zoom, static_cast<int>(x), static_cast<int>(y)) ||
          tiles.IsTileCached(key.MapName, key.Zoom, static_cast<int>(x), static_cast<int>(y))) {
        --needed;
      }
    }
  }
  if (needed >= 1) return true;
  tiles.CancelTileRequest(key);
  return false;
}

bool CConnection::OnResponse(Http::CHttpResponse* response) {
  return CG::PostToHiddenWindow(HWM_HTTP_REPLY, reinterpret_cast<WPARAM>(response), 0);
}

void CConnection::OnRequestFailed(std::int32_t kind, std::int32_t, std::int32_t, const WCHAR* name) {
  switch (kind) {
    case Session::kKindTile: {
      TileKey key;
      if (name != nullptr && GetTileServices().ParseTileKey(name, &key)) GetTileServices().TileDownloadFailed(key);
      break;
    }
    case Session::kKindSessionStart:
    case Session::kKindSessionBatch:
      // A status other than 200, a cut reply or a refused connection: the start is tried again.
      sessionStarting_ = false;
      restartWanted_ = true;
      break;
    case Session::kKindLogin:
      CG::PostToHiddenWindow(HWM_LOGIN_FAILED, 0, 0);
      break;
    default:
      break;
  }
}

void CConnection::OnProgress() { CG::PostToHiddenWindow(HWM_DOWNLOAD_PROGRESS, 0, 0); }

bool CConnection::OnEvent(WPARAM value) { return CG::PostToHiddenWindow(HWM_IMAGE_REQUEST_DONE, value, 0); }

// ---- Hidden-window handlers (UI thread) --------------------------------------------------------

void CConnection::OnDownloadProgress() {
  int total = 0;
  double done = 0.0;
  for (auto& client : httpClients_) {
    if (!client) continue;
    int count = 0;
    double completed = 0.0;
    client->GetProgress(&count, &completed);
    total += count;
    done += completed;
  }
  const int shown = NextProgressPercent(total, done, lastProgress_);
  if (shown < 0) return;
  lastProgress_ = shown;
  for (ScreenLink* link : screens_) {
    if (link == nullptr) continue;
    IDrovikanEventSource* source = link->EventSource;
    if (link->MapPane != nullptr) {
      TabScreen* current = source != nullptr ? source->GetCurrentScreen() : nullptr;
      const bool isCurrent = source == nullptr || current == nullptr || current == link->Tab;
      link->MapPane->SetProgress(isCurrent ? shown : 0);
    }
    if (source != nullptr) source->FireFileDownloadProgress(shown);
  }
}

void CConnection::NotifyImageRequestComplete(WPARAM value) {
  VisitScreens([&](ScreenLink& link) {
    if (link.EventSource != nullptr) link.EventSource->OnImageRequestComplete(static_cast<int>(value));
    return true;
  });
}

void CConnection::ReportHttpStatus(int status, const WCHAR* header, const WCHAR* content) {
  ProxySettings::ReportHttpStatus(status, header, content);
}

void CConnection::ReportUnhandledHttpStatus(int status, const WCHAR* header, const WCHAR* content) {
  if (IDrovikanEventSource* source = FirstEventSource()) source->FireUnhandledHttpStatus(status, header, content);
  if (loginObject_ != nullptr) loginObject_->FireUnhandledHttpStatus(status, header, content);
}

void CConnection::FireNumberOfVehiclesOnMapChanged(IDrovikanEventSource* source, int count) {
  if (source != nullptr) source->FireNumberOfVehiclesOnMapChanged(count);
}

void CConnection::FireZoomChange(IDrovikanEventSource* source, const WCHAR* text) {
  if (source != nullptr) source->FireZoomChange(text);
}

// ---- Reply routing ---------------------------------------------------------------------------------

void CConnection::RouteReply(const ReplyView& reply) {
  switch (reply.Kind) {
    case Session::kKindTile:
      GetTileServices().StoreReceivedTile(reply.Name, reply.Id1, reply.Body, reply.Length);
      return;
    case Session::kKindSessionBatch:
      lastDataTime_ = CG::NowSeconds;
      break;
    case Session::kKindRouteHistory: {
      if (reply.Body == nullptr || reply.Length <= 0) return;
      for (ScreenLink* link : screens_) {
        if (link == nullptr || link->MapPane == nullptr || link->MapPane->GetViewId() != reply.Id1) continue;
        if (link->RouteHistory != nullptr) link->RouteHistory->ParseReply(reply.Body, reply.Length);
        if (IRouteHistoryDrawing* drawing = link->MapPane->GetRouteHistoryDrawing()) {
          drawing->Clear();
          link->MapPane->InitRouteHistoryColumns();
          if (drawing->GetMode() != 0) {
            drawing->StartAnimation();
          } else {
            drawing->ZoomToFit();
          }
        } else {
          link->MapPane->InitRouteHistoryColumns();
        }
        if (link->EventSource != nullptr) link->EventSource->FirePastLocationDownloadComplete(reply.Id2);
        return;
      }
      return;
    }
    case Session::kKindRawPacket: {
      if (reply.Body == nullptr || reply.Length <= 0) return;
      for (ScreenLink* link : screens_) {
        if (link == nullptr || link->EventSource == nullptr || link->MapPane == nullptr ||
            link->MapPane->GetViewId() != reply.Id1) {
          continue;
        }
        const std::string body(reply.Body, static_cast<std::size_t>(reply.Length));
        std::u16string text(body.size() + 1, u'\0');
        Utf8ToWide(text.data(), static_cast<int>(text.size()), body.c_str());
        link->EventSource->FireReceiveRawPacket(text.c_str());
        return;
      }
      return;
    }
    case Session::kKindRoadRoute:
      GetTileServices().ProcessRoadRouteReply(reply.Body, reply.Length, reply.Id1);
      return;
    case Session::kKindListBatch:
      listBatchSent_ = 1;
      break;
    default:
      break;
  }
  ProcessReplyLines(reply);
}

void CConnection::ProcessReplyLines(const ReplyView& reply) {
  char* body = reply.Body;
  if (body == nullptr) return;
  int lineStart = 0;
  for (int i = 0; i + 1 < reply.Length; ++i) {
    if (body[i] != '\r' || body[i + 1] != '\n') continue;
    body[i] = 0;
    BYTE continueFlag = 1;
    // The body length handed on counts from the line's start, so that a binary payload behind the
    // line is measured the same way for every line of the reply.
    ProcessPacket(body + lineStart, true, reply.Length - lineStart, reply.Kind, reply.Id1, reply.Id2, &continueFlag);
    if (continueFlag == 0) break;
    lineStart = i + 2;
    ++i;
  }
  FinishPacketBatch();
}
