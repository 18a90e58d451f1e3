/*
 * Lowers the process's RLIMIT_FSIZE for the object's lifetime, restoring the limit and the SIGXFSZ
 * action in the destructor. The signal is ignored before the limit is set, so an over-size write
 * fails with EFBIG instead of ending the process.
 */
#include "support/FileSizeLimit.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace hmtest {

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    if (::getrlimit(RLIMIT_FSIZE, &previous_) != 0)
        throw std::runtime_error(std::string("getrlimit: ") + std::strerror(errno));
    struct sigaction ignore { };
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    if (::sigaction(SIGXFSZ, &ignore, &previousAction_) != 0)
        throw std::runtime_error(std::string("sigaction: ") + std::strerror(errno));
    // Copying previous_ leaves the hard limit as it was.
    rlimit limit = previous_;
    // A soft limit may not exceed the hard one.
    limit.rlim_cur = (previous_.rlim_max != RLIM_INFINITY && bytes > previous_.rlim_max)
        ? previous_.rlim_max
        : bytes;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        // errno is saved before the sigaction call that undoes the ignore, since that call may
        // overwrite it.
        const int error = errno;
        ::sigaction(SIGXFSZ, &previousAction_, nullptr);
        throw std::runtime_error(std::string("setrlimit: ") + std::strerror(error));
    }
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    ::sigaction(SIGXFSZ, &previousAction_, nullptr);
}

} // namespace hmtest
