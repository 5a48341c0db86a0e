#include "pseudo_terminal.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace kalven6::emulator {

namespace {

std::string Failed(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

std::optional<PseudoTerminal> PseudoTerminal::Open(std::string& error) {
  PseudoTerminal pty;
  pty.master_ = posix_openpt(O_RDWR | O_NOCTTY);
  if (pty.master_ < 0) {
    error = Failed("posix_openpt");
    return std::nullopt;
  }
  if (grantpt(pty.master_) != 0 || unlockpt(pty.master_) != 0) {
    error = Failed("grantpt/unlockpt");
    return std::nullopt;
  }
  const char* name = ptsname(pty.master_);
  if (name == nullptr) {
    error = Failed("ptsname");
    return std::nullopt;
  }
  pty.slavePath_ = name;
  pty.slave_ = ::open(name, O_RDWR | O_NOCTTY);
  if (pty.slave_ < 0) {
    error = Failed("open of the slave side");
    return std::nullopt;
  }
  termios raw{};
  if (tcgetattr(pty.slave_, &raw) != 0) {
    error = Failed("tcgetattr");
    return std::nullopt;
  }
  cfmakeraw(&raw);
  if (tcsetattr(pty.slave_, TCSANOW, &raw) != 0) {
    error = Failed("tcsetattr");
    return std::nullopt;
  }
  const int flags = fcntl(pty.master_, F_GETFL);
  if (flags < 0 || fcntl(pty.master_, F_SETFL, flags | O_NONBLOCK) != 0) {
    error = Failed("fcntl O_NONBLOCK");
    return std::nullopt;
  }
  return std::optional<PseudoTerminal>(std::move(pty));
}

PseudoTerminal::PseudoTerminal(PseudoTerminal&& other) noexcept
    : master_(other.master_),
      slave_(other.slave_),
      slavePath_(std::move(other.slavePath_)),
      linkPath_(std::move(other.linkPath_)) {
  other.master_ = -1;
  other.slave_ = -1;
  other.linkPath_.clear();
}

PseudoTerminal::~PseudoTerminal() {
  RemoveLink();
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
}

size_t PseudoTerminal::unreadBytes() const {
  int waiting = 0;
  return ioctl(slave_, FIONREAD, &waiting) == 0 && waiting > 0 ? size_t(waiting) : 0;
}

bool PseudoTerminal::CreateLink(const std::string& linkPath, std::string& error) {
  struct stat st {};
  if (lstat(linkPath.c_str(), &st) == 0) {
    if (!S_ISLNK(st.st_mode)) {
      error = "--link " + linkPath + ": exists and is not a symlink";
      return false;
    }
    if (unlink(linkPath.c_str()) != 0) {
      error = Failed(("--link " + linkPath + ": cannot replace the old symlink").c_str());
      return false;
    }
  }
  if (symlink(slavePath_.c_str(), linkPath.c_str()) != 0) {
    error = Failed(("--link " + linkPath).c_str());
    return false;
  }
  linkPath_ = linkPath;
  return true;
}

void PseudoTerminal::RemoveLink() {
  if (linkPath_.empty()) return;
  std::vector<char> target(slavePath_.size() + 2);
  const ssize_t n = readlink(linkPath_.c_str(), target.data(), target.size());
  if (n >= 0 && std::string(target.data(), size_t(n)) == slavePath_) unlink(linkPath_.c_str());
  linkPath_.clear();
}

}  // namespace kalven6::emulator
