// Placeholder receiver operations: until the link is in place every
// operation answers as in demo mode and no connection can be opened.
#include "Tovik.h"

bool TTovik::Connect(int Mode, bool, const std::string&, const std::string&, const std::string&, int, bool, int)
{
    if (Mode != 0) {
        ReportStatus(2, "Error: Drivers failed to initialise correctly");
        return false;
    }
    ReportStatus(4, "Drivers initialised correctly");
    ReportStatus(4, "Communicating with Zivod OK");
    return true;
}

bool TTovik::CloseConnection() { return true; }
std::string TTovik::TranslatePath(const std::string& Path) const { return Path; }
bool TTovik::DirectoryExists(const std::string&) { return false; }
bool TTovik::CreateDir(const std::string&) { return false; }
bool TTovik::RemoveDir(const std::string&) { return false; }
bool TTovik::FileExists(const std::string&) { return false; }
bool TTovik::FileExistsAnywhere(const std::string&) { return false; }
bool TTovik::DeleteFiles(const std::string&, bool) { return false; }
bool TTovik::DeleteOneFile(const std::string&) { return false; }
int TTovik::FindMatchingFiles(const std::string&) { return 0; }
bool TTovik::ResetZivod() { return true; }
bool TTovik::LoadFirmware(int, const std::string&, const std::string&) { return true; }
bool TTovik::CopyFiles(const std::string&, const std::string&, bool, bool) { return false; }
void TTovik::DoKeepAlive() {}
