// A process to reconfigure from outside. Built like the real clients: it binds the library by file
// name at run time. Prints "pid <n>", then answers every line of its standard input with one line.
//   reconfig_target <folder> [prev=plain|prev=info] [nolib]
//     prev=...  installs a SIGUSR2 handler of its own (plain or SA_SIGINFO) before loading the library
//     nolib     ignores SIGUSR2 and never loads the library
// Commands:
//   w <tag>    one record at each level 1-5 of its module (which follows module 0), text "<tag> level <n> #<n>"
//   f <n>      n level-1 records
//   s          report only
//   c          close the library
//   stress     four threads write records and a fifth changes options, until "stop"
//   q          exit 0
// Answer: "ok <signals seen by its own handler> <1 when the library is mapped, else 0>".
#include "PraxLogClient.h"

#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

volatile sig_atomic_t g_ownSignals = 0;
tLogTraceInterface* g_rec = nullptr;
int32_t g_mod = 0;
void* g_lib = nullptr;

void PlainHandler(int sig)
{
    if (sig == SIGUSR2)
        g_ownSignals = g_ownSignals + 1;
}

void InfoHandler(int sig, siginfo_t* info, void*)
{
    if (sig == SIGUSR2 && info && info->si_signo == SIGUSR2)
        g_ownSignals = g_ownSignals + 1;
}

bool LibraryMapped()
{
    FILE* maps = fopen("/proc/self/maps", "r");
    if (!maps)
        return false;
    char line[1024];
    bool found = false;
    while (!found && fgets(line, sizeof(line), maps))
        found = strstr(line, KESL_LIB_PRAXLOGUTL) != nullptr;
    fclose(maps);
    return found;
}

void Out(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Out(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    praxlog::OutputV(g_rec, format, args);
    va_end(args);
}

void Write(int level, const char* text, int n)
{
    if (praxlog::Check(g_rec, g_mod, level, __FILE__, __LINE__))
        Out("%s level %d #%d", text, level, n);
}

void Option(int32_t code, intptr_t value)
{
    if (g_rec && g_rec->handle)
        g_rec->LT_SetLogOption(g_rec->handle, code, reinterpret_cast<void*>(value), nullptr);
}

void Stress(std::atomic<bool>& stop)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&stop, t] {
            for (int i = 0; !stop.load(); ++i)
                Write(1 + i % 5, t % 2 ? "stress <&> writer" : "stress writer", i);
        });
    }
    threads.emplace_back([&stop] {
        for (int i = 0; !stop.load(); ++i) {
            Option(LT_OPT_MAX_OPER_PER_FILE, i % 2 ? 100 : 300);
            Option(LT_OPT_MAX_SEQUENCE, i % 3 ? 5 : 3);   // lowering it closes the current file
            Option(LT_OPT_SHOW_TID, i % 2);
            Option(LT_OPT_DT_FORMAT, i % 5);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    // The signals land on the threads above, in the middle of their records and option changes.
    sigset_t usr2, old;
    sigemptyset(&usr2);
    sigaddset(&usr2, SIGUSR2);
    pthread_sigmask(SIG_BLOCK, &usr2, &old);
    char buf[256];
    while (fgets(buf, sizeof(buf), stdin) && strncmp(buf, "stop", 4) != 0) {
    }
    stop = true;
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    for (auto& t : threads)
        t.join();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const char* folder = argv[1];
    bool loadLibrary = true;
    for (int i = 2; i < argc; ++i) {
        struct sigaction sa;
        memset(&sa, 0, sizeof(sa));
        sigemptyset(&sa.sa_mask);
        // Restarted reads: the handler stays in force after the library is gone.
        sa.sa_flags = SA_RESTART;
        if (strcmp(argv[i], "prev=plain") == 0) {
            sa.sa_handler = PlainHandler;
            sigaction(SIGUSR2, &sa, nullptr);
        } else if (strcmp(argv[i], "prev=info") == 0) {
            sa.sa_sigaction = InfoHandler;
            sa.sa_flags |= SA_SIGINFO;
            sigaction(SIGUSR2, &sa, nullptr);
        } else if (strcmp(argv[i], "nolib") == 0) {
            signal(SIGUSR2, SIG_IGN);
            loadLibrary = false;
        }
    }
    setvbuf(stdout, nullptr, _IOLBF, 0);
    if (loadLibrary) {
        g_lib = praxlog::BindModule("ReconfTarget", &g_rec, &g_mod);
        if (!g_lib || !g_rec || !g_rec->handle)
            return 3;
        g_rec->LT_SetLogOption(g_rec->handle, LT_OPT_LOG_FOLDER, const_cast<char*>(folder), nullptr);
        Option(LT_OPT_FLUSH_EACH_TIME, 1);
    }
    printf("pid %d\n", static_cast<int>(getpid()));

    char buf[256];
    while (fgets(buf, sizeof(buf), stdin)) {
        if (strncmp(buf, "q", 1) == 0)
            break;
        buf[strcspn(buf, "\n")] = '\0';
        if (buf[0] == 'w') {
            const char* tag = buf[1] == ' ' ? buf + 2 : "line";
            for (int level = 1; level <= 5; ++level)
                Write(level, tag, level);
        } else if (buf[0] == 'f') {
            int n = atoi(buf + 1);
            for (int i = 0; i < n; ++i)
                Write(LT_LEVEL_FATAL, "bulk", i);
        } else if (buf[0] == 'c') {
            if (g_lib)
                dlclose(g_lib);
            g_lib = nullptr;
            g_rec = nullptr;
        } else if (strncmp(buf, "stress", 6) == 0) {
            std::atomic<bool> stop{false};
            Stress(stop);
        }
        printf("ok %d %d\n", static_cast<int>(g_ownSignals), LibraryMapped() ? 1 : 0);
    }
    return 0;
}
