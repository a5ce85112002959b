#pragma once
// The host object as the QML sees it, for documents tested without the host: the same properties
// (read-only, with their change signals), signals and invokables. A test sets the read-only values
// with set(name, value) and reads what the QML called in `calls` and wrote to the log in `logs`.
#include <QObject>
#include <QVariantList>

class FakeFramework : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString host READ host NOTIFY hostChanged)
    Q_PROPERTY(int port READ port NOTIFY portChanged)
    Q_PROPERTY(QString username READ username NOTIFY usernameChanged)
    Q_PROPERTY(QString password READ password NOTIFY passwordChanged)
    Q_PROPERTY(bool passwordHashed READ passwordHashed NOTIFY passwordHashedChanged)
    Q_PROPERTY(QString authType READ authType NOTIFY authTypeChanged)
    Q_PROPERTY(bool isStandalone READ isStandalone NOTIFY isStandaloneChanged)
    Q_PROPERTY(QString standaloneIniPath READ standaloneIniPath NOTIFY standaloneIniPathChanged)
    Q_PROPERTY(bool loginByKeyscan READ loginByKeyscan CONSTANT)
    Q_PROPERTY(QString cameraId READ cameraId CONSTANT)
    Q_PROPERTY(QString operationMode READ operationMode CONSTANT)
    Q_PROPERTY(qlonglong startTimestamp READ startTimestamp CONSTANT)
    Q_PROPERTY(int uiRemoteCtrlPort READ uiRemoteCtrlPort CONSTANT)
    Q_PROPERTY(QString arch READ arch CONSTANT)
    Q_PROPERTY(QString localeLanguage READ localeLanguage CONSTANT)
    Q_PROPERTY(QString localeCountry READ localeCountry CONSTANT)
    // test side
    Q_PROPERTY(bool messengerResult MEMBER m_messengerResult)
    Q_PROPERTY(QVariantList calls READ calls NOTIFY callsChanged)
    Q_PROPERTY(QVariantList logs READ logs NOTIFY logsChanged)
    // Scripted link: after each startMessenger the fake emits these messenger signals in order, one
    // per turn of the event loop, like the real link. Each entry is a signal name or [name, argument]
    // ("messengerConnecting", ["messengerConnected", 0], ["messengerAuthenticationFailed", 0],
    // ["messengerError", 0], "messengerDisconnected"). Once messengerConnected went out the link is
    // up, and stopMessenger ends it with messengerDisconnected.
    Q_PROPERTY(QVariantList answers MEMBER m_answers)
    Q_PROPERTY(bool linkUp READ linkUp)

public:
    using QObject::QObject;

    QString host() const { return m_host; }
    int port() const { return m_port; }
    QString username() const { return m_username; }
    QString password() const { return m_password; }
    bool passwordHashed() const { return m_passwordHashed; }
    QString authType() const { return m_authType; }
    bool isStandalone() const { return m_isStandalone; }
    QString standaloneIniPath() const { return m_standaloneIniPath; }
    bool loginByKeyscan() const { return m_loginByKeyscan; }
    QString cameraId() const { return m_cameraId; }
    QString operationMode() const { return m_operationMode; }
    qlonglong startTimestamp() const { return m_startTimestamp; }
    int uiRemoteCtrlPort() const { return m_uiRemoteCtrlPort; }
    QString arch() const { return m_arch; }
    QString localeLanguage() const { return m_localeLanguage; }
    QString localeCountry() const { return m_localeCountry; }
    QVariantList calls() const { return m_calls; }
    QVariantList logs() const { return m_logs; }
    bool linkUp() const { return m_linkUp; }

    Q_INVOKABLE bool startMessenger(const QString &host = QString(), int port = 0, const QString &username = QString(),
                                    const QString &password = QString(), const QString &authType = QString(),
                                    bool passwordHashed = false);
    Q_INVOKABLE bool stopMessenger();
    Q_INVOKABLE void LogFatal(const QString &text, const QString &category, const QString &module);
    Q_INVOKABLE void LogError(const QString &text, const QString &category, const QString &module);
    Q_INVOKABLE void LogInfo(const QString &text, const QString &category, const QString &module);
    Q_INVOKABLE void LogDebug(const QString &text, const QString &category, const QString &module);
    Q_INVOKABLE void LogTrace(const QString &text, const QString &category, const QString &module);
    Q_INVOKABLE void clearQMLComponentCache();
    Q_INVOKABLE void viewClosed();

    // test side: sets a read-only value (emitting its change signal when it changes), clears records
    Q_INVOKABLE bool set(const QString &name, const QVariant &value);
    Q_INVOKABLE void clearRecords();
    // Emits one messenger signal now (a name and its argument), keeping linkUp in step.
    Q_INVOKABLE bool emitAnswer(const QVariant &answer);

signals:
    void hostChanged();
    void portChanged();
    void usernameChanged();
    void passwordChanged();
    void passwordHashedChanged();
    void authTypeChanged();
    void isStandaloneChanged();
    void standaloneIniPathChanged();
    void messengerConnecting();
    void messengerConnected(int status);
    void messengerAuthenticationFailed(int reason);
    void messengerError(int error);
    void messengerDisconnected();
    void restarted();
    void callsChanged();
    void logsChanged();

private:
    void record(const QString &name, const QVariantList &args);
    void log(int level, const QString &text, const QString &category, const QString &module);
    void playAnswers(QVariantList rest, quint64 generation);

    QString m_host;
    int m_port = 0;
    QString m_username;
    QString m_password;
    bool m_passwordHashed = false;
    QString m_authType = QStringLiteral("basic");
    QString m_arch = QStringLiteral("x64");
    bool m_isStandalone = false;
    QString m_standaloneIniPath;
    bool m_loginByKeyscan = false;
    QString m_cameraId;
    QString m_operationMode;
    qlonglong m_startTimestamp = 0;
    int m_uiRemoteCtrlPort = 0;
    QString m_localeLanguage = QStringLiteral("English");
    QString m_localeCountry = QStringLiteral("UnitedStates");
    bool m_messengerResult = true;
    QVariantList m_calls;
    QVariantList m_logs;
    QVariantList m_answers;
    bool m_linkUp = false;
    // a new start drops what is left of an earlier script
    quint64 m_generation = 0;
};
