#include "UsbStandIn.h"

#include "MessagePump.h"

#include <QElapsedTimer>

#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <utime.h>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace TestSupport {

TUsbStandIn::TUsbStandIn(const std::string& Control)
{
    WriteFile(TracePath(), "");
    SetControl(Control);
    setenv("ZIVOD_STANDIN_DISK", Disk().c_str(), 1);
    setenv("ZIVOD_STANDIN_TRACE", TracePath().c_str(), 1);
    setenv("ZIVOD_STANDIN_CONTROL", ControlPath().c_str(), 1);
}

TUsbStandIn::~TUsbStandIn()
{
    // Runs before the members are destroyed, so the names are gone before the folders they point
    // to.
    unsetenv("ZIVOD_STANDIN_DISK");
    unsetenv("ZIVOD_STANDIN_TRACE");
    unsetenv("ZIVOD_STANDIN_CONTROL");
}

void TUsbStandIn::SetControl(const std::string& Text)
{
    // Written beside the control file, so the rename stays within one folder and a reader meets
    // the old text or the new, not half of one.
    const std::string Temp = ControlPath() + ".new";
    WriteFile(Temp, Text);
    std::rename(Temp.c_str(), ControlPath().c_str());
}

bool TUsbStandIn::ApplyControl(const std::string& Text, int TimeoutMs)
{
    // A trace entry is one line, so line breaks are awaited as blanks: "a\nb" is looked for as
    // "control a b".
    std::string Flat = Text;
    for (char& C : Flat)
        if (C == '\n' || C == '\r')
            C = ' ';
    // Counted before the file changes: the same text may have been applied earlier, and a later
    // count could already include the new line.
    const size_t Before = TraceWith("control " + Flat).size();
    SetControl(Text);
    return PumpUntil([&] { return TraceWith("control " + Flat).size() > Before; }, TimeoutMs);
}

std::vector<std::string> TUsbStandIn::TraceLines() const
{
    std::vector<std::string> Lines;
    std::istringstream In(ReadFile(TracePath()));
    for (std::string Line; std::getline(In, Line);)
        Lines.push_back(Line);
    return Lines;
}

std::vector<std::string> TUsbStandIn::TraceWith(const std::string& Needle) const
{
    std::vector<std::string> Found;
    for (const std::string& Line : TraceLines())
        if (Line.find(Needle) != std::string::npos)
            Found.push_back(Line);
    return Found;
}

void TUsbStandIn::ClearTrace()
{
    // The stand-in appends, so it goes on writing at the new end.
    std::ofstream(TracePath(), std::ios::trunc);
}

QProcessEnvironment TUsbStandIn::Environment(const QProcessEnvironment& Base) const
{
    QProcessEnvironment Env = Base;
    Env.insert(QStringLiteral("ZIVOD_STANDIN_DISK"), QString::fromStdString(Disk()));
    Env.insert(QStringLiteral("ZIVOD_STANDIN_TRACE"), QString::fromStdString(TracePath()));
    Env.insert(QStringLiteral("ZIVOD_STANDIN_CONTROL"), QString::fromStdString(ControlPath()));
    return Env;
}

void SetModifiedLocal(const std::string& Path, int Year, int Month, int Day, int Hour, int Minute, int Second)
{
    std::tm Local{};
    Local.tm_year = Year - 1900;
    Local.tm_mon = Month - 1;
    Local.tm_mday = Day;
    Local.tm_hour = Hour;
    Local.tm_min = Minute;
    Local.tm_sec = Second;
    // -1 leaves it to mktime whether daylight saving time holds on that date.
    Local.tm_isdst = -1;
    const std::time_t When = std::mktime(&Local);
    const utimbuf Times{When, When};
    if (utime(Path.c_str(), &Times) != 0)
        throw std::runtime_error("cannot set the time of " + Path);
}

std::vector<uint8_t> FromHex(const std::string& Hex)
{
    std::vector<uint8_t> Bytes;
    std::string Digits;
    for (char C : Hex)
        if (C != ' ')
            Digits.push_back(C);
    for (size_t K = 0; K + 1 < Digits.size(); K += 2)
        Bytes.push_back(static_cast<uint8_t>(std::stoi(Digits.substr(K, 2), nullptr, 16)));
    return Bytes;
}

std::string ToHex(const uint8_t* Data, size_t Length)
{
    static const char Digits[] = "0123456789ABCDEF";
    std::string S;
    for (size_t K = 0; K < Length; ++K) {
        // High half first: 0x5C gives Digits[5] and Digits[12], "5C".
        S.push_back(Digits[Data[K] >> 4]);
        S.push_back(Digits[Data[K] & 15]);
    }
    return S;
}

bool PumpUntil(const std::function<bool()>& Done, int TimeoutMs)
{
    QElapsedTimer Clock;
    Clock.start();
    // Done is asked before the clock, so a condition met during the last pump still counts.
    while (!Done()) {
        if (Clock.elapsed() > TimeoutMs)
            return false;
        Pump::HandleMessagesWaiting(10);
    }
    return true;
}

}  // namespace TestSupport
