#pragma once
// Starts outside programs with an argument list, never through a shell.
//
// Test mode, for programs that must start nothing: with the application object's dynamic property
// "keslProcessRunnerMode" set to "record", every start that passes the checks below is appended to
// its property "keslProcessRunnerCalls" ({method, program, arguments}) and reported as started
// (start() then reports exit code 0 on a later turn of the event loop); with "refuse" it is
// recorded and reported as failed. The application object is the one thing this module's library
// and a test program share.
#include <QQuickItem>
#include <QStringList>

class ProcessRunner : public QQuickItem
{
    Q_OBJECT
public:
    using QQuickItem::QQuickItem;

    // Starts the program as a child that ends with this object; false when it could not start.
    Q_INVOKABLE bool start(const QString &program, const QStringList &arguments = QStringList());
    Q_INVOKABLE bool startDetached(const QString &program, const QStringList &arguments = QStringList());
    // The program is a bare file name looked up in the program's own folder; names with a path
    // (slashes, "..") are refused so that the lookup cannot leave that folder.
    Q_INVOKABLE bool startDetachedFromAppDir(const QString &program, const QStringList &arguments = QStringList());

signals:
    void finished(int exitCode);
};
