#pragma once
// Starting the game's own program from a test, as a player's shell would.

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

// Starts the program (args[0]) with its standard output written to
// `outPath` and its errors to `errPath`; an empty path keeps the test's own.
// Its pid, or -1 when it could not start.
inline pid_t SpawnProgram(const std::vector<std::string>& args, const std::string& outPath = {},
                          const std::string& errPath = {}) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!outPath.empty())
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    if (!errPath.empty())
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Runs the program to its end: its exit code, or -1 when it could not start
// or did not exit (a signal ended it).
inline int RunProgram(const std::vector<std::string>& args, const std::string& outPath = {},
                      const std::string& errPath = {}) {
    const pid_t pid = SpawnProgram(args, outPath, errPath);
    if (pid <= 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
