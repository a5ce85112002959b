#pragma once
// The local site for end-to-end runs (the e2e test and the site benchmark): the two loopback
// servers as child processes and the program folder of the build as the program sees it.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "ProgramSandbox.h"

namespace LocalSite {

// One of the site's programs as a child process, started once it printed a line matching `ready`
// (within `timeoutMs`); a server's port is read from its "listening on" line (the pattern's group).
class ServerProcess
{
public:
    ~ServerProcess() { stop(); }
    bool start(const QString& program, const QStringList& args,
               const QString& ready = QStringLiteral(R"(listening on [^:]+:(\d+))"), int timeoutMs = 20000)
    {
        m_output.clear();
        m_port = 0;
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(program, args);
        if (!m_process.waitForStarted(10000))
            return false;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            m_output += QString::fromUtf8(m_process.readAll());
            const QRegularExpressionMatch m = QRegularExpression(ready).match(m_output);
            if (m.hasMatch()) {
                m_port = quint16(m.captured(1).toUInt());
                return true;
            }
            if (!m_process.waitForReadyRead(200) && m_process.state() == QProcess::NotRunning)
                return false;
        }
        return false;
    }
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
    quint16 port() const { return m_port; }
    qint64 pid() const { return m_process.processId(); }
    // What it printed so far.
    QString output()
    {
        m_output += QString::fromUtf8(m_process.readAll());
        return m_output;
    }

private:
    QProcess m_process;
    QString m_output;
    quint16 m_port = 0;
};

// The build's program folder in <dir>/bin: the program copied (its own folder is where it looks for
// plug-ins), libraries, QML modules and bundle linked, the capture logger as its logging library,
// and in plugin/ the site's stand-ins and the remote-control test plug-in. The program's path, or
// empty on failure.
inline QString stageProgram(const QTemporaryDir& dir, const QString& program, const QString& captureLogger,
                            const QString& remoteControl)
{
    const QString staged = ProgramSandbox::stageProgram(dir, program, captureLogger, true);
    if (staged.isEmpty())
        return QString();
    const QString bin = QFileInfo(staged).absolutePath();
    const QDir built(QFileInfo(program).absolutePath());
    for (const QFileInfo& f : built.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString name = f.fileName();
        if (name == "Kesl2" || name == "plugin" || name == "libPraxLogUtl.so" ||
            ProgramSandbox::programLibraries().contains(name))
            continue;
        if (!QFile::link(f.absoluteFilePath(), bin + "/" + name))
            return QString();
    }
    const QStringList standins = QDir(built.filePath("plugin")).entryList({"libSite*.so"}, QDir::Files);
    if (standins.size() < 30)
        return QString();
    for (const QString& p : standins)
        if (!QFile::link(built.filePath("plugin/" + p), bin + "/plugin/" + p))
            return QString();
    if (!QFile::copy(remoteControl, bin + "/plugin/" + QFileInfo(remoteControl).fileName()))
        return QString();
    return staged;
}

// The environment of a run on the display: the sandbox's, with the key script of the remote control
// (address, port, user, password, Return, then `tail`) and the camera its probe reads.
inline QProcessEnvironment environment(const QTemporaryDir& dir, const QString& capture, quint16 port,
                                       const QString& user, const QString& password, const QString& probeCamera,
                                       const QString& tail = QString())
{
    QProcessEnvironment env = ProgramSandbox::environment(dir, capture);
    env.remove("QT_QPA_PLATFORM");
    // The web engine draws in software: the display of a run has no GPU to offer.
    env.insert("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    env.insert("KESL_E2E_KEYS", QStringLiteral("text:127.0.0.1|key:Tab|wait:300|text:%1|key:Tab|text:%2|key:Tab|"
                                               "text:%3|key:Return")
                                        .arg(port)
                                        .arg(user, password) +
                                    tail);
    if (!probeCamera.isEmpty())
        env.insert("KESL_E2E_PROBE", probeCamera);
    return env;
}

// The program's arguments: the link in clear, the settings bundle of the build.
inline QStringList arguments(const QString& program)
{
    return {"--nonsecure", "--rcc", QFileInfo(program).absolutePath() + "/Senvarro.rcc"};
}

} // namespace LocalSite
