#include "UIFramework.h"

#include "LogModules.h"
#include "NullPlugin.h"
#include "UIFWorkThread.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QJsonValue>
#include <QLocale>
#include <QPluginLoader>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickView>
#include <QResource>
#include <QRunnable>
#include <QThreadPool>
#include <QWebSocket>

#ifdef KESL_HAVE_FRAMEWORK_COMMON
#include "FrameworkMessageParserCommon.h"
#endif

#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

const char* const UIFramework::kRestartPasswordVariable = "KESL2_RESTART_SECRET";
const char* const UIFramework::kPasswordVariable = "KESL2_PASSWORD";
void (*UIFramework::prepareEngine)(QQmlEngine*) = nullptr;

namespace {

const char kPluginIID[] = PLUGIN_BASE_IID;

// Sets up the WebSocket and TLS layers once on a pool thread, so that the first secure connection
// made from the GUI thread does not pay for seeding the TLS random pool.
class Init_RAND_poll : public QRunnable {
public:
    void run() override
    {
        QWebSocket socket(QString(), QWebSocketProtocol::VersionLatest, nullptr);
        Q_UNUSED(socket);
    }
};

// Sets `name` to the program's folder when it is unset or empty. The folder of the program, not the
// current directory: a child or a restarted copy must not load native code from wherever the user
// happened to stand.
void setDefaultPath(const char* name)
{
    if (qEnvironmentVariableIsEmpty(name))
        qputenv(name, QCoreApplication::applicationDirPath().toUtf8());
}

} // namespace

UIFramework::UIFramework(const ArgsInfo& args, FrameworkWrapperBase* wrapper, QWidget* parent)
    : QWidget(parent, Qt::WindowFlags()),
      loadType(args.loadType),
      sharedMemory(QStringLiteral("GLW_FOR_VIEWCELL") + QString::number(QCoreApplication::applicationPid())),
      secureWebSocket(args.secureWebSocket),
      host(args.host),
      username(args.username),
      password(args.password),
      passwordHashed(args.passwordHashed),
      authType(args.authType),
      port(static_cast<quint16>(args.port & 0xFFFFu)),
      language(args.language),
      languageQmPath(args.languageQmPath),
      isStandalone(args.isStandalone),
      standaloneIniPath(args.standaloneIniPath),
      uiRemoteCtrlPort(args.uiRemoteCtrlPort),
      frameworkWrapper(wrapper),
      keyscanLaunch(args.keyscanLaunch),
      cameraId(args.cameraId),
      operationMode(args.operationMode),
      mapsScript(args.mapsScript),
      startTimestamp(args.startTimestamp),
      endTimestamp(args.endTimestamp)
{
    UIF_SCOPE("UIFramework");

    if (!isStandalone)
        QThreadPool::globalInstance()->start(new Init_RAND_poll, 0);

    loginByKeyscan = !host.isEmpty() && !cameraId.isEmpty() && !operationMode.isEmpty() && !username.isEmpty() &&
                     !password.isEmpty();

    FrameworkCommon::Init();

    try {
        if (loadType == 1) {
            engine = new QQmlApplicationEngine(nullptr);
            rootContext = engine->rootContext();
        } else {
            viewer = new QQuickView(static_cast<QWindow*>(nullptr));
            rootContext = viewer->rootContext();
        }
    } catch (const std::bad_alloc&) {
        UIF_ERROR("%s, new QQmlApplicationEngine or QQuickView failed", "UIFramework");
        throw std::runtime_error("UIFramework: no QML engine");
    }
    if (prepareEngine)
        prepareEngine(viewer ? static_cast<QQmlEngine*>(viewer->engine()) : engine);

#ifdef KESL_HAVE_FRAMEWORK_COMMON
    FrameworkMessageParserCommon::RegisterMetaTypes();
#endif
    qRegisterMetaType<HDLR_WORKER_DOPROC>("HDLR_WORKER_DOPROC");
    qRegisterMetaType<FrameworkCommon::AuthFailReason>("FrameworkCommon::AuthFailReason");
    qRegisterMetaType<FrameworkCommon::ConnectedStatus>("FrameworkCommon::ConnectedStatus");

    if (!CreateMessenger(args.ignoreSslError)) {
        UIF_ERROR("%s, CreateMessenger failed", "UIFramework");
        delete engine;
        delete viewer;
        throw std::runtime_error("UIFramework: no messenger");
    }

    try {
        workThread = QSharedPointer<UIFWorkThread>(new UIFWorkThread);
    } catch (...) {
        UIF_ERROR("%s, new UIFWorkThread failed", "UIFramework");
        ReleaseClientMessenger();
        delete engine;
        delete viewer;
        throw std::runtime_error("UIFramework: no work thread");
    }

    LoadPlugins(true, QStringList());
    LoadPlugins(false, QStringList());
    LoadStaticPlugins(true);
    LoadStaticPlugins(false);
    {
        const auto table = pluginInfoMap; // a hook may not change the loop
        for (const QSharedPointer<PluginInfo>& info : table)
            info->plugin->LoadClientOnlyPluginDone();
    }

    setDefaultPath("QML_IMPORT_PATH");
    setDefaultPath("QT_QPA_PLATFORM_PLUGIN_PATH");

    SetTranslation(language, languageQmPath);

    if (args.qmlFile.isEmpty())
        return;

    if (viewer)
        rootContext->setContextProperty(QStringLiteral("win"), viewer);
    rootContext->setContextProperty(QStringLiteral("workingPath"), QDir::currentPath());
    rootContext->setContextProperty(QStringLiteral("framework"), this);
    rootContext->setContextProperty(QStringLiteral("uifEnv"), true);
    rootContext->setContextProperty(QStringLiteral("dbclickInterval"), QApplication::doubleClickInterval());
    rootContext->setContextProperty(QStringLiteral("applicationDirPath"), QCoreApplication::applicationDirPath());

    QQmlEngine* qmlEngine = viewer ? static_cast<QQmlEngine*>(viewer->engine()) : engine;
    connect(qmlEngine, &QQmlEngine::quit, this, &UIFramework::Quit);

    // An entry that names no file registers nothing; the empty one is passed over without asking.
    for (const QString& rcc : args.rccFiles)
        if (!rcc.isEmpty())
            QResource::registerResource(rcc, QString());

    connect(qmlEngine, &QQmlEngine::warnings, this, &UIFramework::HandleLoadQMLError);
    if (viewer) {
        viewer->setSource(QUrl::fromLocalFile(args.qmlFile));
        viewer->showNormal();
    } else {
        engine->load(QUrl(args.qmlFile, QUrl::TolerantMode));
    }
}

UIFramework::~UIFramework()
{
    UIF_SCOPE("~UIFramework");
    ReleaseClientMessenger();
    // The work thread stops here: the running job finishes, queued ones are dropped, before the
    // QML its plug-ins' models feed goes and before the libraries those jobs call into are unloaded.
    const bool workThreadEnded = !workThread || workThread->Stop();
    if (!workThreadEnded) {
        // A job that cannot be ended is still inside a plug-in: its thread object and the plug-in
        // libraries stay for the life of the process (reachable from here, so not a leak).
        static QList<QSharedPointer<UIFWorkThread>>* const abandoned = new QList<QSharedPointer<UIFWorkThread>>;
        abandoned->append(workThread);
    }
    workThread.reset();
    delete engine;
    engine = nullptr;
    delete viewer;
    viewer = nullptr;
    rootContext = nullptr;
    {
        QMutexLocker lock(&pluginTableLock);
        pluginInfoMap.clear();
    }
    for (QPluginLoader* loader : qAsConst(pluginLoaders)) {
        const QString fileName = loader->fileName();
        if (!workThreadEnded) {
            UIF_ERROR("%s, plugin %s stays loaded: the work thread may still run its code", "~UIFramework",
                      fileName.toLocal8Bit().constData());
            delete loader; // the loader alone: the library stays loaded
            continue;
        }
        const bool unloaded = loader->unload();
        UIF_INFO("%s, unload plugin %s %s", "~UIFramework", fileName.toLocal8Bit().constData(),
                 unloaded ? "success" : "fail");
        delete loader;
    }
    pluginLoaders.clear();
}

// ---- properties -------------------------------------------------------------------------------

QString UIFramework::GetOpenglType() const
{
    return QString::fromLatin1(qgetenv("QT_OPENGL").constData());
}

QString UIFramework::GetLocaleCountry() const
{
    return QLocale::countryToString(QLocale().country());
}

QString UIFramework::GetLocaleLanguage() const
{
    return QLocale::languageToString(QLocale().language());
}

void UIFramework::SetHost(const QString& value)
{
    if (host == value)
        return;
    host = value;
    emit hostChanged(host);
}

void UIFramework::SetPort(quint16 value)
{
    if (port == value)
        return;
    port = value;
    emit portChanged(port);
}

void UIFramework::SetUsername(const QString& value)
{
    if (username == value)
        return;
    username = value;
    emit usernameChanged(username);
}

void UIFramework::SetPassword(const QString& value)
{
    if (password == value)
        return;
    password = value;
    emit passwordChanged(password);
}

void UIFramework::SetPasswordHashed(bool value)
{
    if (passwordHashed == value)
        return;
    passwordHashed = value;
    emit passwordHashedChanged(passwordHashed);
}

void UIFramework::SetAuthType(const QString& value)
{
    if (authType == value)
        return;
    authType = value;
    emit authTypeChanged(authType);
}

// ---- server link: UIFrameworkConnection.cpp; requests: UIFrameworkRouting.cpp; events:
// UIFrameworkEvents.cpp ---------------------------------------------------------------------------------

// ---- window operations ------------------------------------------------------------------------------

void UIFramework::SetWindowsFlag(Qt::WindowFlags flags)
{
    UIF_SCOPE("SetWindowsFlag");
    if (viewer)
        viewer->setFlags(flags);
}

void UIFramework::Quit()
{
    UIF_SCOPE("Quit");
    QCoreApplication::exit(0);
}

void UIFramework::showMinimized()
{
    UIF_SCOPE("showMinimized");
    if (viewer)
        viewer->showMinimized();
}

void UIFramework::showNormal()
{
    UIF_SCOPE("showNormal");
    if (viewer)
        viewer->showNormal();
}

void UIFramework::showFullScreen()
{
    UIF_SCOPE("showFullScreen");
    if (viewer)
        viewer->showFullScreen();
}

void UIFramework::viewClosed()
{
    heapRelease.request();
}

void UIFramework::resizeEvent(QResizeEvent*)
{
    UIF_SCOPE("resizeEvent");
}

void UIFramework::clearQMLComponentCache()
{
    if (engine)
        engine->clearComponentCache();
}

// ---- log sinks -----------------------------------------------------------------------------------

void UIFramework::WriteSinkRecord(int level, const QString& logMsg, const QString& category, const QString& module)
{
    // The text is handed over as an argument, never as the format: a '%' in it is written as it is.
    UIF_LOG(level, "%s",
            (QStringLiteral("~#") + category + QLatin1Char(',') + module + QStringLiteral(",%1#~").arg(level) + logMsg)
                .toLocal8Bit()
                .constData());
}

void UIFramework::LogFatal(const QString& logMsg, const QString& category, const QString& module)
{
    WriteSinkRecord(LT_LEVEL_FATAL, logMsg, category, module);
}

void UIFramework::LogError(const QString& logMsg, const QString& category, const QString& module)
{
    WriteSinkRecord(LT_LEVEL_ERROR, logMsg, category, module);
}

void UIFramework::LogInfo(const QString& logMsg, const QString& category, const QString& module)
{
    UIF_SCOPE("LogInfo");
    WriteSinkRecord(LT_LEVEL_INFO, logMsg, category, module);
}

void UIFramework::LogDebug(const QString& logMsg, const QString& category, const QString& module)
{
    WriteSinkRecord(LT_LEVEL_DEBUG, logMsg, category, module);
}

void UIFramework::LogTrace(const QString& logMsg, const QString& category, const QString& module)
{
    WriteSinkRecord(LT_LEVEL_TRACE, logMsg, category, module);
}

// ---- restart --------------------------------------------------------------------------------------

QStringList UIFramework::RestartArguments(const QStringList& arguments, bool hashed, bool keyscan)
{
    if (keyscan) {
        // That form knows neither a hash flag nor "--restarted": the latter is passed over.
        int optionsEnd = 0;
        QStringList out = ArgsInfo::keyscanArgsWithoutPassword(arguments, &optionsEnd);
        for (const QString& a : {QStringLiteral("--restarted"), QString(), QStringLiteral("-p")})
            out.insert(optionsEnd, a);
        return out;
    }
    QStringList out;
    bool positionalOnly = false; // after "--" nothing is an option
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (i == 0 || positionalOnly) {
            out << a;
            continue;
        }
        if (a == QLatin1String("--")) {
            positionalOnly = true;
            out << a;
            continue;
        }
        if (a == QLatin1String("--pwd") || a == QLatin1String("--password")) {
            ++i; // and its value
            continue;
        }
        if (a.startsWith(QLatin1String("--pwd=")) || a.startsWith(QLatin1String("--password=")) ||
            a == QLatin1String("--passwordHashed"))
            continue;
        out << a;
    }
    if (hashed)
        out << QStringLiteral("--passwordHashed");
    out << QStringLiteral("--restarted");
    return out;
}

void UIFramework::restartFramework()
{
    QCoreApplication::quit();
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.isEmpty())
        return;
    // The new copy gets the current password through its environment, which only its own user can
    // read, instead of on its command line, which every local user can.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QString::fromLatin1(kRestartPasswordVariable));
    if (!password.isEmpty())
        env.insert(QString::fromLatin1(kRestartPasswordVariable), password);
    QProcess process;
    process.setProgram(arguments.first());
    process.setArguments(RestartArguments(arguments, passwordHashed, keyscanLaunch));
    process.setProcessEnvironment(env);
    process.startDetached();
}

QByteArray UIFramework::TakeRestartPassword()
{
    return TakeSecretVariable(kRestartPasswordVariable);
}

QByteArray UIFramework::TakeSecretVariable(const char* name)
{
    char* value = std::getenv(name);
    if (!value)
        return QByteArray();
    QByteArray taken(value);
    // Wipe the bytes in place as well: unsetenv alone leaves them in the process's original
    // environment block.
    std::memset(value, 0, std::strlen(value));
    ::unsetenv(name);
    return taken;
}

bool UIFramework::userInterfaceLoaded() const
{
    if (viewer)
        return viewer->status() == QQuickView::Ready && viewer->rootObject();
    return engine && !engine->rootObjects().isEmpty();
}

// ---- QML warnings ---------------------------------------------------------------------------------

void UIFramework::handleQMLError(QStringList errorList)
{
    Q_UNUSED(errorList);
}

void UIFramework::HandleLoadQMLError(const QList<QQmlError>& warnings)
{
    QStringList list;
    for (const QQmlError& w : warnings) {
        qDebug() << w.toString();
        list << w.toString();
    }
    UIF_FATAL("%s, ====================Load QML failed=================\n%s", "HandleLoadQMLError",
              (list.join(QLatin1Char('\n')) + QLatin1Char('\n')).toLocal8Bit().constData());
    if (!ContainImageRelatedWarningsOnly(warnings))
        emit qmlErrorOccurred(list);
}

bool UIFramework::ContainImageRelatedWarningsOnly(const QList<QQmlError>& warnings)
{
    for (const QQmlError& w : warnings)
        if (!w.description().contains(QLatin1String("Failed to get image from provider:")))
            return false;
    return true;
}

// ---- plug-ins -------------------------------------------------------------------------------------

bool UIFramework::CheckMetaDataAndRetrivePluginID(const QJsonObject& metaData, bool clientOnly, QString& pluginID)
{
    UIF_SCOPE("CheckMetaDataAndRetrivePluginID");
    if (metaData.isEmpty())
        return false;
    const QJsonValue iid = metaData.value(QStringLiteral("IID"));
    if (!iid.isString() || iid.toString() != QLatin1String(kPluginIID))
        return false;
    const QJsonObject inner = metaData.value(QStringLiteral("MetaData")).toObject();
    if (!inner.contains(QStringLiteral("PluginID"))) {
        UIF_ERROR("%s, plugin meta data is invalid", "CheckMetaDataAndRetrivePluginID");
        return false;
    }
    const QJsonValue only = inner.value(QStringLiteral("ClientOnly"));
    if (only.isUndefined()) {
        if (clientOnly)
            return false;
    } else if (only.toBool(false) != clientOnly) {
        return false;
    }
    pluginID = inner.value(QStringLiteral("PluginID")).toString();
    return true;
}

bool UIFramework::InitPluginInstanceAndStoreInfo(PluginBase* plugin, const QString& pluginID, bool clientOnly)
{
    UIF_SCOPE("InitPluginInstanceAndStoreInfo");
    if (!viewer && !engine) {
        UIF_ERROR("%s, viewer/engine is NULL", "InitPluginInstanceAndStoreInfo");
        return false;
    }
    QSharedPointer<PluginInfo> info = QSharedPointer<PluginInfo>::create();
    info->clientOnly = clientOnly;
    info->pluginID = pluginID;
    QQmlContext* context = viewer ? viewer->rootContext() : engine->rootContext();
    if (!plugin->InitialPluginBase(context, this, frameworkWrapper)) {
        UIF_ERROR("%s, initial plugin %s failed", "InitPluginInstanceAndStoreInfo",
                  plugin->pluginName.toLocal8Bit().constData());
        return false;
    }
    info->plugin = plugin;
    if (!plugin->pluginName.isEmpty())
        context->setContextProperty(plugin->pluginName, plugin);
    {
        QMutexLocker lock(&pluginTableLock);
        pluginInfoMap.insert(pluginID, info);
    }
    return true;
}

void UIFramework::LoadPlugins(bool clientOnly, const QStringList& pluginIDFilter)
{
    UIF_SCOPE("LoadPlugins");
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/plugin/");
    const QStringList files = QDir(folder).entryList(QStringList{QStringLiteral("*.so")});
    for (const QString& name : files) {
        QPluginLoader* loader = new (std::nothrow) QPluginLoader(folder + name);
        if (!loader) {
            UIF_ERROR("%s, new QPluginLoader failed", "LoadPlugins");
            continue;
        }
        QString pluginID;
        if (!CheckMetaDataAndRetrivePluginID(loader->metaData(), clientOnly, pluginID)) {
            delete loader;
            continue;
        }
        UIF_INFO(clientOnly ? "%s, Create dynamic client only plugin %s" : "%s, Create dynamic pair plugin %s",
                 "LoadPlugins", name.toLocal8Bit().constData());
        if (pluginID.isEmpty() || (!pluginIDFilter.isEmpty() && !pluginIDFilter.contains(pluginID)) ||
            pluginInfoMap.contains(pluginID)) {
            UIF_ERROR("%s, plugin id is existed", "LoadPlugins");
            delete loader;
            continue;
        }
        if (!loader->load()) {
            UIF_ERROR("Load plugin %s failed, %s", name.toLocal8Bit().constData(),
                      loader->errorString().toLocal8Bit().constData());
            delete loader;
            continue;
        }
        PluginBase* plugin = qobject_cast<PluginBase*>(loader->instance());
        if (plugin)
            InitPluginInstanceAndStoreInfo(plugin, pluginID, clientOnly);
        else
            UIF_ERROR("%s, plugin %s has no plugin object", "LoadPlugins", name.toLocal8Bit().constData());
        // Kept even when the plug-in did not initialise: the library is loaded and unloads at exit.
        pluginLoaders.append(loader);
    }
    if (files.size() == pluginInfoMap.size())
        emit allPluginsLoaded();
}

void UIFramework::LoadStaticPlugins(bool clientOnly)
{
    UIF_SCOPE("LoadStaticPlugins");
    const QVector<QStaticPlugin> statics = QPluginLoader::staticPlugins();
    for (const QStaticPlugin& entry : statics) {
        QString pluginID;
        if (!CheckMetaDataAndRetrivePluginID(entry.metaData(), clientOnly, pluginID))
            continue;
        UIF_INFO(clientOnly ? "%s, Create static client only plugin %s" : "%s, Create static pair plugin %s",
                 "LoadStaticPlugins", pluginID.toLocal8Bit().constData());
        if (pluginID.isEmpty() || pluginInfoMap.contains(pluginID)) {
            UIF_ERROR("%s, plugin id is existed", "LoadStaticPlugins");
            continue;
        }
        PluginBase* plugin = qobject_cast<PluginBase*>(entry.instance());
        if (plugin)
            InitPluginInstanceAndStoreInfo(plugin, pluginID, clientOnly);
        else
            UIF_ERROR("%s, plugin %s has no plugin object", "LoadStaticPlugins", pluginID.toLocal8Bit().constData());
    }
}

PluginBase* UIFramework::GetObjPtr(const QString& pluginID)
{
    UIF_SCOPE("GetObjPtr");
    {
        QMutexLocker lock(&pluginTableLock); // also called by jobs on the work thread
        const auto it = pluginInfoMap.constFind(pluginID);
        if (it != pluginInfoMap.constEnd())
            return it.value()->plugin;
    }
    static NullPlugin nullPluginInstance; // guarded local static: safe from the work thread
    return &nullPluginInstance;
}
