#pragma once
// Starts outside programs with an argument list, never through a shell.
//
// A start that passes the checks below goes to QProcess, or to the launcher a host that starts
// programs its own way put in place (ProcessRunner::setLauncher). The module's types are one shared
// library, so the host's launcher is the one the module's runners find.
#include <QQuickItem>
#include <QStringList>

class ProcessRunner;

class ProcessLauncher
{
public:
    virtual ~ProcessLauncher();
    // method: "start", "startDetached" or "startDetachedFromAppDir"; the answer is the runner's. A
    // launcher that takes a child ("start") reports its end through the runner's finished(int).
    virtual bool launch(const QString &method, const QString &program, const QStringList &arguments,
                        ProcessRunner *runner) = 0;
};

class ProcessRunner : public QQuickItem
{
    Q_OBJECT
public:
    using QQuickItem::QQuickItem;

    // Null: QProcess starts the programs. The caller keeps the launcher alive while it is in place.
    static void setLauncher(ProcessLauncher *launcher);

    // Starts the program as a child that ends with this object; false when it could not start.
    Q_INVOKABLE bool start(const QString &program, const QStringList &arguments = QStringList());
    Q_INVOKABLE bool startDetached(const QString &program, const QStringList &arguments = QStringList());
    // The program is a bare file name looked up in the program's own folder; names with a path
    // (slashes, "..") are refused so that the lookup cannot leave that folder.
    Q_INVOKABLE bool startDetachedFromAppDir(const QString &program, const QStringList &arguments = QStringList());

signals:
    void finished(int exitCode);
};
