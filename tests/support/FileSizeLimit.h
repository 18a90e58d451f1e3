#pragma once
// A disk that fills up while a file is written: for as long as the object
// lives, writes that would take a file of this process beyond `bytes` fail
// with EFBIG (SIGXFSZ is ignored meanwhile, so the process goes on). The
// previous limit and signal handler come back when it ends.

#include <sys/resource.h>

#include <csignal>

namespace hmtest {

class FileSizeLimit {
public:
    // Throws std::runtime_error when the limit cannot be set.
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_ {};
    struct sigaction previousAction_ { };
};

} // namespace hmtest
