#include "CleanExit.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
int g_pipe[2] = {-1, -1};
bool g_pipeWatched = false;
// What handled SIGSEGV before the program's own handler: the logging library writes its buffered
// records there before the process ends, so a crash keeps the records that led to it.
struct sigaction g_prevSegv {};
bool g_prevSegvSaved = false;

// Formats "exit qt by signal[N]\n" without the C library's formatted print (not async-signal-safe).
void writeSignalLine(int sig)
{
    char buf[48];
    const char prefix[] = "exit qt by signal[";
    size_t n = 0;
    for (size_t i = 0; i + 1 < sizeof(prefix); ++i)
        buf[n++] = prefix[i];
    char digits[12];
    size_t d = 0;
    unsigned v = sig < 0 ? 0u : static_cast<unsigned>(sig);
    do {
        digits[d++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v && d < sizeof(digits));
    if (sig < 0)
        buf[n++] = '-';
    while (d)
        buf[n++] = digits[--d];
    buf[n++] = ']';
    buf[n++] = '\n';
    ssize_t r = ::write(STDOUT_FILENO, buf, n);
    (void)r;
}
} // namespace

CleanExit::CleanExit(QObject* parent) : QObject(parent) {}

void CleanExit::install()
{
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        g_pipe[0] = g_pipe[1] = -1;
    // A signal that comes before the application object waits in the pipe until the loop runs.
    if (g_pipe[0] >= 0 && !g_pipeWatched && QCoreApplication::instance()) {
        g_pipeWatched = true;
        auto* self = new CleanExit(QCoreApplication::instance());
        self->m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, self);
        connect(self->m_notifier, &QSocketNotifier::activated, self, &CleanExit::onPipeReadable);
    }
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sa.sa_handler = &CleanExit::exitQt;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGABRT, &sa, nullptr);
    sa.sa_handler = &CleanExit::onCrash;
    sa.sa_flags = 0;
    struct sigaction prev {};
    sigaction(SIGSEGV, &sa, &prev);
    // install() runs twice (before and after the application object): keep the first one's predecessor.
    if (!g_prevSegvSaved && prev.sa_handler != &CleanExit::onCrash) {
        g_prevSegv = prev;
        g_prevSegvSaved = true;
    }
}

void CleanExit::exitQt(int sig)
{
    const int savedErrno = errno;
    writeSignalLine(sig);
    if (g_pipe[1] >= 0) {
        const unsigned char b = static_cast<unsigned char>(sig);
        ssize_t r = ::write(g_pipe[1], &b, 1);
        (void)r;
    }
    errno = savedErrno;
}

void CleanExit::onCrash(int sig)
{
    // The earlier handler (the logging library's crash write) ends the process itself, by the
    // default action; should it return, the default action ends it here.
    if (g_prevSegvSaved) {
        if (g_prevSegv.sa_flags & SA_SIGINFO) {
            if (g_prevSegv.sa_sigaction)
                g_prevSegv.sa_sigaction(sig, nullptr, nullptr);
        } else if (g_prevSegv.sa_handler != SIG_DFL && g_prevSegv.sa_handler != SIG_IGN) {
            g_prevSegv.sa_handler(sig);
        }
    }
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void CleanExit::onPipeReadable()
{
    unsigned char buf[64];
    while (::read(g_pipe[0], buf, sizeof(buf)) > 0) {
    }
    QCoreApplication::exit(0);
}
