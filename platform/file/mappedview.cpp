#include "platform/file/mappedview.h"

#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>

#include <atomic>
#include <cstring>
#include <limits>
#include <mutex>

namespace platform {
namespace {

// The copy in progress on this thread: the bytes it reads and where a fault in them returns to.
// Initial-exec, so the handler reaches it without the dynamic loader.
struct CopyGuard {
  sigjmp_buf resume;
  const std::byte* begin;
  const std::byte* end;
  volatile sig_atomic_t active;
};
thread_local CopyGuard t_guard __attribute__((tls_model("initial-exec")));

struct sigaction g_previous;

// Hands a bus error that is not ours to the handler we replaced. Without one, the process does
// what it would have done without us: a sent bus error it ignores stays ignored; any other ends
// it by the default action (a fault, which cannot be ignored, re-runs the access on return).
void PassOn(int signal, siginfo_t* info, void* context) {
  // SIG_DFL and SIG_IGN are no functions, whichever member of the union holds them.
  const auto handler = g_previous.sa_handler;
  const bool sent = info->si_code <= 0;
  if (handler == SIG_IGN && sent) return;
  if (handler != SIG_DFL && handler != SIG_IGN) {
    if ((g_previous.sa_flags & SA_SIGINFO) != 0) {
      g_previous.sa_sigaction(signal, info, context);
    } else {
      handler(signal);
    }
    return;
  }
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(SIGBUS, &fallback, nullptr);
  if (sent) raise(signal);  // nothing re-runs it
}

void OnBusError(int signal, siginfo_t* info, void* context) {
  CopyGuard& guard = t_guard;
  const auto* at = static_cast<const std::byte*>(info->si_addr);
  if (guard.active != 0 && info->si_code > 0 && at >= guard.begin && at < guard.end) {
    guard.active = 0;
    siglongjmp(guard.resume, 1);
  }
  PassOn(signal, info, context);
}

bool InstallHandler() {
  static std::once_flag once;
  static bool installed = false;
  std::call_once(once, [] {
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    // Not deferred: the jump out of the handler leaves the signal unblocked for the next fault.
    action.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    installed = sigaction(SIGBUS, &action, &g_previous) == 0;
  });
  return installed;
}

bool HandlerInPlace() {
  if (!InstallHandler()) return false;
  struct sigaction current {};
  return sigaction(SIGBUS, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) != 0 &&
         current.sa_sigaction == OnBusError;
}

// The copy itself, kept out of line so that nothing of the caller lives across the jump back.
[[gnu::noinline]] bool GuardedCopy(void* dest, const std::byte* source, std::size_t count) {
  CopyGuard& guard = t_guard;
  guard.begin = source;
  guard.end = source + count;
  if (sigsetjmp(guard.resume, 0) != 0) return false;
  guard.active = 1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(dest, source, count);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  guard.active = 0;
  return true;
}

}  // namespace

bool MappedView::Map(const File& file, std::uint64_t length) {
  Unmap();
  if (!kAvailable || !file.IsOpen() || length == 0 || length > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
    return false;
  }
  void* at = mmap(nullptr, static_cast<std::size_t>(length), PROT_READ, MAP_SHARED, file.fd_, 0);
  if (at == MAP_FAILED) return false;
  data_ = static_cast<const std::byte*>(at);
  length_ = length;
  return true;
}

void MappedView::Unmap() {
  if (data_ != nullptr) munmap(const_cast<std::byte*>(data_), static_cast<std::size_t>(length_));
  data_ = nullptr;
  length_ = 0;
}

bool MappedView::CopyOut(std::uint64_t offset, void* dest, std::size_t count) {
  if (!Covers(offset, count) || !HandlerInPlace()) return false;
  if (count == 0) return true;
  if (GuardedCopy(dest, data_ + offset, count)) return true;
  Unmap();
  return false;
}

}  // namespace platform
