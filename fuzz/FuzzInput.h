#pragma once
// What the fuzz targets share: a folder of their own for the one input file
// a reader takes by name, removed when the program ends, and a cursor that
// hands the input out in chunks.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

class TFuzzFolder {
public:
    TFuzzFolder()
    {
        std::random_device Seed;
        const auto Base = std::filesystem::temp_directory_path();
        for (;;) {
            Path = Base / ("quillon-fuzz-" + std::to_string(Seed()));
            if (std::filesystem::create_directory(Path))
                break;
        }
    }
    ~TFuzzFolder()
    {
        std::error_code Ec;
        std::filesystem::remove_all(Path, Ec);
    }
    TFuzzFolder(const TFuzzFolder&) = delete;
    TFuzzFolder& operator=(const TFuzzFolder&) = delete;

    // Writes the bytes to Name in the folder and gives back its path.
    std::string Write(const std::string& Name, const uint8_t* Data, size_t Size) const
    {
        const std::filesystem::path File = Path / Name;
        std::ofstream Out(File, std::ios::binary | std::ios::trunc);
        Out.write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));
        return File.string();
    }

    std::filesystem::path Path;
};

class TFuzzCursor {
public:
    TFuzzCursor(const uint8_t* Data, size_t Size) : Data(Data), Size(Size) {}

    bool AtEnd() const { return At == Size; }
    size_t Left() const { return Size - At; }
    // The bytes up to the next Stop (which is skipped) or the end.
    std::string TakeUntil(char Stop)
    {
        std::string R;
        while (At < Size && Data[At] != static_cast<uint8_t>(Stop))
            R.push_back(static_cast<char>(Data[At++]));
        if (At < Size)
            ++At;
        return R;
    }
    // The next byte, 0 past the end.
    uint8_t TakeByte() { return At < Size ? Data[At++] : 0; }
    // A big-endian 16-bit number from the next two bytes.
    uint32_t TakeU16() { return uint32_t{TakeByte()} << 8 | TakeByte(); }
    const uint8_t* Take(size_t N)
    {
        const uint8_t* P = Data + At;
        At += N < Left() ? N : Left();
        return P;
    }

private:
    const uint8_t* Data;
    size_t Size;
    size_t At = 0;
};
