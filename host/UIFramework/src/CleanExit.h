#pragma once
// Signal handling of the host program.
//
// SIGINT, SIGTERM and SIGABRT end the event loop with status 0. The handler itself only does what is
// safe in signal context: it writes the "exit qt by signal[N]" line with write(2) and the signal
// number into a self-pipe; a socket notifier on the GUI thread then asks the application to exit.
// SIGSEGV restores the default action and raises the signal again, so the process ends instead of
// faulting in a loop.

#include <QObject>

class QSocketNotifier;

class CleanExit : public QObject {
    Q_OBJECT
public:
    // Creates the self-pipe and installs the handlers; the notifier needs the application object, so
    // a call made before it exists is followed by one after (a signal in between waits in the pipe).
    static void install();

    static void exitQt(int sig);
    static void onCrash(int sig);

private slots:
    void onPipeReadable();

private:
    explicit CleanExit(QObject* parent);
    QSocketNotifier* m_notifier = nullptr;
};
