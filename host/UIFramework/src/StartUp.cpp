#include "StartUp.h"

#include "ArgsInfo.h"
#include "LogModules.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <dlfcn.h>

namespace {
void* g_mainLogLibrary = nullptr;
tLogTraceInterface* g_mainLogInterface = nullptr;
} // namespace

tLogTraceInterface* StartUp::connectLogging(const QString& settingsPath)
{
    if (!g_mainLogLibrary)
        g_mainLogLibrary = dlopen(KESL_LIB_PRAXLOGUTL, RTLD_LAZY);
    if (!g_mainLogLibrary)
        return nullptr;
    auto get = reinterpret_cast<LogTrace_GetGlobalObject_t>(dlsym(g_mainLogLibrary, LT_ENTRY_GET_GLOBAL_OBJECT));
    if (get)
        get(nullptr, &g_mainLogInterface);
    if (g_mainLogInterface) {
        const QByteArray path = settingsPath.toUtf8();
        if (g_mainLogInterface->LT_SetLogOption) {
            g_mainLogInterface->LT_SetLogOption(g_mainLogInterface->handle, LT_OPT_SETTINGS_FILE,
                                                const_cast<char*>(path.constData()), nullptr);
            g_mainLogInterface->LT_SetLogOption(g_mainLogInterface->handle, LT_OPT_REGISTER_MODULE,
                                                const_cast<char*>("UIFramework"), &g_nGivenModIdUIFramework);
        }
        g_ptTraceInfoUIFramework = g_mainLogInterface;
        praxlog::BindGate(g_mainLogLibrary, g_mainLogInterface, &praxlog::g_moduleGate);
    }
    return g_mainLogInterface;
}

void StartUp::applyRenderingEnvironment(const ArgsInfo& args)
{
    if (!args.qsgRenderLoop.isEmpty())
        qputenv("QSG_RENDER_LOOP", args.qsgRenderLoop.toLocal8Bit());
    if (!args.openglType.isEmpty())
        qputenv("QT_OPENGL", args.openglType.toLocal8Bit());
    if (!args.anglePlatform.isEmpty())
        qputenv("QT_ANGLE_PLATFORM", args.anglePlatform.toLocal8Bit());
}

void StartUp::prepareLogFolder(tLogTraceInterface* logger, const QByteArray& folder)
{
    if (logger && logger->handle && logger->LT_SetLogOption)
        logger->LT_SetLogOption(logger->handle, LT_OPT_LOG_FOLDER, const_cast<char*>(folder.constData()), nullptr);
    // Created whether or not a logger is present; a failure is not reported and the start goes on.
    QDir().mkpath(QFile::decodeName(folder));
}

QByteArray crashDumpPath(const QString& appName)
{
    QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    path += QStringLiteral("/%1 Inc/%2/Client/").arg(QStringLiteral("KORVANE"), QStringLiteral("KESL"));
    path += appName + QStringLiteral("/Log");
    return QFile::encodeName(path);
}
