#pragma once
// The source of the many-files copies: one-KiB files f00000.bin ... in
// folders b000, b001, ... of FilesPerCommand files each (one copy command a
// folder), and the check that every one of them arrived.

#include <functional>
#include <string>
#include <utility>

namespace ManyFiles {

constexpr int FilesPerCommand = 50;
constexpr int FileBytes = 1024;
constexpr int Rounds = 3;
constexpr int Counts[] = {100, 1000, 5000};

// Source's folder for the K-th copy command.
std::string Batch(const std::string& Source, int K);
// The name of the I-th file.
std::string FileName(int I);
// Count files of FileBytes bytes of Fill below Source.
void MakeSource(const std::string& Source, int Count, char Fill);
// Every one of Count files lies in the host folder Folder with its size.
bool AllThere(const std::string& Folder, int Count);

// One round of Count files from Source, the round's name Tag: the seconds of
// the program and of the anchor, negative for a copy that failed.
using TRound = std::function<std::pair<double, double>(const std::string& Source, int Count, const std::string& Tag)>;
// Makes the source below Work for each count, runs the rounds and prints the
// table: min and median of both sides, the ratio of the medians and the
// program's time per file, then whether 5000 files stayed within 2 times the
// anchor and how the cost of each further file grew. False when that failed or a copy did.
bool ScalingTable(const std::string& Work, const char* Anchor, char Fill, const TRound& Round);

}  // namespace ManyFiles
