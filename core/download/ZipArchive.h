#pragma once
// TZipComponent: the installer's zip component. It tests that a downloaded
// file is a complete single-part zip archive, lists the archive's entries and
// extracts them flat into one folder.

#include <stdexcept>
#include <string>
#include <vector>

class EZipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TZipComponent {
public:
    // The structural test of a complete single-part archive: a local header
    // first, an end record that ends the file exactly and names one disk, a
    // central header where the end record says, and a local header where
    // that central header says.
    static bool IsCompleteSinglePartZip(const std::string& FileName);

    // The structural test, then libzip's consistency check.
    static bool IsValidArchive(const std::string& FileName);

    // Reads the archive's directory into Entries (names as stored, in
    // directory order); false, with Entries empty, when it cannot.
    bool SetZipFileName(const std::string& FileName);
    std::string ZipFileName;
    std::vector<std::string> Entries;

    // Extracts every file entry of ZipFileName into ExtrBaseDir under its base
    // name, replacing files there; two entries of one base name leave the
    // later. Nothing is replaced unless every entry was read without error.
    // Throws EZipError with the reason.
    std::string ExtrBaseDir;
    void Extract() const;

    // The name an entry is extracted under: the text after its last "/" or
    // "\"; empty for folder entries and for names that are empty, "." or "..".
    static std::string BaseName(const std::string& EntryName);
};
