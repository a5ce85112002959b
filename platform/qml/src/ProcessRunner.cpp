#include "ProcessRunner.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QVariant>

namespace {

constexpr char kLauncherProperty[] = "keslProcessLauncher";

enum class Launch { NoLauncher, Started, Failed };

// Hands the start to the application's launcher, when it names one.
Launch launchThrough(const char *method, const QString &program, const QStringList &arguments, QObject *runner)
{
    QCoreApplication *app = QCoreApplication::instance();
    QObject *launcher = app ? app->property(kLauncherProperty).value<QObject *>() : nullptr;
    if (!launcher)
        return Launch::NoLauncher;
    bool started = false;
    const bool called = QMetaObject::invokeMethod(launcher, "launch", Qt::DirectConnection, Q_RETURN_ARG(bool, started),
                                                  Q_ARG(QString, QString::fromLatin1(method)), Q_ARG(QString, program),
                                                  Q_ARG(QStringList, arguments), Q_ARG(QObject *, runner));
    return called && started ? Launch::Started : Launch::Failed;
}

} // namespace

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
