// A pseudo-terminal pair opened the one way the emulator and the tests share: the master side,
// non-blocking, for whoever plays the module; the slave path for the program that opens it like a
// serial port. POSIX only, no Qt.
#pragma once

#include <optional>
#include <string>

namespace kalven6::terminal {

// Whether the pair keeps a slave descriptor of its own. Kept, the line survives the program
// closing its port (reads on the master just wait) and is put in raw mode at once. Left to the
// program, the master sees the end of the line when the program closes its port, and the line
// takes whatever mode the program sets when it opens it.
enum class SlaveSide { kLeftToProgram, kKeptOpen };

class PseudoTerminalPair {
 public:
  // Opens a pair; none with `error` set on failure.
  static std::optional<PseudoTerminalPair> Open(SlaveSide slave, std::string& error);

  PseudoTerminalPair(PseudoTerminalPair&& other) noexcept;
  PseudoTerminalPair& operator=(PseudoTerminalPair&&) = delete;
  ~PseudoTerminalPair();

  int masterFd() const { return master_; }
  // The pair's own slave descriptor; -1 unless the slave side is kept open.
  int slaveFd() const { return slave_; }
  const std::string& slavePath() const { return slavePath_; }

 private:
  PseudoTerminalPair() = default;

  int master_ = -1;
  int slave_ = -1;
  std::string slavePath_;
};

}  // namespace kalven6::terminal
