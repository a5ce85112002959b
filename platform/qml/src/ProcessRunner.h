#pragma once
// Starts outside programs with an argument list, never through a shell.
//
// A start that passes the checks below goes to QProcess, or to the launcher the application object
// names in its dynamic property "keslProcessLauncher": a QObject with an invokable
// bool launch(QString method, QString program, QStringList arguments, QObject* runner), for a host
// that starts programs its own way (the QML test harness puts one there that starts none). The answer
// is the launcher's; a launcher that takes a child (method "start") reports its end through the
// runner's finished(int). The application object is the one thing this module's library and its
// host share.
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
