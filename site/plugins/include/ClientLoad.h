#pragma once
// The load of the machine the program runs on, as the toolbar's client indicator shows it: the CPU
// busy between two readings of the kernel's counters and the memory in use, each in percent. The
// readers take the text of /proc/stat and /proc/meminfo, so any text can be given to them.
#include <QByteArray>
#include <QtGlobal>

namespace ClientLoad {

// The first ("cpu") line of /proc/stat: the jiffies spent busy and in all.
struct CpuTimes
{
    quint64 busy = 0;
    quint64 total = 0;
};

// False when the text has no whole "cpu" line of at least the four first counters.
bool cpuTimes(const QByteArray &procStat, CpuTimes *times);
// The busy share between two readings, 0 to 100 (0 when no time passed or the counters went back).
int cpuPercent(const CpuTimes &before, const CpuTimes &after);
// The memory in use (total less available) in percent, 0 to 100; -1 when the text lacks either.
int memoryPercent(const QByteArray &procMeminfo);

} // namespace ClientLoad
