#pragma once
// A disk with no room left, for the writes of one block of a test: the file-size limit of this
// process is lowered (SIGXFSZ ignored), so a write past it fails as on a full disk while the
// files already there stay as they are. Both are put back at the end of the block.

#include <sys/resource.h>
#include <csignal>

class SemEspaco {
 public:
  explicit SemEspaco(rlim_t bytes = 0) {
    ::getrlimit(RLIMIT_FSIZE, &antes_);
    sinal_ = ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limite{bytes, antes_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limite);
  }
  ~SemEspaco() {
    ::setrlimit(RLIMIT_FSIZE, &antes_);
    ::signal(SIGXFSZ, sinal_);
  }
  SemEspaco(const SemEspaco&) = delete;
  SemEspaco& operator=(const SemEspaco&) = delete;

 private:
  rlimit antes_{};
  void (*sinal_)(int) = nullptr;
};
