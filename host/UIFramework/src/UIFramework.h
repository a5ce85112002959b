#pragma once
// The host object: one per process, created by main(). It owns the QML engine (or, in viewer mode,
// a Quick view), loads the UI plug-ins from the plug-in folder beside the program and publishes
// itself and them to the QML.

#include "Ambrevel"
#include "ArgsInfo.h"
#include "FrameworkCommon.h"
#include "FrameworkMessageParserCommon.h"
#include "HeapRelease.h"

#include <QAbstractSocket>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QQmlError>
#include <QSharedMemory>
#include <QSharedPointer>
#include <QStringList>
#include <QTranslator>
#include <QWidget>

#include <functional>

class QPluginLoader;
class QQmlApplicationEngine;
class QQmlEngine;
class QQmlContext;
class QQuickView;
class IMessengerBase;
class UIFWorkThread;

// One filed plug-in.
struct PluginInfo {
    bool clientOnly = false; // mode of the loading pass that filed it
    QString pluginID;        // id from the metadata, the key in the table
    PluginBase* plugin = nullptr; // not owned: belongs to its loader (or its static plug-in)
};

// One event subscription, filed under its subscription id (SID).
struct SubscriptionInfo {
    bool callByExVersion = false; // made through SubscriveEventEx: events go to EventProcessorEx
    QString pluginID;             // the plug-in that receives the events
};

class UIFramework : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString host READ GetHost NOTIFY hostChanged)
    Q_PROPERTY(quint16 port READ GetPort NOTIFY portChanged)
    Q_PROPERTY(QString username READ GetUsername NOTIFY usernameChanged)
    Q_PROPERTY(QString password READ GetPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool passwordHashed READ GetPasswordHashed NOTIFY passwordHashedChanged)
    Q_PROPERTY(QString authType READ GetAuthType NOTIFY authTypeChanged)
    Q_PROPERTY(QString language READ GetLanguage NOTIFY languageChanged)
    Q_PROPERTY(bool isStandalone READ GetIsStandalone NOTIFY isStandaloneChanged)
    Q_PROPERTY(QString standaloneIniPath READ GetStandaloneIniPath NOTIFY standaloneIniPathChanged)
    Q_PROPERTY(QString openglType READ GetOpenglType)
    Q_PROPERTY(QString localeCountry READ GetLocaleCountry)
    Q_PROPERTY(QString localeLanguage READ GetLocaleLanguage)
    Q_PROPERTY(QString arch READ GetArch CONSTANT)
    Q_PROPERTY(int uiRemoteCtrlPort READ GetUiRemoteCtrlPort CONSTANT)
    Q_PROPERTY(bool loginByKeyscan READ GetLoginByKeyscan CONSTANT)
    Q_PROPERTY(QString cameraId READ GetCameraId CONSTANT)
    Q_PROPERTY(QString operationMode READ GetOperationMode CONSTANT)
    // Where the online map loads its script from (--maps-script); empty: the map provider's.
    Q_PROPERTY(QString mapsScript READ GetMapsScript CONSTANT)
    Q_PROPERTY(quint32 startTimestamp READ GetStartTimestamp CONSTANT)
    Q_PROPERTY(quint32 endTimestamp READ GetEndTimestamp CONSTANT)

public:
    // Throws std::runtime_error when the construction has to be abandoned (after its error record).
    UIFramework(const ArgsInfo& args, FrameworkWrapperBase* wrapper, QWidget* parent = nullptr);
    ~UIFramework() override;

    // Property readers.
    QString GetHost() const { return host; }
    quint16 GetPort() const { return port; }
    QString GetUsername() const { return username; }
    QString GetPassword() const { return password; }
    bool GetPasswordHashed() const { return passwordHashed; }
    QString GetAuthType() const { return authType; }
    QString GetLanguage() const { return language; }
    bool GetIsStandalone() const { return isStandalone; }
    QString GetStandaloneIniPath() const { return standaloneIniPath; }
    QString GetOpenglType() const;
    QString GetLocaleCountry() const;
    QString GetLocaleLanguage() const;
    QString GetArch() const { return QStringLiteral("x64"); }
    int GetUiRemoteCtrlPort() const { return uiRemoteCtrlPort; }
    bool GetLoginByKeyscan() const { return loginByKeyscan; }
    QString GetCameraId() const { return cameraId; }
    QString GetOperationMode() const { return operationMode; }
    QString GetMapsScript() const { return mapsScript; }
    quint32 GetStartTimestamp() const { return startTimestamp; }
    quint32 GetEndTimestamp() const { return endTimestamp; }

    // Setters behind the connection properties: store and signal only a changed value.
    void SetHost(const QString& value);
    void SetPort(quint16 value);
    void SetUsername(const QString& value);
    void SetPassword(const QString& value);
    void SetPasswordHashed(bool value);
    void SetAuthType(const QString& value);

    // Plug-in management.
    bool CheckMetaDataAndRetrivePluginID(const QJsonObject& metaData, bool clientOnly, QString& pluginID);
    bool InitPluginInstanceAndStoreInfo(PluginBase* plugin, const QString& pluginID, bool clientOnly);
    void LoadPlugins(bool clientOnly, const QStringList& pluginIDFilter);
    void LoadStaticPlugins(bool clientOnly);
    // The plug-in filed under the id, else the shared never-initialised null plug-in; never null.
    PluginBase* GetObjPtr(const QString& pluginID);
    // The server messenger: made once by the constructor and wired to the host; never replaced.
    bool CreateMessenger(bool ignoreSslError);

    // Calls between plug-ins, by plug-in id (exact, case-sensitive). Plug-ins reach them through the
    // framework wrapper; the host uses the first two to keep the UI language in the settings plug-in.
    bool InvokePluginMethodRet(const QString& pluginID, const char* method, QGenericReturnArgument result,
                               QGenericArgument val0 = QGenericArgument(nullptr),
                               QGenericArgument val1 = QGenericArgument(),
                               QGenericArgument val2 = QGenericArgument(),
                               QGenericArgument val3 = QGenericArgument(),
                               QGenericArgument val4 = QGenericArgument(),
                               QGenericArgument val5 = QGenericArgument(),
                               QGenericArgument val6 = QGenericArgument(),
                               QGenericArgument val7 = QGenericArgument(),
                               QGenericArgument val8 = QGenericArgument(),
                               QGenericArgument val9 = QGenericArgument());
    bool InvokePluginMethod(const QString& pluginID, const char* method, Qt::ConnectionType type,
                            QGenericArgument val0 = QGenericArgument(nullptr),
                            QGenericArgument val1 = QGenericArgument(),
                            QGenericArgument val2 = QGenericArgument(),
                            QGenericArgument val3 = QGenericArgument(),
                            QGenericArgument val4 = QGenericArgument(),
                            QGenericArgument val5 = QGenericArgument(),
                            QGenericArgument val6 = QGenericArgument(),
                            QGenericArgument val7 = QGenericArgument(),
                            QGenericArgument val8 = QGenericArgument(),
                            QGenericArgument val9 = QGenericArgument());
    // `signal` and `method` in the form SIGNAL()/SLOT() produce (code digit, then the signature).
    // True only when Qt made the connection.
    bool ConnectPluginSignal(const QString& senderPluginID, const char* signal, const QString& receiverPluginID,
                             const char* method, Qt::ConnectionType type = Qt::AutoConnection);
    bool DisconnectPluginSignal(const QString& senderPluginID, const char* signal, const QString& receiverPluginID);

    // UI language: chosen once at construction, from the command line or else the settings plug-in.
    static const char* const kSettingsPluginID;
    void SetTranslation(const QString& language, const QString& qmPath);
    int GetLanguageCodeFromSetting();
    static int GetLanguageCodeFromString(const QString& language);
    void SetLanguageCodeToSetting(int code);
    static QString GetQmFileName(int code);

    // Requests of plug-ins to the server; the replies come back through the plug-in's
    // CommandProcessor / CommandProcessorEx (on the work thread for a plug-in with useWorkThread).
    bool SendCommand(const QString& pluginID, const QString& requestName, const QVariant& requestInfo,
                     void* context, bool blockRequest, const QString& relayPath);
    bool SendCommandEx(const QString& pluginID, void* config, const QString& requestName,
                       const QVariant& requestInfo, void* context);
    void SendReqRespToPluginProc(bool success, FrameworkMessageParserCommon::MessengerRespData respData);

    // Event subscriptions of plug-ins; the events come back through EventProcessor / EventProcessorEx.
    bool SubscriveEvent(const QString& pluginID, const QString& eventType);
    bool SubscriveEventEx(const QString& pluginID, void* config, const QString& eventType);
    bool UnsubscriveEvent(const QString& pluginID, const QString& sid);
    bool UnsubscriveEventEx(const QString& pluginID, void* config, const QString& sid);
    bool SubscribeAllEventFromAllPluginObject();
    bool UnsubscribeAllEventFromAllPluginObject();
    void SendEventRespToPluginProc(FrameworkMessageParserCommon::EventNotifyData evtData, bool callByExVersion,
                                   QString pluginID, const QString& relayPath);

    // The argument list a restarted copy of the program gets: `arguments` (program path first) without
    // any password value, with "--passwordHashed" exactly when `hashed`, and "--restarted" last. The
    // password itself travels through the environment (kRestartPasswordVariable), never the command line.
    // With `keyscan` the list keeps the keyscan form: its password option goes, an empty one ("-p" "")
    // stands in its place so that the copy takes that form again and the password from the environment.
    static QStringList RestartArguments(const QStringList& arguments, bool hashed, bool keyscan = false);
    // Name of the environment variable that hands the password to a restarted copy; main() reads it
    // once and wipes it before anything else runs.
    static const char* const kRestartPasswordVariable;
    // Reads that variable, wipes its bytes and removes it; a null array when it was not set.
    static QByteArray TakeRestartPassword();
    // Name of the environment variable a starter (scripts/run, a service manager) may hand the
    // password in instead of --pwd; --pwd wins when both are given.
    static const char* const kPasswordVariable;
    // Reads the variable `name`, wipes its bytes and removes it; a null array when it was not set.
    static QByteArray TakeSecretVariable(const char* name);
    // Whether the main QML document loaded (a root object in engine mode, a ready view in viewer mode).
    bool userInterfaceLoaded() const;
    // Called with the QML engine (the view's in viewer mode) right after it is made, before any
    // document loads; main() sets it when the compiled user interface needs its URL handling.
    static void (*prepareEngine)(QQmlEngine* engine);

    Q_INVOKABLE bool startMessenger(QString host = QString(), quint16 port = 0, QString username = QString(),
                                    QString password = QString(), QString authType = QString(),
                                    bool passwordHashed = false);
    Q_INVOKABLE bool stopMessenger();
    Q_INVOKABLE void SetWindowsFlag(Qt::WindowFlags flags);
    Q_INVOKABLE void Quit();
    Q_INVOKABLE void showMinimized();
    Q_INVOKABLE void showNormal();
    Q_INVOKABLE void showFullScreen();
    // A view has been closed: what it freed goes back to the system once its teardown is over.
    Q_INVOKABLE void viewClosed();
    Q_INVOKABLE void LogFatal(const QString& logMsg, const QString& category, const QString& module);
    Q_INVOKABLE void LogError(const QString& logMsg, const QString& category, const QString& module);
    Q_INVOKABLE void LogInfo(const QString& logMsg, const QString& category, const QString& module);
    Q_INVOKABLE void LogDebug(const QString& logMsg, const QString& category, const QString& module);
    Q_INVOKABLE void LogTrace(const QString& logMsg, const QString& category, const QString& module);
    Q_INVOKABLE void restartFramework();
    Q_INVOKABLE void clearQMLComponentCache();

signals:
    void messengerConnected(FrameworkCommon::ConnectedStatus status);
    void messengerDisconnected();
    void messengerConnecting();
    void messengerError(QAbstractSocket::SocketError error);
    void messengerAuthenticationFailed(FrameworkCommon::AuthFailReason reason);
    void allPluginsLoaded();
    void hostChanged(QString newHost);
    void portChanged(quint16 newPort);
    void usernameChanged(QString newUsername);
    void passwordChanged(QString newPassword);
    void passwordHashedChanged(bool hashed);
    void authTypeChanged(QString newAuthType);
    void languageChanged(QString newLanguage);
    void isStandaloneChanged(bool newIsStandalone);
    void standaloneIniPathChanged();
    void restarted();
    void qmlErrorOccurred(QStringList errorList);

public slots:
    void handleQMLError(QStringList errorList);
    // Connected to the messenger's connected / disconnected / pluginObjectInitial / pluginObjectRelease.
    void LoadPluginsWhenConnected(const QVariant& extraInfo);
    void CleanPluginSubscriptionAndDisconnected();
    void InitPluginObj(QString strPluginID);
    void ReleasePluginObj(QString strPluginID);

protected slots:
    void ReleaseClientMessenger();
    void HandleMessengerAuthFail(const QVariant& extraInfo);
    void HandleMessengerAuthTimeout();
    void SendReqRespToPlugin(bool success, FrameworkMessageParserCommon::MessengerRespData cbData);
    void HandleSubscribeEventResposed(bool success, QString senderPluginID, QString SID, bool callByExVersion);
    void HandleUnsubscribeEventResposed(bool success, QString senderPluginID, QString SID);
    void SendEventRespToPlugin(FrameworkMessageParserCommon::EventNotifyData evtData);
    void SendSubstationEventToPlugin(FrameworkMessageParserCommon::EventNotifyDataFromSubstation evtData);
    void HandleLoadQMLError(const QList<QQmlError>& warnings);
    bool ContainImageRelatedWarningsOnly(const QList<QQmlError>& warnings);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Runs `call` on the GUI thread and returns its result: directly when already there, else by a
    // queued call that the calling (work) thread waits for. The server link and the subscription
    // table live on the GUI thread; a processor running on the work thread reaches them only this way.
    bool CallOnGuiThread(const char* name, std::function<bool()> call);
    // Calls into plug-in processors; an exception thrown by the plug-in is logged and stops here.
    void GuardPluginCall(const char* name, const QString& pluginID, const std::function<void()>& call);

    // The plug-in filed under the id, or null; safe from any thread.
    PluginBase* FindPlugin(const QString& pluginID) const;
    void WriteSinkRecord(int level, const QString& logMsg, const QString& category, const QString& module);

    int32_t loadType;
    QQuickView* viewer = nullptr;
    QQmlApplicationEngine* engine = nullptr;
    QQmlContext* rootContext = nullptr;
    QSharedMemory sharedMemory;
    QTranslator translator;
    bool secureWebSocket;
    QString host;
    QString username;
    QString password;
    bool passwordHashed;
    QString authType;
    quint16 port;
    QString language;
    QString languageQmPath;
    bool isStandalone;
    QString standaloneIniPath;
    int32_t uiRemoteCtrlPort;
    QSharedPointer<IMessengerBase> messenger;
    QList<QPluginLoader*> pluginLoaders;
    QMap<QString, QSharedPointer<PluginInfo>> pluginInfoMap;
    QSharedPointer<UIFWorkThread> workThread;
    QMap<QString, SubscriptionInfo> subscriptionInfoMap;
    static bool loadPairPluginDoneCalled; // once per process: the first connection ran LoadPairPluginDone
    FrameworkWrapperBase* frameworkWrapper;
    bool loginByKeyscan = false;
    bool keyscanLaunch = false; // the command line has the keyscan form
    QString cameraId;
    QString operationMode;
    QString mapsScript;
    uint32_t startTimestamp;
    uint32_t endTimestamp;
    // Guards the plug-in table against the look-ups that jobs make on the work thread. Only the GUI
    // thread changes the table (under the lock); GUI-thread readers need no lock.
    mutable QMutex pluginTableLock;
    HeapRelease heapRelease;
};
