/*
 * Builds a source tree of numbered files, checks copies of it by the same numbering, and runs the
 * comparison that uses both. ScalingTable makes the source for each count, hands it to the
 * caller's Round several times and reduces the times to medians. A negative time from either side
 * ends the table at once.
 */
#include "ManyFiles.h"

#include "BenchRounds.h"
#include "TestSupport.h"

#include <cstdio>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace ManyFiles {

std::string Batch(const std::string& Source, int K)
{
    char Name[32];
    std::snprintf(Name, sizeof Name, "/b%03d", K);
    return Source + Name;
}

std::string FileName(int I)
{
    char Name[32];
    std::snprintf(Name, sizeof Name, "f%05d.bin", I);
    return Name;
}

void MakeSource(const std::string& Source, int Count, char Fill)
{
    const std::string Bytes(FileBytes, Fill);
    for (int I = 0; I < Count; ++I) {
        // Integer division groups the files: 0 to 49 go to b000, and 50 opens b001. Creating a
        // folder that already exists does nothing, so the call can run for each file.
        const std::string Folder = Batch(Source, I / FilesPerCommand);
        fs::create_directories(Folder);
        TestSupport::WriteFile(Folder + "/" + FileName(I), Bytes);
    }
}

// Expects the copies side by side in Folder, without the b folders of the source; this works
// because file numbers run on across batches. A missing file yields the largest size and so fails;
// extra files go unnoticed.
bool AllThere(const std::string& Folder, int Count)
{
    for (int I = 0; I < Count; ++I) {
        std::error_code Ec;
        if (fs::file_size(Folder + "/" + FileName(I), Ec) != static_cast<uintmax_t>(FileBytes))
            return false;
    }
    return true;
}

bool ScalingTable(const std::string& Work, const char* Anchor, char Fill, const TRound& Round)
{
    std::printf("%6s  %17s  %17s  %13s  %13s\n", "files", "program", Anchor, "ratio median", "program/file");
    bool Held = true;
    // Medians by count, for the cost of each further file between counts:
    // a fixed cost (the log-on, a server's pause at the end) drops out.
    std::vector<double> Medians;
    for (const int Count : Counts) {
        const std::string Source = Work + "/src" + std::to_string(Count);
        MakeSource(Source, Count, Fill);
        TRounds Program, Other;
        for (int R = 0; R < Rounds; ++R) {
            // The tag, such as to1000-2, differs for each round, so the caller can give every copy
            // a fresh folder.
            const auto [A, B] = Round(Source, Count, "to" + std::to_string(Count) + "-" + std::to_string(R));
            if (A < 0 || B < 0) {
                std::printf("a copy of %d files failed (%s)\n", Count, A < 0 ? "program" : Anchor);
                return false;
            }
            Program.Add(A);
            Other.Add(B);
        }
        const double Ratio = Program.Median() / Other.Median();
        const double PerFile = Program.Median() / Count * 1000;
        Medians.push_back(Program.Median());
        std::printf("%6d  %7.3f / %7.3f  %7.3f / %7.3f  %13.2f  %10.3f ms\n", Count, Program.Min(), Program.Median(),
                    Other.Min(), Other.Median(), Ratio, PerFile);
        // Only the largest count decides the verdict; the other ratios are just printed.
        if (Count == Counts[2] && Ratio > 2.0)
            Held = false;
    }
    std::printf("\n5000 files: program within 2 times the %s's time: %s\n", Anchor, Held ? "holds" : "DOES NOT HOLD");
    // K must be at least 1, with Medians in the order of Counts. Medians of 2 s at 1000 files and
    // 10 s at 5000 give 8 / 4000 * 1000 = 2 ms.
    const auto Further = [&Medians](int K) {
        return (Medians[K] - Medians[K - 1]) / (Counts[K] - Counts[K - 1]) * 1000;
    };
    std::printf("growth: each further file from %d to %d files %.3f ms, from %d to %d files %.3f ms: %.2f (1 is linear)\n",
                Counts[0], Counts[1], Further(1), Counts[1], Counts[2], Further(2), Further(2) / Further(1));
    return Held;
}

}  // namespace ManyFiles
