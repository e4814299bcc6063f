// The main of a fuzz target where libFuzzer is not linked: every file named
// on the command line, or every file of a folder named there, goes through
// the target once, as a replay of its corpus does.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    std::vector<fs::path> Inputs;
    for (int I = 1; I < argc; ++I) {
        if (fs::is_directory(argv[I])) {
            for (const auto& E : fs::directory_iterator(argv[I]))
                if (E.is_regular_file())
                    Inputs.push_back(E.path());
        } else {
            Inputs.emplace_back(argv[I]);
        }
    }
    std::sort(Inputs.begin(), Inputs.end());
    if (Inputs.empty()) {
        std::fprintf(stderr, "usage: %s FILE-OR-FOLDER...: no input found\n", argv[0]);
        return 2;
    }
    for (const fs::path& P : Inputs) {
        std::ifstream In(P, std::ios::binary);
        if (!In) {
            std::fprintf(stderr, "cannot read %s\n", P.string().c_str());
            return 2;
        }
        const std::vector<char> Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
        std::printf("%s (%zu bytes)\n", P.filename().string().c_str(), Bytes.size());
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size());
    }
    std::printf("%zu inputs replayed\n", Inputs.size());
    return 0;
}
