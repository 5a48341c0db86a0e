/*
 * Wraps a pseudo-terminal pair and manages an optional symlink to its slave side. The object
 * remembers a link only once it has created it, and the destructor removes that link if it still
 * leads here.
 */
#include "pseudo_terminal.h"

#include <errno.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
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
  std::optional<terminal::PseudoTerminalPair> pair =
      terminal::PseudoTerminalPair::Open(terminal::SlaveSide::kKeptOpen, error);
  if (!pair) return std::nullopt;
  return PseudoTerminal(std::move(*pair));
}

PseudoTerminal::PseudoTerminal(PseudoTerminal&& other) noexcept
    : pair_(std::move(other.pair_)), linkPath_(std::move(other.linkPath_)) {
  // A moved-from string may keep its text; clearing it makes the source's destructor leave the
  // link to the new owner.
  other.linkPath_.clear();
}

PseudoTerminal::~PseudoTerminal() {
  RemoveLink();
}

size_t PseudoTerminal::unreadBytes() const {
  int waiting = 0;
  return ioctl(pair_.slaveFd(), FIONREAD, &waiting) == 0 && waiting > 0 ? size_t(waiting) : 0;
}

bool PseudoTerminal::CreateLink(const std::string& linkPath, std::string& error) {
  struct stat st {};
  // lstat looks at the link itself, so a symlink whose target is gone is still found and replaced.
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
  if (symlink(slavePath().c_str(), linkPath.c_str()) != 0) {
    error = Failed(("--link " + linkPath).c_str());
    return false;
  }
  linkPath_ = linkPath;
  return true;
}

void PseudoTerminal::RemoveLink() {
  if (linkPath_.empty()) return;
  // readlink cuts long targets without notice and adds no terminator. The spare room keeps a
  // longer target from matching: /dev/pts/30 is not taken for /dev/pts/3.
  std::vector<char> target(slavePath().size() + 2);
  const ssize_t n = readlink(linkPath_.c_str(), target.data(), target.size());
  if (n >= 0 && std::string(target.data(), size_t(n)) == slavePath()) unlink(linkPath_.c_str());
  linkPath_.clear();
}

}  // namespace kalven6::emulator
