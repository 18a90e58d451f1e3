/*
 * Runs a command through the shell with popen, reading its standard output to the end before
 * pclose gives the exit status.
 */
#include "support/Commands.h"

#include <cstdio>

#include <sys/wait.h>

namespace hmtest {

std::string run(const std::string& command, int& rc)
{
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) {
        rc = -1;
        return out;
    }
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
        out.append(buffer, n);
    const int status = pclose(p);
    // A kill by signal or a failed pclose gives -1 instead of an exit code.
    rc = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

} // namespace hmtest
