#include "StartUp.h"

#include "ArgsInfo.h"
#include "LogModules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstring>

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

QString StartUp::programPath(const char* argv0)
{
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    if (self.exists())
        return self.canonicalFilePath();
    return QFileInfo(QString::fromLocal8Bit(argv0)).absoluteFilePath();
}

namespace {

// The options Qt's GUI application (and its X11 platform) removes from the command line, one or two
// dashes, with their values: a separate argument, or after "=".
const char* const kQtValueOptions[] = {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                                       "geometry", "qwindowtitle", "title", "qwindowicon", "icon", "session",
                                       "display", "name", "style", "stylesheet", "qmljsdebugger", "visual"};
const char* const kQtFlags[] = {"reverse", "testability", "widgetcount", "sync", "nograb", "dograb"};

// The option name of a Qt option argument ("-platform", "--style=x"), null when it is none; `inlineValue`
// tells whether its value is part of the argument.
const char* qtOption(const char* arg, bool& takesValue, bool& inlineValue)
{
    if (arg[0] != '-')
        return nullptr;
    const char* name = arg[1] == '-' ? arg + 2 : arg + 1;
    const char* eq = std::strchr(name, '=');
    const size_t len = eq ? size_t(eq - name) : std::strlen(name);
    inlineValue = eq != nullptr;
    for (const char* option : kQtValueOptions)
        if (std::strlen(option) == len && std::strncmp(option, name, len) == 0) {
            takesValue = true;
            return option;
        }
    for (const char* flag : kQtFlags)
        if (!eq && std::strcmp(flag, name) == 0) {
            takesValue = false;
            return flag;
        }
    return nullptr;
}

} // namespace

QStringList StartUp::programArguments(int argc, char** argv)
{
    QStringList out;
    for (int i = 0; i < argc; ++i) {
        bool takesValue = false, inlineValue = false;
        if (i > 0 && qtOption(argv[i], takesValue, inlineValue)) {
            if (takesValue && !inlineValue)
                ++i;
            continue;
        }
        out << QString::fromLocal8Bit(argv[i]);
    }
    return out;
}

bool StartUp::displayMissing(int argc, char** argv)
{
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    bool displayNamed = !qgetenv("DISPLAY").isEmpty();
    for (int i = 1; i < argc; ++i) {
        bool takesValue = false, inlineValue = false;
        const char* option = qtOption(argv[i], takesValue, inlineValue);
        if (!option || !takesValue)
            continue;
        const QByteArray value = inlineValue ? QByteArray(std::strchr(argv[i], '=') + 1)
                                             : QByteArray(i + 1 < argc ? argv[++i] : "");
        if (std::strcmp(option, "platform") == 0)
            platform = value;
        else if (std::strcmp(option, "display") == 0)
            displayNamed = displayNamed || !value.isEmpty();
    }
    // "name:plugin options", or a list of names to try in order: the first one decides.
    const QByteArray first = platform.split(';').first().split(':').first().trimmed();
    const bool x11 = first.isEmpty() || first == "xcb";
    return x11 && !displayNamed;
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
