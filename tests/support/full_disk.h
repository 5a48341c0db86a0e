// A full disk for the test process and the programs it starts while the object lives: writes
// that would make a file larger than `bytes` fail with EFBIG (the signal that would end the
// writer is ignored, and so are the children's), as writes fail on a full disk. Header-only.
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace kalven6::testing {

class FullDisk {
 public:
  explicit FullDisk(rlim_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &signal_);
    ::getrlimit(RLIMIT_FSIZE, &limit_);
    rlimit small = limit_;
    small.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &limit_);
    ::sigaction(SIGXFSZ, &signal_, nullptr);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  struct sigaction signal_ {};
  rlimit limit_{};
};

}  // namespace kalven6::testing
