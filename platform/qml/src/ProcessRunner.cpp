#include "ProcessRunner.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

bool ProcessRunner::start(const QString &program, const QStringList &arguments)
{
    if (program.isEmpty())
        return false;
    auto *proc = new QProcess(this);
    connect(proc, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            [this, proc](int code, QProcess::ExitStatus) {
                emit finished(code);
                proc->deleteLater();
            });
    proc->start(program, arguments);
    if (!proc->waitForStarted(5000)) {
        delete proc;
        return false;
    }
    return true;
}

bool ProcessRunner::startDetached(const QString &program, const QStringList &arguments)
{
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, arguments);
}

bool ProcessRunner::startDetachedFromAppDir(const QString &program, const QStringList &arguments)
{
    if (program.isEmpty() || program.contains(QLatin1Char('/')) || program.contains(QLatin1Char('\\'))
        || program == QLatin1String("..") || program == QLatin1String("."))
        return false;
    const QString full = QCoreApplication::applicationDirPath() + QLatin1Char('/') + program;
    const QFileInfo fi(full);
    if (!fi.isFile() || !fi.isExecutable())
        return false;
    return QProcess::startDetached(full, arguments);
}
