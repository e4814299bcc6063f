#pragma once
// A test hook that answers the installer's screens and questions: a queue of
// actions, each carried out as soon as its target is on screen, so a test
// never depends on timing. The program reads the queue from the environment
// variable QUILLON_AUTOPILOT (actions separated by ";"); tests in the same
// process give it directly.
//
// Actions: start, yes, no, continue, proceed, close-button, close,
// abort-yes, abort-no, ok (answers a message box on screen and writes its
// text to the error output), key-F1, key-F2, hide-log (the log window's
// Close button, once the window is shown), method=N (connection method item),
// choose=N (script choice item), set:NAME=VALUE (text of an entry field),
// id=N (address or host-name option), wait-log=TEXT (waits until a line of
// the transfer log contains TEXT, so a later action comes after that point
// of the run), wait-file=PATH (waits until the file PATH exists, so a test
// outside the program decides when the run goes on).
//
// An action that is none of these ends the program at once, when the queue
// is given: "Quillon test hook: unknown action" and the action on the error
// output, exit code UnknownActionExitCode. A typo thus fails as itself, not
// as a time-out of the step that waited for it.
//
// QUILLON_ONLINE, read with the queue, makes the online test answer "yes" or
// "no" whatever the machine's network interfaces say; any other value, or
// none, keeps the real test.

#include <QObject>

#include <deque>
#include <string>

class QTimer;
class TMainForm;

// Apart from the program's own 0 (closed) and 1 (aborted).
constexpr int UnknownActionExitCode = 3;

class TTestAutopilot : public QObject {
    Q_OBJECT

public:
    TTestAutopilot(TMainForm* Form, const std::string& Actions);
    // Also applies QUILLON_ONLINE.
    static TTestAutopilot* FromEnvironment(TMainForm* Form);

    void Add(const std::string& Action);
    bool Idle() const { return Queue.empty(); }

private:
    void Tick();
    // True when the action was carried out and leaves the queue.
    bool TryApply(const std::string& Action);
    // Ends the program when Action is none of the hook's.
    static void CheckKnown(const std::string& Action);

    TMainForm* Form;
    QTimer* Timer;
    std::deque<std::string> Queue;
};
