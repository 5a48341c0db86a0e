// A pseudo-terminal for tests: the code under test opens the slave path as its serial port; the
// test plays the module on the master side. The test keeps no slave descriptor, so read() sees the
// end of the line when the code under test closes its port.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/pseudo_terminal_pair.h"

namespace kalven6::testing {

class PseudoTerminal {
 public:
  PseudoTerminal() : pair_(OpenPair()) {
    if (pair_) master_ = pair_->masterFd();
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool ok() const { return pair_.has_value(); }
  // Empty when the terminal could not be opened.
  const std::string& slavePath() const {
    static const std::string none;
    return pair_ ? pair_->slavePath() : none;
  }

  // Sends bytes to whoever has the slave open.
  bool write(std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
      if (n > 0) done += size_t(n);
    }
    return true;
  }

  // Collects what the slave side writes until `atLeast` bytes have come, the slave is closed, or
  // `timeoutMs` has passed.
  std::vector<uint8_t> read(size_t atLeast, int timeoutMs) {
    std::vector<uint8_t> got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (got.size() < atLeast) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, int(left.count())) <= 0) break;
      uint8_t buf[256];
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n > 0) {
        got.insert(got.end(), buf, buf + n);
      } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        break;  // no slave open: nothing more can come
      }
    }
    return got;
  }

 private:
  static std::optional<terminal::PseudoTerminalPair> OpenPair() {
    std::string error;
    return terminal::PseudoTerminalPair::Open(terminal::SlaveSide::kLeftToProgram, error);
  }

  std::optional<terminal::PseudoTerminalPair> pair_;
  int master_ = -1;
};

}  // namespace kalven6::testing
