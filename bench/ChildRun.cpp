/*
 * Starts a program with its input on a pipe, waits for it and takes its peak memory from the same
 * wait4 call that collects its exit status. The argument and environment arrays are built before
 * the clock starts. A failed pipe, spawn or wait returns early with Ok still false.
 */
#include "ChildRun.h"

#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

TChildRun RunChild(const std::string& Program, const std::vector<std::string>& Arguments, const std::string& Input,
                   const std::vector<std::string>& Environment)
{
    TChildRun Run;
    std::vector<char*> Argv;
    Argv.push_back(const_cast<char*>(Program.c_str()));
    for (const std::string& A : Arguments)
        Argv.push_back(const_cast<char*>(A.c_str()));
    Argv.push_back(nullptr);
    std::vector<char*> Envp;
    for (char** E = environ; *E; ++E)
        Envp.push_back(*E);
    for (const std::string& E : Environment)
        Envp.push_back(const_cast<char*>(E.c_str()));
    Envp.push_back(nullptr);

    int Pipe[2];
    // Close-on-exec keeps the child from inheriting the write end, which would stop it from ever
    // seeing the end of its input; the dup2 copy on standard input stays open.
    if (pipe2(Pipe, O_CLOEXEC) != 0)
        return Run;
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_adddup2(&Actions, Pipe[0], STDIN_FILENO);
    const auto Start = std::chrono::steady_clock::now();
    pid_t Pid = 0;
    const int Spawned = posix_spawnp(&Pid, Program.c_str(), &Actions, nullptr, Argv.data(), Envp.data());
    posix_spawn_file_actions_destroy(&Actions);
    close(Pipe[0]);
    if (Spawned != 0) {
        close(Pipe[1]);
        return Run;
    }
    // A configuration of a few lines fits the pipe whole.
    if (!Input.empty() && write(Pipe[1], Input.data(), Input.size()) != static_cast<ssize_t>(Input.size()))
        Run.Ok = false;
    // This must come before wait4: a child that reads to the end of its input would otherwise
    // never finish.
    close(Pipe[1]);
    int Status = 0;
    rusage Usage{};
    if (wait4(Pid, &Status, 0, &Usage) != Pid)
        return Run;
    Run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    // Linux reports ru_maxrss in KiB, so 51200 becomes 50 MiB.
    Run.PeakMiB = static_cast<double>(Usage.ru_maxrss) / 1024.0;
    Run.Ok = WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
    return Run;
}
