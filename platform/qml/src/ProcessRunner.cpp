#include "ProcessRunner.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QVariantMap>

namespace {

constexpr char kModeProperty[] = "keslProcessRunnerMode";
constexpr char kCallsProperty[] = "keslProcessRunnerCalls";

enum class TestMode { Off, Record, Refuse };

// Records the start in test mode; Off when programs really start.
TestMode recordTestStart(const char *method, const QString &program, const QStringList &arguments)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return TestMode::Off;
    const QString mode = app->property(kModeProperty).toString();
    const TestMode m = mode == QLatin1String("record")   ? TestMode::Record
                       : mode == QLatin1String("refuse") ? TestMode::Refuse
                                                         : TestMode::Off;
    if (m == TestMode::Off)
        return m;
    QVariantList calls = app->property(kCallsProperty).toList();
    calls.append(QVariantMap{{QStringLiteral("method"), QString::fromLatin1(method)},
                             {QStringLiteral("program"), program},
                             {QStringLiteral("arguments"), arguments}});
    app->setProperty(kCallsProperty, calls);
    return m;
}

} // namespace

bool ProcessRunner::start(const QString &program, const QStringList &arguments)
{
    if (program.isEmpty())
        return false;
    switch (recordTestStart("start", program, arguments)) {
    case TestMode::Record:
        QMetaObject::invokeMethod(this, [this] { emit finished(0); }, Qt::QueuedConnection);
        return true;
    case TestMode::Refuse:
        return false;
    case TestMode::Off:
        break;
    }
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
    const TestMode m = recordTestStart("startDetached", program, arguments);
    if (m != TestMode::Off)
        return m == TestMode::Record;
    return QProcess::startDetached(program, arguments);
}

bool ProcessRunner::startDetachedFromAppDir(const QString &program, const QStringList &arguments)
{
    if (program.isEmpty() || program.contains(QLatin1Char('/')) || program.contains(QLatin1Char('\\'))
        || program == QLatin1String("..") || program == QLatin1String("."))
        return false;
    const QString full = QCoreApplication::applicationDirPath() + QLatin1Char('/') + program;
    const QFileInfo fi(full);
    const TestMode m = recordTestStart("startDetachedFromAppDir", program, arguments);
    if (m != TestMode::Off)
        return m == TestMode::Record;
    if (!fi.isFile() || !fi.isExecutable())
        return false;
    return QProcess::startDetached(full, arguments);
}
