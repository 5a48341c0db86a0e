// SIGINT, SIGTERM and SIGHUP (Ctrl-C, a process manager, a closed terminal) as a call on the window
// thread: the handler only writes the signal's number into a pipe, and a QSocketNotifier on the
// other end hands it to `onStop` from the event loop, where the window's closing steps can run.
// One instance per process; the signals go back to their defaults when it goes.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <string>

namespace kalven6 {

class StopSignals : public QObject {
  Q_OBJECT
 public:
  explicit StopSignals(std::function<void(int signal)> onStop, QObject* parent = nullptr);
  ~StopSignals() override;
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Why the signals could not be taken over; empty when they are.
  const std::string& error() const { return error_; }

 private:
  void takeSignals();

  std::function<void(int)> onStop_;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::string error_;
};

}  // namespace kalven6
