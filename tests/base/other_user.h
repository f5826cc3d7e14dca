// Running a piece of a test as another user than root, where the test runs as root: root may
// write where permissions say no, so a folder that takes no new file needs someone else.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>

inline constexpr uid_t NOBODY = 65534;

// Runs `work` in a child process, as nobody where the test runs as root (and as the test's own
// user elsewhere). Returns what `work` returned (0 to 76), or nothing where the child could not
// become nobody or did not end by itself.
inline std::optional<int> RunAsNobody(const std::function<int()>& work)
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(NOBODY) != 0 || setuid(NOBODY) != 0))
            _exit(77);
        _exit(work());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 77)
        return std::nullopt;
    return WEXITSTATUS(status);
}
