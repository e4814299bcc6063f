/*
 * Adds up CPU time and context switches over the threads that /proc lists for a process, and turns
 * two such totals into rates. MeasureIdle reads the totals before and after a sleep and divides
 * the differences by the time that really passed.
 */
#include "ProcessLoad.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// utime and stime of a /proc/.../stat line, in clock ticks.
bool TicksOf(const std::string& Stat, long long& Ticks)
{
    // The command name in parentheses may itself hold spaces or a closing parenthesis, so the
    // split is at the last one. Skipping two characters lands on field 3, where the count below
    // starts.
    const std::size_t Close = Stat.rfind(')');
    if (Close == std::string::npos)
        return false;
    std::istringstream In(Stat.substr(Close + 2));
    std::string Field;
    long long UserTicks = 0, SystemTicks = 0;
    for (int K = 3; K <= 15 && In >> Field; ++K) {
        if (K == 14)
            UserTicks = std::stoll(Field);
        if (K == 15)
            SystemTicks = std::stoll(Field);
    }
    Ticks = UserTicks + SystemTicks;
    return true;
}

// Both prefixes are tested at the start of the line, so neither counter is taken for the other. An
// unreadable file adds 0.
long long SwitchesOf(const std::string& StatusPath)
{
    std::ifstream In(StatusPath);
    std::string Line;
    long long Sum = 0;
    while (std::getline(In, Line))
        if (Line.rfind("voluntary_ctxt_switches:", 0) == 0 || Line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
            Sum += std::stoll(Line.substr(Line.find(':') + 1));
    return Sum;
}

}  // namespace

bool ReadProcessLoad(long long Pid, TProcessLoad& Load)
{
    Load = TProcessLoad();
    const fs::path Tasks = "/proc/" + std::to_string(Pid) + "/task";
    std::error_code Ec;
    bool Any = false;
    // One thread without a readable schedstat turns this off for the whole process. Both sums are
    // therefore kept throughout, and the result never mixes the two units.
    Load.Nanoseconds = true;
    long long Ticks = 0;
    double Nanos = 0;
    // With the error code, a missing process gives an empty loop instead of an exception, and Any
    // stays false.
    for (const auto& Task : fs::directory_iterator(Tasks, Ec)) {
        std::ifstream Sched(Task.path() / "schedstat");
        double OnCpu = 0;
        if (!(Sched >> OnCpu))
            Load.Nanoseconds = false;
        Nanos += OnCpu;
        std::ifstream Stat(Task.path() / "stat");
        std::string Line;
        std::getline(Stat, Line);
        long long T = 0;
        if (TicksOf(Line, T))
            Ticks += T;
        Load.Wakes += SwitchesOf((Task.path() / "status").string());
        Any = true;
    }
    // At 100 ticks a second, 250 ticks are 2.5 s.
    Load.CpuSeconds = Load.Nanoseconds ? Nanos / 1e9 : static_cast<double>(Ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return Any;
}

bool MeasureIdle(long long Pid, double Seconds, double& CoreShare, double& WakesPerSecond, bool& Nanoseconds)
{
    TProcessLoad Before, After;
    if (!ReadProcessLoad(Pid, Before))
        return false;
    const auto Start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(Seconds));
    if (!ReadProcessLoad(Pid, After))
        return false;
    // The sleep may last longer than asked, so the rates use the measured time: 0.02 s of CPU over
    // 10 s is 0.002 of a core.
    const double Elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    CoreShare = (After.CpuSeconds - Before.CpuSeconds) / Elapsed;
    WakesPerSecond = static_cast<double>(After.Wakes - Before.Wakes) / Elapsed;
    Nanoseconds = Before.Nanoseconds && After.Nanoseconds;
    return true;
}
