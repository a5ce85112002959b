// Start-up of the main window: time from process start to the first frame of main.qml, and peak
// RSS, for the compiled program (kesl_qml_launch: compiled units in resources) against the same QML
// loaded from disk by Debian's qmlscene, without its disk cache (cold) and with it (warm), measured
// in the same run, runs interleaved. Prints medians and the ratios against the compiled program.
// A runner without a first frame in any run fails the benchmark: a peer that cannot run is no figure.
#include "BenchPairs.h"
#include "BenchPaths.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

struct Sample
{
    double ms = -1;   // spawn to the FIRST_FRAME line
    long rssKiB = -1; // peak resident set of the process
};

struct Runner
{
    std::string name;
    std::vector<std::string> argv;
    std::vector<std::string> extraEnv;
    std::vector<Sample> samples;
};

Sample runOnce(const Runner &r, const std::vector<std::string> &baseEnv)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 2);
    posix_spawn_file_actions_addclose(&fa, fds[0]);

    std::vector<std::string> env = baseEnv;
    env.insert(env.end(), r.extraEnv.begin(), r.extraEnv.end());
    std::vector<char *> envp, argv;
    for (auto &e : env)
        envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);
    for (auto &a : r.argv)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);

    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    Sample s;
    if (rc != 0) {
        close(fds[0]);
        fprintf(stderr, "%s: cannot start %s: %s\n", r.name.c_str(), argv[0], strerror(rc));
        return s;
    }
    std::string buf;
    char chunk[4096];
    bool seen = false;
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        const int left = 30000 - int(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now() - t0).count());
        if (left <= 0 || poll(&p, 1, left) <= 0)
            break;
        const ssize_t n = read(fds[0], chunk, sizeof chunk);
        if (n <= 0)
            break;
        buf.append(chunk, size_t(n));
        if (!seen && buf.find("FIRST_FRAME") != std::string::npos) {
            seen = true;
            s.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            break;
        }
    }
    close(fds[0]);
    // Every runner is stopped the same way once it has drawn (qmlscene does not quit on Qt.quit()
    // when its root is a window): its peak RSS is then the peak up to the first frame.
    kill(pid, SIGKILL);
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    if (seen)
        s.rssKiB = ru.ru_maxrss;
    else
        fprintf(stderr, "%s: no first frame; output:\n%s\n", r.name.c_str(), buf.c_str());
    return s;
}

template <typename T> T median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? T(-1) : v[v.size() / 2];
}

} // namespace

int main()
{
    const int runs = benchpairs::Rounds();
    std::vector<std::string> baseEnv;
    for (char **e = environ; *e; ++e)
        baseEnv.emplace_back(*e);
    const bool haveDisplay = getenv("DISPLAY") || getenv("WAYLAND_DISPLAY");
    if (!haveDisplay) {
        baseEnv.emplace_back("QT_QPA_PLATFORM=offscreen");
        baseEnv.emplace_back("QT_QUICK_BACKEND=software");
    }
    char cacheDir[] = "/tmp/kesl-bench-cacheXXXXXX";
    if (!mkdtemp(cacheDir))
        return 1;
    const std::string cacheEnv = std::string("XDG_CACHE_HOME=") + cacheDir;

    std::vector<Runner> runners = {
        {"compiled (kesl_qml_launch)", {KESL_LAUNCHER}, {cacheEnv}, {}},
        {"qmlscene, no disk cache",
         {KESL_QMLSCENE, "-I", KESL_IMPORT_DIR, "-I", KESL_DISK_IMPORT_DIR, KESL_PROBE},
         {cacheEnv, "QML_DISABLE_DISK_CACHE=1"},
         {}},
        {"qmlscene, warm disk cache",
         {KESL_QMLSCENE, "-I", KESL_IMPORT_DIR, "-I", KESL_DISK_IMPORT_DIR, KESL_PROBE},
         {cacheEnv},
         {}},
    };
    // Every run of every runner must draw its first frame; runOnce has printed the output of one that did not.
    const auto measure = [&](const Runner &r) {
        const Sample s = runOnce(r, baseEnv);
        if (s.ms < 0) {
            std::error_code ignored;
            std::filesystem::remove_all(cacheDir, ignored);
            benchpairs::Fail(r.name + " drew no first frame");
        }
        return s;
    };
    benchpairs::PrintLoad();
    measure(runners[2]); // fills the disk cache of the warm runs (and warms the file cache)
    measure(runners[0]);
    for (int i = 0; i < runs; ++i)
        for (auto &r : runners)
            r.samples.push_back(measure(r));

    printf("start-up to first frame of main.qml, %d runs each, medians (%s)\n", runs,
           haveDisplay ? "display" : "offscreen, software renderer");
    std::vector<double> ms(runners.size());
    std::vector<long> rss(runners.size());
    for (size_t i = 0; i < runners.size(); ++i) {
        std::vector<double> t;
        std::vector<long> m;
        for (const Sample &s : runners[i].samples)
            if (s.ms >= 0) {
                t.push_back(s.ms);
                m.push_back(s.rssKiB);
            }
        ms[i] = median(t);
        rss[i] = median(m);
        printf("  %-28s %8.1f ms  peak RSS %7.1f MiB  (%zu/%d runs ok)\n", runners[i].name.c_str(), ms[i],
               rss[i] / 1024.0, t.size(), runs);
    }
    if (ms[0] > 0) {
        for (size_t i = 1; i < runners.size(); ++i)
            if (ms[i] > 0)
                printf("  ratio %s / compiled: time %.2f, peak RSS %.2f\n", runners[i].name.c_str(), ms[i] / ms[0],
                       double(rss[i]) / double(rss[0]));
        printf("  goal (compiled first and under 1 s): %s\n",
               (ms[0] < 1000 && ms[0] <= ms[1] && ms[0] <= ms[2]) ? "met" : "NOT met");
    }
#ifdef KESL_LAUNCHER_SIGNED_IN
    // Signed in at once (bench fakes, 1k cameras): the first frame with the toolbar and the first tab.
    Runner signedIn{"compiled, signed in", {KESL_LAUNCHER_SIGNED_IN}, {cacheEnv}, {}};
    measure(signedIn);
    for (int i = 0; i < runs; ++i)
        signedIn.samples.push_back(measure(signedIn));
    std::vector<double> st;
    std::vector<long> sm;
    for (const Sample &s : signedIn.samples)
        if (s.ms >= 0) {
            st.push_back(s.ms);
            sm.push_back(s.rssKiB);
        }
    const double signedMs = median(st);
    printf("  %-28s %8.1f ms  peak RSS %7.1f MiB  (%zu/%d runs ok)\n", signedIn.name.c_str(), signedMs,
           median(sm) / 1024.0, st.size(), runs);
    if (signedMs > 0 && ms[0] > 0)
        printf("  signed in / sign-in page: time %.2f; goal (signed in under 1 s): %s\n", signedMs / ms[0],
               signedMs < 1000 ? "met" : "NOT met");
#endif
    std::error_code removeError;
    std::filesystem::remove_all(cacheDir, removeError);
    return removeError ? 1 : 0;
}
