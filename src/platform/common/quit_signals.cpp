/*
 * Turns a termination signal into a normal quit: the handler writes a byte to a pipe, and a
 * notifier in the event loop reads it and calls quit. The pipe and notifier are set up before the
 * handlers, so a signal always finds a pipe to write to.
 */
#include "platform/common/quit_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace veltaro {

namespace {

int signalPipe[2] = {-1, -1};

// Only async-signal-safe work here: the byte wakes the event loop.
void onSignal(int) {
    const char byte = 0;
    (void)!write(signalPipe[1], &byte, 1);
}

} // namespace

void quitOnTerminationSignals() {
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier =
        new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char byte = 0;
        // Empties the pipe; the read end is non-blocking, so the loop ends when nothing is left.
        while (read(signalPipe[0], &byte, 1) > 0) {
        }
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

} // namespace veltaro
