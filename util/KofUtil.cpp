#include "KofUtil.h"

#include "AnsiText.h"
#include "HostPaths.h"
#include "MessagePump.h"
#include "PcFiles.h"
#include "TextRoutines.h"

#include <QElapsedTimer>
#include <QThread>

#include <filesystem>
#include <system_error>

namespace KofUtil {

namespace {

qint64 ToNanoseconds(double Seconds)
{
    if (!(Seconds > 0))
        return 0;
    if (Seconds > 9.0e9)
        return INT64_MAX;
    return static_cast<qint64>(Seconds * 1e9);
}

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// The longest single step of a wait (a timer's interval is an int of
// milliseconds).
constexpr qint64 MaxStepMs = 1000000000;
constexpr int FileLookMs = 50;

}  // namespace

void Delay(bool Pump, double Seconds)
{
    QElapsedTimer Clock;
    Clock.start();
    const qint64 Limit = ToNanoseconds(Seconds);
    // At least one pass; the wait ends once more than Seconds have passed.
    if (Pump)
        Pump::HandleMessages();
    for (qint64 Elapsed = Clock.nsecsElapsed(); Elapsed <= Limit; Elapsed = Clock.nsecsElapsed()) {
        // The rest of the wait in one step, blocking in the event loop (or
        // sleeping, without Pump) until its end.
        const qint64 LeftMs = (Limit - Elapsed) / 1000000 + 1;
        const int Step = static_cast<int>(LeftMs < MaxStepMs ? LeftMs : MaxStepMs);
        if (Pump)
            Pump::WaitUntil([] { return false; }, Step);
        else
            QThread::msleep(static_cast<unsigned long>(Step));
    }
}

bool WaitForFile(const std::string& Name, double Seconds)
{
    QElapsedTimer Clock;
    Clock.start();
    const qint64 Limit = ToNanoseconds(Seconds);
    for (;;) {
        Pump::HandleMessages();
        if (Clock.nsecsElapsed() > Limit)
            return false;
        if (const auto Path = HostPaths::ToHost(Name); Path && PcFiles::FileExists(*Path))
            return true;
        // A file's arrival sends no window message: it is looked for again
        // after each message, and at least every FileLookMs.
        Pump::HandleMessagesWaiting(FileLookMs);
    }
}

void ApplyShellResult(int Result, std::string& Msg)
{
    if (Result > 32) {
        Msg = "OK";
        return;
    }
    switch (Result) {
    case 0: Msg = "The operating system is out of memory or resources."; break;
    case 2: Msg = "The specified file was not found."; break;
    case 3: Msg = "The specified path was not found."; break;
    case 5: Msg = "The operating system denied access to the specified file."; break;
    case 8: Msg = "There was not enough memory to complete the operation."; break;
    case 11: Msg = "The .exe file is invalid (non-Microsoft Win32\xAE .exe or error in .exe image)."; break;
    case 26: Msg = "A sharing violation occurred."; break;
    case 27: Msg = "The file name association is incomplete or invalid."; break;
    case 28: Msg = "The DDE transaction could not be completed because the request timed out."; break;
    case 29: Msg = "The DDE transaction failed."; break;
    case 30:
        Msg = "The Dynamic Data Exchange (DDE) transaction could not be completed because other DDE "
              "transactions were being processed.";
        break;
    case 31:
        Msg = "There is no application associated with the given file name extension. This error will "
              "also be returned if you attempt to print a file that is not printable.";
        break;
    case 32: Msg = "The specified dynamic-link library (DLL) was not found."; break;
    default: break;
    }
}

bool IsNumeric(const std::string& S, int MaxLen)
{
    if (S.empty() || static_cast<int>(S.size()) > MaxLen)
        return false;
    for (char C : S)
        if (!IsDigit(C) && C != '+' && C != '-')
            return false;
    return true;
}

std::string KeepDigits(const std::string& S)
{
    std::string R;
    bool PointSeen = false;
    for (char C : S) {
        if (IsDigit(C))
            R.push_back(C);
        else if (C == '.' && !PointSeen) {
            PointSeen = true;
            R.push_back(C);
        }
    }
    return R;
}

bool IsDecimal(const std::string& S)
{
    const std::string T = Text::Trim(S);
    return T == KeepDigits(T);
}

double ParseDecimal(const std::string& S)
{
    const bool Negative = S.find('-') != std::string::npos;
    const std::string T = KeepDigits(S);
    int P = Text::Pos(".", T);
    if (P == 0)
        P = static_cast<int>(T.size()) + 1;
    const std::string F = Text::Copy(T, P + 1, 9);
    double Fraction = 0;
    if (!F.empty()) {
        double Scale = 1;
        long long Whole = 0;
        for (char C : F) {
            Whole = Whole * 10 + (C - '0');
            Scale *= 10;
        }
        Fraction = static_cast<double>(Whole) / Scale;
    }
    double Value = Fraction;
    if (P > 1) {
        // Digits beyond the 32-bit range: callers treat such texts as no
        // number (they check the range themselves); keep the value finite.
        double Whole = 0;
        for (char C : Text::Copy(T, 1, P - 1))
            Whole = Whole * 10 + (C - '0');
        Value = Whole + Fraction;
    }
    return Negative ? -Value : Value;
}

uint32_t ParseRGB(const std::string& S)
{
    // One field of one to three characters before its separator.
    auto Field = [](std::string& Rest, char Separator, uint32_t& Value) {
        const size_t C = Rest.find(Separator);
        if (C == std::string::npos || C < 1 || C > 3)
            return false;
        const std::string F = Rest.substr(0, C);
        if (!IsNumeric(F, 3))
            return false;
        const auto Number = Text::ToInt32(F);
        if (!Number)
            return false;
        Value = static_cast<uint32_t>(*Number) & 0xFFu;
        Rest.erase(0, C + 1);
        return true;
    };
    std::string Rest = S;
    uint32_t R = 0, G = 0, B = 0;
    if (!Field(Rest, ',', R) || !Field(Rest, ',', G) || !Field(Rest, ')', B))
        return 0;
    return R + G * 256u + B * 65536u;
}

int LastPos(const std::string& Sub, const std::string& S)
{
    if (Sub.empty())
        return 0;
    int Sum = 0;
    std::string Rest = S;
    for (;;) {
        const int A = Text::Pos(Sub, Rest);
        if (A == 0)
            return Sum;
        Sum += A;
        Rest.erase(0, static_cast<size_t>(A) - 1 + Sub.size());
    }
}

}  // namespace KofUtil
