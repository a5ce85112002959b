#include "ClientLoad.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace ClientLoad {

bool cpuTimes(const QByteArray &procStat, CpuTimes *times)
{
    const QByteArray line = procStat.left(procStat.indexOf('\n'));
    const QList<QByteArray> fields = line.simplified().split(' ');
    // cpu user nice system idle [iowait irq softirq steal ...]
    if (fields.size() < 5 || fields.first() != "cpu")
        return false;
    quint64 total = 0, idle = 0;
    for (int i = 1; i < fields.size(); ++i) {
        bool ok = false;
        const quint64 v = fields[i].toULongLong(&ok);
        if (!ok)
            return false;
        // guest times are counted in user and nice already
        if (i <= 8)
            total += v;
        if (i == 4 || i == 5) // idle, iowait
            idle += v;
    }
    times->total = total;
    times->busy = total - idle;
    return true;
}

int cpuPercent(const CpuTimes &before, const CpuTimes &after)
{
    if (after.total <= before.total || after.busy < before.busy)
        return 0;
    const double share = double(after.busy - before.busy) / double(after.total - before.total);
    return int(std::lround(std::min(1.0, share) * 100));
}

int memoryPercent(const QByteArray &procMeminfo)
{
    qint64 total = -1, available = -1;
    for (const QByteArray &line : procMeminfo.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        bool ok = false;
        const qint64 kb = fields[1].toLongLong(&ok);
        if (!ok)
            continue;
        if (fields[0] == "MemTotal:")
            total = kb;
        else if (fields[0] == "MemAvailable:")
            available = kb;
    }
    if (total <= 0 || available < 0 || available > total)
        return -1;
    return int(std::lround(double(total - available) * 100 / double(total)));
}

} // namespace ClientLoad
