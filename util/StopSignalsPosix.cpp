/*
 * Carries a signal from its handler to the event loop. The handler stores the number in Arrived
 * and writes a byte to Pipe; a notifier on the read end then calls OnStop outside the handler.
 * Arrived is never reset, so Requested stays true from the first signal on.
 */
#include "StopSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace StopSignals {

namespace {

std::atomic<int> Arrived{0};
int Pipe[2] = {-1, -1};

// Only what a signal handler may do: a flag and a byte into the pipe.
void OnSignal(int Signal)
{
    Arrived.store(Signal);
    const unsigned char Byte = static_cast<unsigned char>(Signal);
    [[maybe_unused]] const ssize_t Written = ::write(Pipe[1], &Byte, 1);
}

std::string NameOf(int Signal)
{
    switch (Signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "signal " + std::to_string(Signal);
    }
}

}  // namespace

void Install(std::function<void(const std::string& Signal)> OnStop)
{
    // A second call does nothing, and the first OnStop stays in force. Non-blocking ends keep the
    // handler from hanging on a full pipe and let the read loop below stop at an empty one.
    if (Pipe[0] >= 0 || ::pipe2(Pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* Notifier = new QSocketNotifier(Pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(Notifier, &QSocketNotifier::activated, Notifier, [Notifier, OnStop] {
        unsigned char Byte = 0;
        while (::read(Pipe[0], &Byte, 1) == 1) {
        }
        // Once: the handler ends the program.
        Notifier->setEnabled(false);
        OnStop(NameOf(Arrived.load()));
    });
    // Installed last, when the pipe the handler writes to exists.
    struct sigaction Action {};
    Action.sa_handler = OnSignal;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESTART;
    for (int Signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(Signal, &Action, nullptr);
}

bool Requested() { return Arrived.load() != 0; }

}  // namespace StopSignals
