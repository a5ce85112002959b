#pragma once
// One case of a benchmark in a child process of its own (its memory is its own): the benchmark's
// program run again with `args`; the child prints "key value" lines, which come back as a map. An
// empty map when the child failed or ran out of time. statusKb: a memory figure of this process.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QVariantMap>

// A line of /proc/self/status in KiB ("VmHWM:" the peak resident memory, "VmRSS:" the current), -1
// when it cannot be read.
inline long statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLong();
    return -1;
}

inline QVariantMap runChildCase(const QStringList &args, const QProcessEnvironment &env, int timeoutMs)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), args);
    QVariantMap out;
    if (!p.waitForFinished(timeoutMs) || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished();
        return out;
    }
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> kv = line.split(' ');
        if (kv.size() == 2)
            out.insert(QString::fromLatin1(kv[0]), kv[1].toDouble());
    }
    return out;
}
