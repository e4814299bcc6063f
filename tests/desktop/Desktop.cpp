/*
 * Runs a private X server with a window manager and reads the desktop back by starting X
 * command-line tools and parsing what they print. The constructor must learn the display from the
 * server before it can start the window manager; it keeps a failure as text, so a caller checks
 * Error() before anything else. Later queries go through Tool, which adds the display: Windows()
 * builds its records from xprop and xwininfo, and Screenshot() hands the bytes of xwd to FromXwd.
 * Nothing is cached, so two calls can see different states.
 */
#include "Desktop.h"

#include <QProcessEnvironment>
#include <QRegularExpression>

#include <chrono>
#include <thread>

#include <signal.h>
#include <sys/prctl.h>

namespace Desktop {

namespace {

// One xprop call per window asks for all of these. PropertyValue looks each up by name, so the
// order is free, but an atom dropped here leaves its TXWindow field at the default.
const QStringList WindowAtoms = {QStringLiteral("WM_NAME"),
                                 QStringLiteral("_NET_FRAME_EXTENTS"),
                                 QStringLiteral("_NET_WM_STATE"),
                                 QStringLiteral("_NET_WM_ALLOWED_ACTIONS"),
                                 QStringLiteral("_MOTIF_WM_HINTS"),
                                 QStringLiteral("WM_TRANSIENT_FOR")};

// The value part of xprop's line for Atom ("ATOM(TYPE) = value" or
// "ATOM(TYPE): window id # value"); nothing when the property is missing.
std::optional<QString> PropertyValue(const QString& Output, const QString& Atom)
{
    // "WM_TRANSIENT_FOR(WINDOW): window id # 0x400007" gives "0x400007". A missing property is
    // printed without a type in parentheses and so does not match. MultilineOption lets ^ and $
    // work on each line of the output.
    const QRegularExpression Line(QStringLiteral("^") + QRegularExpression::escape(Atom) +
                                      QStringLiteral("\\([^)]*\\)(?: = |: window id # )(.*)$"),
                                  QRegularExpression::MultilineOption);
    const auto Match = Line.match(Output);
    if (!Match.hasMatch())
        return std::nullopt;
    return Match.captured(1).trimmed();
}

std::vector<unsigned long> Numbers(const QString& Value)
{
    std::vector<unsigned long> Out;
    for (const QString& Part : Value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool Ok = false;
        // Base 0 takes decimal and 0x numbers alike: "0x400007, 12" gives 4194311 and 12. Parts
        // that are no number are dropped, which moves later ones forward, so callers check the
        // count where position matters.
        const unsigned long N = Part.trimmed().toULong(&Ok, 0);
        if (Ok)
            Out.push_back(N);
    }
    return Out;
}

std::vector<std::string> Names(const QString& Value)
{
    std::vector<std::string> Out;
    for (const QString& Part : Value.split(QLatin1Char(','), Qt::SkipEmptyParts))
        Out.push_back(Part.trimmed().toStdString());
    return Out;
}

int InfoField(const QString& Info, const char* Field)
{
    const QRegularExpression Line(QString::fromLatin1(Field) + QStringLiteral(":\\s+(-?\\d+)"));
    // A field that is not found gives an empty capture and so 0, the same as a real zero. The sign
    // is accepted because a window may lie partly left of or above the screen.
    return Line.match(Info).captured(1).toInt();
}

// Built byte by byte, so neither the host's byte order nor the alignment of P matters: 00 00 00 64
// (hex) gives 100.
quint32 BigEndian32(const uchar* P) { return quint32(P[0]) << 24 | quint32(P[1]) << 16 | quint32(P[2]) << 8 | P[3]; }

int LowestBit(quint32 Mask)
{
    int Bit = 0;
    // 0xFF00 gives 8. The test for a zero mask ends the loop, which would otherwise never find a
    // set bit.
    while (Mask && !(Mask & 1u)) {
        Mask >>= 1;
        ++Bit;
    }
    return Bit;
}

}  // namespace

bool TXWindow::HasState(const std::string& State) const
{
    for (const std::string& S : States)
        if (S == State)
            return true;
    return false;
}

// A failed step returns early with Failure set and does not throw, so the destructor still runs
// and stops whatever was started.
TDesktop::TDesktop(int Width, int Height) : Size(Width, Height)
{
    // A test that is killed takes its server and window manager with it.
    for (QProcess* P : {&Server, &WindowManager})
        P->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // -displayfd: the server takes a free display and names it on stdout.
    Server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                          QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(Width).arg(Height),
                                          QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                          QStringLiteral("-noreset")});
    if (!Server.waitForStarted(10000)) {
        Failure = "Xvfb did not start: " + Server.errorString().toStdString();
        return;
    }
    QByteArray Number;
    // The number may arrive in pieces, and "1" read from "12\n" would name the wrong display, so
    // reading goes on to the line end. The limit of 20 seconds applies to each wait, not to the
    // whole loop.
    while (!Number.contains('\n') && Server.waitForReadyRead(20000))
        Number += Server.readAllStandardOutput();
    if (!Number.contains('\n')) {
        Failure = "Xvfb named no display: " + Server.readAllStandardError().toStdString();
        return;
    }
    DisplayName = ":" + Number.trimmed().toStdString();

    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QStringLiteral("DISPLAY"), QString::fromStdString(DisplayName));
    // Home is a temporary folder, which keeps the user's own openbox settings and cache out of the
    // test.
    Env.insert(QStringLiteral("HOME"), Home.path());
    Env.insert(QStringLiteral("XDG_CONFIG_HOME"), Home.path() + QStringLiteral("/config"));
    Env.insert(QStringLiteral("XDG_CACHE_HOME"), Home.path() + QStringLiteral("/cache"));
    WindowManager.setProcessEnvironment(Env);
    // Merged so that readAll in the last failure text also holds what openbox wrote to stderr.
    WindowManager.setProcessChannelMode(QProcess::MergedChannels);
    WindowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!WindowManager.waitForStarted(10000)) {
        Failure = "openbox did not start: " + WindowManager.errorString().toStdString();
        return;
    }
    // The window manager is up once it has claimed the screen.
    const bool Up = WaitFor([this] {
        // A started process is not yet a working window manager. xprop prints "window id #" only
        // once the property is set on the root window.
        return Tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                   .find("window id #") != std::string::npos;
    });
    if (!Up)
        Failure = "openbox did not manage the screen: " + WindowManager.readAll().toStdString();
}

TDesktop::~TDesktop()
{
    // The window manager goes first, while the server it is connected to is still running.
    for (QProcess* P : {&WindowManager, &Server}) {
        if (P->state() == QProcess::NotRunning)
            continue;
        P->terminate();
        if (!P->waitForFinished(5000)) {
            P->kill();
            // Waits again after the kill, so that the QProcess is not destroyed with its process
            // still running.
            P->waitForFinished(5000);
        }
    }
}

std::vector<std::pair<std::string, std::string>> TDesktop::Environment() const
{
    // The platform is named too, because DISPLAY means something only to Qt's xcb platform.
    return {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", DisplayName}};
}

std::string TDesktop::Tool(const QString& Program, const QStringList& Arguments, QByteArray* Bytes) const
{
    QProcess P;
    P.start(Program, QStringList{QStringLiteral("-display"), QString::fromStdString(DisplayName)} + Arguments);
    // Also false when the program could not be started. Callers see an empty string for that, for
    // a timeout and for a non-zero exit code alike.
    if (!P.waitForFinished(10000)) {
        P.kill();
        P.waitForFinished(5000);
        return std::string();
    }
    const QByteArray Out = P.readAllStandardOutput();
    // Filled before the exit code is looked at, and left untouched after a timeout. Screenshot
    // starts with an empty array, so a timeout there ends as a null picture.
    if (Bytes)
        *Bytes = Out;
    return P.exitCode() == 0 ? Out.toStdString() : std::string();
}

std::vector<TXWindow> TDesktop::Windows() const
{
    std::vector<TXWindow> Stack;
    const QString Root = QString::fromStdString(
        Tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")}));
    const auto List = PropertyValue(Root, QStringLiteral("_NET_CLIENT_LIST_STACKING"));
    // Without the list there is nothing to report yet; an empty stack lets a polling caller simply
    // try again.
    if (!List)
        return Stack;
    for (unsigned long Id : Numbers(*List)) {
        const QString IdText = QStringLiteral("0x%1").arg(Id, 0, 16);
        const QString Props = QString::fromStdString(
            Tool(QStringLiteral("xprop"), QStringList{QStringLiteral("-id"), IdText} + WindowAtoms));
        const QString Info =
            QString::fromStdString(Tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), IdText}));
        // A window that went away between the two questions.
        if (Props.isEmpty() || Info.isEmpty())
            continue;
        TXWindow W;
        W.Id = Id;
        if (const auto Name = PropertyValue(Props, QStringLiteral("WM_NAME")))
            W.Name = Name->mid(1, Name->size() - 2).toStdString();  // without its quotes
        if (const auto Extents = PropertyValue(Props, QStringLiteral("_NET_FRAME_EXTENTS"))) {
            const auto E = Numbers(*Extents);
            // The property has right before top, while QMargins takes left, top, right, bottom: 1,
            // 2, 20, 4 becomes QMargins(1, 20, 2, 4). With any other count the margins stay zero.
            if (E.size() == 4)  // left, right, top, bottom
                W.Frame = QMargins(int(E[0]), int(E[2]), int(E[1]), int(E[3]));
        }
        if (const auto States = PropertyValue(Props, QStringLiteral("_NET_WM_STATE")))
            W.States = Names(*States);
        if (const auto Actions = PropertyValue(Props, QStringLiteral("_NET_WM_ALLOWED_ACTIONS")))
            W.AllowedActions = Names(*Actions);
        if (const auto Hints = PropertyValue(Props, QStringLiteral("_MOTIF_WM_HINTS")))
            W.MotifHints = Numbers(*Hints);
        if (const auto Owner = PropertyValue(Props, QStringLiteral("WM_TRANSIENT_FOR"))) {
            const auto N = Numbers(*Owner);
            W.TransientFor = N.empty() ? 0 : N.front();
        }
        // These are the place and size without the frame, which is why Outer() adds Frame to them.
        W.Client = QRect(InfoField(Info, "Absolute upper-left X"), InfoField(Info, "Absolute upper-left Y"),
                         InfoField(Info, "Width"), InfoField(Info, "Height"));
        W.Viewable = Info.contains(QStringLiteral("IsViewable"));
        Stack.push_back(W);
    }
    return Stack;
}

std::optional<TXWindow> TDesktop::Find(const std::string& Name) const
{
    // The list runs from the bottom up, so of two windows with the same title the lower one is
    // returned, as StackIndex does.
    for (const TXWindow& W : Windows())
        if (W.Name == Name)
            return W;
    return std::nullopt;
}

// Takes the caller's list so that two positions can be compared within one snapshot; fresh lists
// might differ between the calls.
int TDesktop::StackIndex(const std::vector<TXWindow>& Stack, const std::string& Name)
{
    for (size_t I = 0; I < Stack.size(); ++I)
        if (Stack[I].Name == Name)
            return static_cast<int>(I);
    return -1;
}

QImage TDesktop::Screenshot() const
{
    QByteArray Bytes;
    Tool(QStringLiteral("xwd"), {QStringLiteral("-root"), QStringLiteral("-silent")}, &Bytes);
    return FromXwd(Bytes);
}

bool TDesktop::WaitFor(const std::function<bool()>& Condition, int TimeoutMs)
{
    const auto End = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
    // The condition is tested before the clock, so one that already holds returns without a sleep,
    // and there is a last test after the final sleep. A slow condition can overrun the limit. No
    // Qt events are processed meanwhile.
    while (!Condition()) {
        if (std::chrono::steady_clock::now() > End)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

QImage FromXwd(const QByteArray& Bytes)
{
    // A header of 25 big-endian numbers (the window's name follows it), then
    // the colour map of 12-byte entries, then the pixels.
    const auto* P = reinterpret_cast<const uchar*>(Bytes.constData());
    // 25 numbers of 4 bytes are 100 bytes; the fields must not be read from anything shorter,
    // empty output included.
    if (Bytes.size() < 100)
        return QImage();
    auto Field = [P](int I) { return BigEndian32(P + 4 * I); };
    const quint32 HeaderSize = Field(0), Format = Field(2), Width = Field(4), Height = Field(5);
    const quint32 ByteOrder = Field(7), BitsPerPixel = Field(11), BytesPerLine = Field(12);
    const quint32 Masks[3] = {Field(14), Field(15), Field(16)};
    const quint32 Colours = Field(19);
    // 32 bits give 4 and 24 give 3; 16 bits give 2, which the check below turns away.
    const quint32 BytesPerPixel = BitsPerPixel / 8;
    // HeaderSize already includes the window's name. A header of 110 bytes and 256 colours put the
    // first pixel at 110 + 3072 = 3182. The sum is done in 64 bits so that large header values
    // cannot wrap round and pass the size check.
    const qint64 Pixels = qint64(HeaderSize) + qint64(Colours) * 12;
    // ZPixmap of whole bytes per pixel, as a true-colour screen gives.
    if (Format != 2 || (BytesPerPixel != 3 && BytesPerPixel != 4) || Width == 0 || Height == 0 ||
        Pixels + qint64(BytesPerLine) * Height > Bytes.size() || BytesPerLine < Width * BytesPerPixel)
        return QImage();
    QImage Image(int(Width), int(Height), QImage::Format_RGB32);
    for (quint32 Y = 0; Y < Height; ++Y) {
        // Steps by BytesPerLine, not by Width * BytesPerPixel, because rows may be padded at their
        // end.
        const uchar* Row = P + Pixels + qint64(BytesPerLine) * Y;
        auto* Out = reinterpret_cast<QRgb*>(Image.scanLine(int(Y)));
        for (quint32 X = 0; X < Width; ++X) {
            quint32 V = 0;
            for (quint32 B = 0; B < BytesPerPixel; ++B) {
                const quint32 Byte = Row[X * BytesPerPixel + B];
                // Byte order 0 means lowest byte first: 10 20 30 (hex) becomes 0x302010, and with
                // the other order 0x102030.
                V |= ByteOrder == 0 ? Byte << (8 * B) : Byte << (8 * (BytesPerPixel - 1 - B));
            }
            int Channel[3];
            // The masks, in the order red, green, blue, say where each channel lies: 0x123456 with
            // mask 0xFF0000 is shifted down by 16 and gives 0x12.
            for (int C = 0; C < 3; ++C)
                Channel[C] = int((V & Masks[C]) >> LowestBit(Masks[C])) & 0xFF;
            Out[X] = qRgb(Channel[0], Channel[1], Channel[2]);
        }
    }
    return Image;
}

}  // namespace Desktop
