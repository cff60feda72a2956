/*
 * Passes a save request to the installed dialog service and checks the answer before the caller
 * sees it.
 */
#include "platform/dialog/savefile.h"

#include <atomic>
#include <cstdio>

namespace platform {

namespace {

std::atomic<ISaveFileService*> installedService{nullptr};

}  // namespace

ISaveFileService* SetSaveFileService(ISaveFileService* service) { return installedService.exchange(service); }

bool ShowSaveFileDialog(const SaveFileRequest& request, SaveFileAnswer* answer) {
  if (answer == nullptr) return false;
  ISaveFileService* service = installedService.load();
  if (service == nullptr) {
    std::fprintf(stderr, "[save dialog] no dialog service installed (answered cancel)\n");
    return false;
  }
  // Filled apart from *answer, so a cancelled or refused choice leaves the caller's object
  // untouched.
  SaveFileAnswer chosen;
  if (!service->Show(request, &chosen)) return false;
  // The limit itself is accepted: with 259, a path of 259 characters passes and one of 260 is
  // refused.
  if (chosen.Path.empty() || static_cast<int>(chosen.Path.size()) > request.MaxPathLength) return false;
  *answer = std::move(chosen);
  return true;
}

}  // namespace platform
