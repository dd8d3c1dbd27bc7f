#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace platform::testing {

/// Runs `body` in a forked child and returns the text it returned, so that a
/// test can change process-wide limits or be killed without harming the runner.
template <typename Body>
std::string RunInChild(Body body) {
    int ends[2];
    if (pipe(ends) != 0) return "pipe failed";
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        const std::string report = body();
        [[maybe_unused]] const auto written = write(ends[1], report.data(), report.size());
        _exit(0);
    }
    close(ends[1]);
    std::string report;
    char buffer[256];
    for (ssize_t count; (count = read(ends[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<std::size_t>(count));
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return report;
}

/// Makes every write past `bytes` into any file fail with EFBIG, as a full
/// disk would fail it with ENOSPC. Only for use inside RunInChild.
inline void LimitFileSize(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace platform::testing
