#include "ProcessRunner.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

namespace {

ProcessLauncher *g_launcher = nullptr;

enum class Launch { NoLauncher, Started, Failed };

// Hands the start to the host's launcher, when it put one in place.
Launch launchThrough(const char *method, const QString &program, const QStringList &arguments, ProcessRunner *runner)
{
    if (!g_launcher)
        return Launch::NoLauncher;
    return g_launcher->launch(QString::fromLatin1(method), program, arguments, runner) ? Launch::Started
                                                                                      : Launch::Failed;
}

} // namespace

ProcessLauncher::~ProcessLauncher()
{
    if (g_launcher == this)
        g_launcher = nullptr;
}

void ProcessRunner::setLauncher(ProcessLauncher *launcher) { g_launcher = launcher; }

bool ProcessRunner::start(const QString &program, const QStringList &arguments)
{
    if (program.isEmpty())
        return false;
    const Launch launched = launchThrough("start", program, arguments, this);
    if (launched != Launch::NoLauncher)
        return launched == Launch::Started;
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
    const Launch launched = launchThrough("startDetached", program, arguments, this);
    if (launched != Launch::NoLauncher)
        return launched == Launch::Started;
    return QProcess::startDetached(program, arguments);
}

bool ProcessRunner::startDetachedFromAppDir(const QString &program, const QStringList &arguments)
{
    if (program.isEmpty() || program.contains(QLatin1Char('/')) || program.contains(QLatin1Char('\\'))
        || program == QLatin1String("..") || program == QLatin1String("."))
        return false;
    const QString full = QCoreApplication::applicationDirPath() + QLatin1Char('/') + program;
    const QFileInfo fi(full);
    const Launch launched = launchThrough("startDetachedFromAppDir", program, arguments, this);
    if (launched != Launch::NoLauncher)
        return launched == Launch::Started;
    if (!fi.isFile() || !fi.isExecutable())
        return false;
    return QProcess::startDetached(full, arguments);
}
