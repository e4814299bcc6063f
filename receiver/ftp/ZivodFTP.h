#pragma once
// TZivodFTP, the FTP transport: receiver paths ("#:\...") mapped onto the
// folders of the FTP server that serves the receiver's disk.

#include <set>
#include <string>

class TALWinInetFTPClient;

struct TSearchRec {
    std::string Name;
};

class TZivodFTP {
public:
    // The client is not owned.
    explicit TZivodFTP(TALWinInetFTPClient* Client);

    bool OpenComms(const std::string& Server, const std::string& User, const std::string& Password, int Port);
    bool CloseComms();
    bool ResetZivod();             // "SITE REBOOT"
    bool KeepConnectionAlive();    // "REST 0"
    bool LoadNewFirmware(const std::string& FirmwareFile);
    bool MkDir(const std::string& Path);
    bool RmDir(const std::string& Path);
    bool DeleteFile(const std::string& Path);
    bool FileExists(const std::string& Path);
    bool DirectoryExists(const std::string& Path);
    // The same tests with their third answer: 1 there, 0 not there, -1 the
    // server did not answer (a folder change or a listing failed without a
    // refusal).
    int FilePresence(const std::string& Path);
    int DirectoryPresence(const std::string& Path);
    // FilePresence in two steps, for many names of one folder: the folder it
    // enters for Path and the name it looks for there; then the names of that
    // folder's plain files (1 listed, 0 no such folder, -1 the server did not
    // answer).
    static void SplitFilePath(const std::string& Path, std::string& Folder, std::string& Name);
    int FolderFiles(const std::string& Folder, std::set<std::string>& Names);
    // 0 a name found, 1 nothing matches, 2 folder not entered, 3 the server
    // did not answer.
    int FindFirst(const std::string& Path, int Attr, TSearchRec& SearchRec);
    // 0 next name, 1 no more.
    int FindNext(TSearchRec& SearchRec);
    // The whole transfer runs inside the call.
    bool CopyFile(const std::string& Src, const std::string& Dst);

private:
    TALWinInetFTPClient* FFTP;
};

// The transport's search is one for the whole program and outlives the
// transport; this ends it, as at the program's start.
void ResetFtpSearch();
