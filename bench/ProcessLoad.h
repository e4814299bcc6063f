#pragma once
// What a process costs while it waits: the CPU time and the wake-ups
// (context switches) of all its threads, read from /proc.

#include <string>

struct TProcessLoad {
    double CpuSeconds = 0;
    long long Wakes = 0;
    // The CPU time came from the scheduler's nanosecond counts (schedstat)
    // rather than from clock ticks (stat).
    bool Nanoseconds = false;
};

// The load so far of process Pid (every thread); nothing read when it is
// gone.
bool ReadProcessLoad(long long Pid, TProcessLoad& Load);

// Load per second of Pid over Seconds (blocking meanwhile): CPU as a share of
// one core, wake-ups a second.
bool MeasureIdle(long long Pid, double Seconds, double& CoreShare, double& WakesPerSecond, bool& Nanoseconds);
