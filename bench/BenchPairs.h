#pragma once
// Figures of a benchmark that hold on a re-run: each side is measured in rounds that alternate with its
// peer's (A B A B ..., so that a burst of load elsewhere on the machine hits both sides alike), and each
// row gives the median of the rounds, their minimum and maximum, and the ratio of the two medians.
//
//   std::vector<double> ours, theirs;
//   benchpairs::Interleave(benchpairs::Rounds(), {[&] { return TimeOurs(); }, [&] { return TimeTheirs(); }},
//                          {&ours, &theirs});
//   benchpairs::PrintPair("forwards", "ms", "reader", ours, "libavformat", theirs);
//   ->  forwards   reader 12.10 ms [11.90 .. 13.40]  libavformat 10.20 ms [10.00 .. 11.70]  ratio 1.19
//
// A side that cannot run (a missing input, a failed set-up) is an error, never a zero row: Fail() ends
// the benchmark with the reason. Rounds() is at least 5; KESL_BENCH_ROUNDS asks for more.
//
// Cost: nothing beyond the measured work; the medians sort a copy of each side's figures.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace benchpairs {

struct Figures {
    double median = NAN, min = NAN, max = NAN;
    size_t runs = 0;
};

inline Figures Summarize(std::vector<double> values)
{
    Figures f;
    f.runs = values.size();
    if (values.empty())
        return f;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    f.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    f.min = values.front();
    f.max = values.back();
    return f;
}

// The value at fraction p (0..1) of the sorted values: the percentile of one round's samples.
inline double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

[[noreturn]] inline void Fail(const std::string& why)
{
    std::fflush(stdout);
    std::fprintf(stderr, "benchmark failed: %s\n", why.c_str());
    std::exit(1);
}

inline int Rounds()
{
    const char* asked = std::getenv("KESL_BENCH_ROUNDS");
    const int n = asked ? std::atoi(asked) : 0;
    return std::max(5, n);
}

// The machine's load when the benchmark starts: figures taken under a load of 8 on 8 cores are not
// those of a quiet machine, and the reader of the figures should know which they have.
inline void PrintLoad(const char* when = "start")
{
    double one = -1, five = -1, fifteen = -1;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf %lf %lf", &one, &five, &fifteen) != 3)
            one = five = fifteen = -1;
        std::fclose(f);
    }
    std::printf("load average at %s: %.2f %.2f %.2f; %d interleaved rounds per side\n", when, one, five, fifteen,
                Rounds());
    std::fflush(stdout);
}

// Runs the sides in turn, `rounds` times: side 0, side 1, ..., side 0, side 1, ... Each call answers
// its figure for that round; a negative or non-finite figure is a failed run and ends the benchmark.
inline void Interleave(int rounds, const std::vector<std::function<double()>>& sides,
                       const std::vector<std::vector<double>*>& into, const char* what = "a run")
{
    for (int r = 0; r < rounds; ++r) {
        for (size_t s = 0; s < sides.size(); ++s) {
            const double v = sides[s]();
            if (!(v >= 0) || !std::isfinite(v))
                Fail(std::string(what) + ": side " + std::to_string(s + 1) + " of round " + std::to_string(r + 1) +
                     " failed");
            into[s]->push_back(v);
        }
    }
}

// "<label>  <a name> median unit [min .. max]  <b name> median unit [min .. max]  ratio a/b"; answers
// the ratio of the medians.
inline double PrintPair(const std::string& label, const char* unit, const char* nameA, const std::vector<double>& a,
                        const char* nameB, const std::vector<double>& b, const char* note = "")
{
    const Figures fa = Summarize(a), fb = Summarize(b);
    if (fa.runs == 0 || fb.runs == 0)
        Fail(label + ": no runs");
    const double ratio = fa.median / fb.median;
    std::printf("%-28s %s %.3f %s [%.3f .. %.3f]  %s %.3f %s [%.3f .. %.3f]  ratio of medians %.2f%s%s\n",
                label.c_str(), nameA, fa.median, unit, fa.min, fa.max, nameB, fb.median, unit, fb.min, fb.max, ratio,
                *note ? "  " : "", note);
    std::fflush(stdout);
    return ratio;
}

// One side alone (a figure without a peer, or a labelled extra row).
inline Figures PrintOne(const std::string& label, const char* unit, const char* name, const std::vector<double>& a,
                        const char* note = "")
{
    const Figures f = Summarize(a);
    if (f.runs == 0)
        Fail(label + ": no runs");
    std::printf("%-28s %s %.3f %s [%.3f .. %.3f]%s%s\n", label.c_str(), name, f.median, unit, f.min, f.max,
                *note ? "  " : "", note);
    std::fflush(stdout);
    return f;
}

} // namespace benchpairs
