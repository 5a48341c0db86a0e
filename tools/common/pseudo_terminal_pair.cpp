/*
 * Builds the pair step by step in a local object, so a failure at any step returns with `error`
 * set while the destructor closes what was already opened. The slave can be opened only after
 * grantpt and unlockpt. On success the descriptors move to the caller, with one owner throughout.
 */
#include "pseudo_terminal_pair.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <utility>

namespace kalven6::terminal {

namespace {

std::string Failed(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

// Opens the slave side and puts the line in raw mode: bytes pass untouched, unechoed.
bool OpenRawSlave(const std::string& path, int& slave, std::string& error) {
  // `slave` is the pair's own member, so the descriptor is closed with the pair even if a later
  // step here fails.
  slave = ::open(path.c_str(), O_RDWR | O_NOCTTY);
  if (slave < 0) {
    error = Failed("open of the slave side");
    return false;
  }
  termios raw{};
  if (tcgetattr(slave, &raw) != 0) {
    error = Failed("tcgetattr");
    return false;
  }
  cfmakeraw(&raw);
  if (tcsetattr(slave, TCSANOW, &raw) != 0) {
    error = Failed("tcsetattr");
    return false;
  }
  return true;
}

}  // namespace

std::optional<PseudoTerminalPair> PseudoTerminalPair::Open(SlaveSide slave, std::string& error) {
  PseudoTerminalPair pair;
  pair.master_ = posix_openpt(O_RDWR | O_NOCTTY);
  if (pair.master_ < 0) {
    error = Failed("posix_openpt");
    return std::nullopt;
  }
  if (grantpt(pair.master_) != 0 || unlockpt(pair.master_) != 0) {
    error = Failed("grantpt/unlockpt");
    return std::nullopt;
  }
  const char* name = ptsname(pair.master_);
  if (name == nullptr) {
    error = Failed("ptsname");
    return std::nullopt;
  }
  // Copied at once, because ptsname may reuse its buffer on the next call.
  pair.slavePath_ = name;
  if (slave == SlaveSide::kKeptOpen && !OpenRawSlave(pair.slavePath_, pair.slave_, error)) {
    return std::nullopt;
  }
  const int flags = fcntl(pair.master_, F_GETFL);
  if (flags < 0 || fcntl(pair.master_, F_SETFL, flags | O_NONBLOCK) != 0) {
    error = Failed("fcntl O_NONBLOCK");
    return std::nullopt;
  }
  return std::optional<PseudoTerminalPair>(std::move(pair));
}

// The -1 left in `other` makes its destructor skip both closes; otherwise the new pair would hold
// closed descriptors.
PseudoTerminalPair::PseudoTerminalPair(PseudoTerminalPair&& other) noexcept
    : master_(std::exchange(other.master_, -1)),
      slave_(std::exchange(other.slave_, -1)),
      slavePath_(std::move(other.slavePath_)) {}

PseudoTerminalPair::~PseudoTerminalPair() {
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
}

}  // namespace kalven6::terminal
