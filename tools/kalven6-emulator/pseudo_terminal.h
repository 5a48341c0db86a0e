// The emulated serial line: a pseudo-terminal whose slave side the station opens like a serial
// port. The emulator keeps a slave descriptor of its own open, so the line survives the station
// closing and re-opening its port. An optional symlink gives the line a fixed name.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "common/pseudo_terminal_pair.h"

namespace kalven6::emulator {

class PseudoTerminal {
 public:
  // Opens a raw pseudo-terminal; none with `error` set on failure.
  static std::optional<PseudoTerminal> Open(std::string& error);

  PseudoTerminal(PseudoTerminal&& other) noexcept;
  PseudoTerminal& operator=(PseudoTerminal&&) = delete;
  ~PseudoTerminal();

  int masterFd() const { return pair_.masterFd(); }
  const std::string& slavePath() const { return pair_.slavePath(); }
  // Bytes written to the line that the station has not read yet.
  size_t unreadBytes() const;

  // Creates `linkPath` → slave path; an existing symlink there is replaced, anything else is
  // left alone and reported. The link is removed again on destruction.
  bool CreateLink(const std::string& linkPath, std::string& error);
  // Removes the link if it still points at this terminal (safe to call more than once).
  void RemoveLink();

 private:
  explicit PseudoTerminal(terminal::PseudoTerminalPair pair) : pair_(std::move(pair)) {}

  terminal::PseudoTerminalPair pair_;
  std::string linkPath_;
};

}  // namespace kalven6::emulator
