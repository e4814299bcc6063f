#pragma once
// The Windows private-profile (INI) format, as the settings file uses it:
// "[Section]" lines followed by "key=value" lines, 8-bit text kept as bytes.
// Section and key names are compared without letter case and with blanks at
// their ends ignored, so "Stored: " finds the line "Stored: =..."; a value is
// what stands after the first "=", with the blanks and tabs at its ends
// removed, as the format reads it ("Username = zivod" is "zivod"). Where a
// section or a key is there twice, the first one counts, as on Windows. Writing keeps every line it does
// not change (unknown sections, keys and comments stay where they were).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TIniFile {
public:
    enum class TLoadResult {
        Loaded,
        Missing,  // no such file: every key reads as absent, as on Windows
        Failed,   // there is an entry of that name, but it cannot be read
    };

    // The most a file may hold: the 64 KB that Windows long allowed an INI
    // file. A larger file, or an entry that is no file (a folder, a pipe, a
    // device), is Failed and left unread.
    static constexpr std::uintmax_t MaxFileBytes = 64 * 1024;

    // FileName is 8-bit text. Replaces whatever was loaded before.
    TLoadResult Load(const std::string& FileName);

    std::optional<std::string> Value(const std::string& Section, const std::string& Key) const;
    std::string ReadString(const std::string& Section, const std::string& Key,
                           const std::string& Default) const;

    // Changes the first matching key in place, or adds the key at the end of
    // the first matching section, or adds the section at the end. Line breaks
    // in Value are dropped: they would start new keys of their own.
    void WriteString(const std::string& Section, const std::string& Key, const std::string& Value);

    // Writes to a temporary file beside FileName and renames it into place,
    // so a failed write leaves the old file as it was. Lines end in CR LF
    // (reading takes CR LF, LF or CR).
    bool Save(const std::string& FileName) const;

    // The bytes Save writes.
    std::string Text() const;

private:
    // Index of the header line of the first section called Section, or -1.
    int FindSection(const std::string& Section) const;
    // Index of the first line of that section's body holding Key, or -1.
    int FindKey(int Header, const std::string& Key) const;
    // Index of the line after the section's body.
    int SectionEnd(int Header) const;

    std::vector<std::string> Lines;
};
