#pragma once
// The QML test bench: what every QML test program sets up before its documents load. The engine
// gets the stand-in import folder and, as root-context properties, the host's objects (the fake
// `framework`, `uifEnv`, `applicationDirPath`), the shell's shared objects (`_GProperty_`, `_GLog_`,
// `keslWin`) and one fake per outside plug-in object. `benchControl` lets a test set, remove or
// restore context properties and read what was printed on the console.
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

class QQmlEngine;

class BenchControl : public QObject
{
    Q_OBJECT
public:
    explicit BenchControl(QQmlEngine *engine);

    // Sets a root-context property (an undefined value removes it: `typeof name` becomes "undefined").
    Q_INVOKABLE void setContextProperty(const QString &name, const QVariant &value);
    Q_INVOKABLE void removeContextProperty(const QString &name);
    // Makes a fresh fake (Fake<name>.qml) and publishes it under name; returns it.
    Q_INVOKABLE QObject *resetFake(const QString &name);
    Q_INVOKABLE QStringList fakeNames() const;
    // The root-context property of that name (a fake, the framework, ...), or undefined.
    Q_INVOKABLE QVariant contextProperty(const QString &name) const;
    Q_INVOKABLE QString fakesDir() const;
    Q_INVOKABLE QString importDir() const;
    // Lines printed through the Qt message handler since the last clearConsole().
    Q_INVOKABLE QStringList consoleMessages() const;
    Q_INVOKABLE void clearConsole();
    Q_INVOKABLE QString readTextFile(const QString &path) const;

    // Publishes everything; false (with a warning) when a fake fails to load.
    bool setUp();

private:
    QObject *makeObject(const QString &url);

    QQmlEngine *m_engine;
};

class QmlTestSetup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);
};
