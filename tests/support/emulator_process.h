// The built device emulator as a child process of a test: started with its options, its
// pseudo-terminal path read from the first line it prints, and always ended when the test object
// goes (SIGTERM, then SIGKILL). Every program a test starts keeps its data (the station's
// captures) in a folder of the test process's own, never in the real home. Header-only; POSIX
// only.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace kalven6::testing {

struct ProcessResult {
  int exitCode = -1;   // -1: killed or not started
  std::string output;  // stdout
  std::string errors;  // stderr
};

// XDG_DATA_HOME of the programs the tests start: a temporary folder of this test process,
// removed when it ends.
inline const std::string& ChildDataHome() {
  static const struct Home {
    std::string path = (std::filesystem::temp_directory_path() /
                        ("kalven6_data_home_" + std::to_string(::getpid())))
                           .string();
    ~Home() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  } home;
  return home.path;
}

namespace detail {

// This process's environment with XDG_DATA_HOME set to ChildDataHome().
inline std::vector<std::string> ChildEnvironment() {
  const std::string key = "XDG_DATA_HOME=";
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    if (!std::string_view(*e).starts_with(key)) env.emplace_back(*e);
  }
  env.push_back(key + ChildDataHome());
  return env;
}

inline pid_t Spawn(const std::string& program, const std::vector<std::string>& args, int stdoutFd,
                   int stderrFd) {
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
  if (stderrFd >= 0) posix_spawn_file_actions_adddup2(&actions, stderrFd, STDERR_FILENO);
  std::vector<std::string> env = ChildEnvironment();
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
    pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Reads what `fd` delivers into `out` until it ends or `deadline`; false on the deadline.
inline bool Drain(int fd, std::string& out, std::chrono::steady_clock::time_point deadline,
                  bool stopAtNewline = false) {
  char buf[4096];
  for (;;) {
    if (stopAtNewline && out.find('\n') != std::string::npos) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, int(left.count())) <= 0) continue;
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) return !stopAtNewline;
    out.append(buf, size_t(n));
  }
}

// Reads both pipes to their ends (or the deadline) together, so a child that fills one while the
// other is being read never blocks.
inline void DrainBoth(int outFd, std::string& out, int errFd, std::string& err,
                      std::chrono::steady_clock::time_point deadline) {
  pollfd p[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* into[2] = {&out, &err};
  char buf[4096];
  while (p[0].fd >= 0 || p[1].fd >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || ::poll(p, 2, int(left.count())) <= 0) return;
    for (int k = 0; k < 2; ++k) {
      if (p[k].fd < 0 || p[k].revents == 0) continue;
      const ssize_t n = ::read(p[k].fd, buf, sizeof buf);
      if (n <= 0)
        p[k].fd = -1;
      else
        into[k]->append(buf, size_t(n));
    }
  }
}

// Waits for `pid` up to `graceMs`, then kills it; returns the exit code or -1.
inline int Reap(pid_t pid, int graceMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0) return -1;
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace detail

// Runs a program to its end (killed after `timeoutMs`), collecting stdout and stderr.
inline ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                                int timeoutMs = 10000) {
  ProcessResult result;
  int out[2], err[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return result;
  if (::pipe2(err, O_CLOEXEC) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    return result;
  }
  const pid_t pid = detail::Spawn(program, args, out[1], err[1]);
  ::close(out[1]);
  ::close(err[1]);
  if (pid > 0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    detail::DrainBoth(out[0], result.output, err[0], result.errors, deadline);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    result.exitCode = detail::Reap(pid, std::max<int>(0, int(left.count())));
  }
  ::close(out[0]);
  ::close(err[0]);
  return result;
}

class EmulatorProcess {
 public:
  // Starts `program` (normally KALVEN6_BUILD_DIR "/kalven6-emulator") with `args`; the emulator
  // is told to end with the test process. Its stderr goes to `stderrPath` when given, else to
  // the test's stderr.
  EmulatorProcess(const std::string& program, std::vector<std::string> args,
                  const std::string& stderrPath = "", int timeoutMs = 5000) {
    args.push_back("--exit-with-parent");
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    int err = -1;
    if (!stderrPath.empty()) {
      err = ::open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    pid_ = detail::Spawn(program, args, out[1], err);
    ::close(out[1]);
    if (err >= 0) ::close(err);
    stdout_ = out[0];
    if (pid_ <= 0) return;
    std::string line;
    detail::Drain(stdout_, line,
                  std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs), true);
    if (const size_t end = line.find('\n'); end != std::string::npos) {
      ptyPath_ = line.substr(0, end);
      pending_ = line.substr(end + 1);
    }
  }
  ~EmulatorProcess() { Stop(); }
  EmulatorProcess(const EmulatorProcess&) = delete;
  EmulatorProcess& operator=(const EmulatorProcess&) = delete;

  bool ok() const { return pid_ > 0 && !ptyPath_.empty(); }
  const std::string& ptyPath() const { return ptyPath_; }
  pid_t pid() const { return pid_; }

  // The frames a stopped emulator says it made ("... after N frames" in its stderr log).
  static std::optional<long> FramesReported(const std::string& stderrPath) {
    std::ifstream in(stderrPath);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const size_t end = text.rfind(" frames");
    const size_t start = text.rfind(" after ", end);
    if (end == std::string::npos || start == std::string::npos) return std::nullopt;
    const std::string count = text.substr(start + 7, end - start - 7);
    if (count.empty() || count.find_first_not_of("0123456789") != std::string::npos) {
      return std::nullopt;
    }
    return std::stol(count);
  }

  // The next `count` lines it prints on stdout after the terminal's path (fewer when `timeoutMs`
  // passes first), without their line ends.
  std::vector<std::string> ReadLines(size_t count, int timeoutMs) {
    std::vector<std::string> lines;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (lines.size() < count) {
      const size_t end = pending_.find('\n');
      if (end != std::string::npos) {
        lines.push_back(pending_.substr(0, end));
        pending_.erase(0, end + 1);
      } else if (stdout_ < 0 || !detail::Drain(stdout_, pending_, deadline, true)) {
        break;
      }
    }
    return lines;
  }

  // Asks it to stop (SIGTERM), kills it after `graceMs`; returns its exit code, or -1.
  int Stop(int graceMs = 2000) {
    int code = -1;
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      code = detail::Reap(pid_, graceMs);
      pid_ = -1;
    }
    if (stdout_ >= 0) ::close(stdout_);
    stdout_ = -1;
    return code;
  }

 private:
  pid_t pid_ = -1;
  int stdout_ = -1;
  std::string ptyPath_;
  std::string pending_;  // stdout read but not yet handed out
};

}  // namespace kalven6::testing
