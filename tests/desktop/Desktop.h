#pragma once
// A desktop of the test's own: an X server (Xvfb) on a free display with a
// decorating window manager (openbox), started by the test and stopped with
// the object. The test reads from the X server what a user would see: the
// managed windows in their stacking order, each with its place, its frame,
// its states and hints, and a screenshot of the screen.

#include <QImage>
#include <QMargins>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Desktop {

struct TXWindow {
    unsigned long Id = 0;
    std::string Name;
    QRect Client;    // the window's own area, in screen coordinates
    QMargins Frame;  // the window manager's frame around it
    bool Viewable = false;
    std::vector<std::string> States;          // _NET_WM_STATE
    std::vector<std::string> AllowedActions;  // _NET_WM_ALLOWED_ACTIONS, set by the window manager
    std::vector<unsigned long> MotifHints;    // _MOTIF_WM_HINTS: flags, functions, decorations, ...
    unsigned long TransientFor = 0;

    QRect Outer() const { return Client.marginsAdded(Frame); }
    bool HasState(const std::string& State) const;
};

class TDesktop {
public:
    TDesktop(int Width, int Height);
    ~TDesktop();
    TDesktop(const TDesktop&) = delete;
    TDesktop& operator=(const TDesktop&) = delete;

    // Empty when the server and the window manager are up.
    const std::string& Error() const { return Failure; }
    QSize ScreenSize() const { return Size; }

    // What a program needs to show its windows here (the Qt platform and
    // the display).
    std::vector<std::pair<std::string, std::string>> Environment() const;

    // The window manager's windows, bottom of the stacking order first.
    std::vector<TXWindow> Windows() const;
    // The one named Name (its title), if it is managed.
    std::optional<TXWindow> Find(const std::string& Name) const;
    // Index in the stacking order (-1: not managed).
    static int StackIndex(const std::vector<TXWindow>& Stack, const std::string& Name);

    QImage Screenshot() const;

    // Polls Condition until it holds or TimeoutMs have passed; whether it held.
    static bool WaitFor(const std::function<bool()>& Condition, int TimeoutMs = 30000);

private:
    std::string Tool(const QString& Program, const QStringList& Arguments, QByteArray* Bytes = nullptr) const;

    QSize Size;
    QTemporaryDir Home;
    QProcess Server;
    QProcess WindowManager;
    std::string DisplayName;
    std::string Failure;
};

// An XWD image (what xwd writes) as a picture; a null picture when the
// bytes are not one.
QImage FromXwd(const QByteArray& Bytes);

}  // namespace Desktop
