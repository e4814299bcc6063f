#pragma once
// A child process timed from its start to its end, with its peak memory:
// what a whole command costs, process start and all.

#include <string>
#include <vector>

struct TChildRun {
    bool Ok = false;          // it ran and ended with exit code 0
    double Seconds = 0;       // from its start to its end
    double PeakMiB = 0;       // its largest resident size (ru_maxrss)
};

// Runs Program with Arguments, Input on its standard input and Environment
// ("NAME=value") added to this process's own.
TChildRun RunChild(const std::string& Program, const std::vector<std::string>& Arguments,
                   const std::string& Input = "", const std::vector<std::string>& Environment = {});
