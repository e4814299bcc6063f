#pragma once
// The source of the many-files copies: one-KiB files f00000.bin ... in
// folders b000, b001, ... of FilesPerCommand files each (one copy command a
// folder), and the check that every one of them arrived.

#include <string>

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

}  // namespace ManyFiles
