/*
 * Carries stop signals from the handler to the event loop through a non-blocking pipe held at file
 * level, because a plain handler has no object to work on. The constructor makes the pipe and its
 * notifier before installing the handler, and the destructor undoes this in the opposite order.
 */
#include "shell/qt/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace kalven6 {

namespace {

constexpr std::array<int, 3> kStopSignals = {SIGINT, SIGTERM, SIGHUP};

// The pipe's ends; the handler may only touch these.
int gPipe[2] = {-1, -1};

void OnSignal(int signal) {
  // The handler can interrupt code that is about to read errno after a failed call, and write()
  // may change it.
  const int saved = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  // A full pipe already holds a stop: the byte may be lost.
  [[maybe_unused]] const ssize_t written = ::write(gPipe[1], &number, 1);
  errno = saved;
}

}  // namespace

StopSignals::StopSignals(std::function<void(int)> onStop, QObject* parent)
    : QObject(parent), onStop_(std::move(onStop)) {
  // Non-blocking matters at both ends: a full pipe cannot stall the handler, and an empty one ends
  // the loop in takeSignals().
  if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    error_ = std::string("no pipe for the stop signals: ") + std::strerror(errno);
    return;
  }
  notifier_ = std::make_unique<QSocketNotifier>(gPipe[0], QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, &StopSignals::takeSignals);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : kStopSignals) {
    if (::sigaction(signal, &action, nullptr) != 0)
      error_ = std::string("signal ") + std::to_string(signal) + ": " + std::strerror(errno);
  }
}

StopSignals::~StopSignals() {
  // The handler goes first, so that no signal writes to a descriptor that is already closed.
  for (int signal : kStopSignals) ::signal(signal, SIG_DFL);
  notifier_.reset();
  for (int& end : gPipe) {
    if (end >= 0) ::close(end);
    end = -1;
  }
}

void StopSignals::takeSignals() {
  unsigned char number = 0;
  while (::read(gPipe[0], &number, 1) == 1) {
    if (onStop_) onStop_(number);
  }
}

}  // namespace kalven6
