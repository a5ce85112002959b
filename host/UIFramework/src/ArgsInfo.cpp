#include "ArgsInfo.h"

#include "LogModules.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QHostAddress>
#include <QRegularExpression>
#include <QUrl>

#include <cstdio>

#include <memory>
#include <vector>

const char* const ArgsInfo::kPasswordMask = "********";

namespace {

struct OptionSpec {
    QStringList names;
    const char* description;
    const char* valueName; // null for a flag
    bool hidden = false;   // accepted, not listed in the help
};

// Registered in this order after the help option; also their order in the help text.
const std::vector<OptionSpec>& optionSpecs()
{
    static const std::vector<OptionSpec> specs = {
        {{"f", "F"}, "Dump full memory or not", nullptr},
        {{"s"}, "Use SSL WebSocket(default)", nullptr},
        {{"n", "nonsecure"}, "Use non-SSL WebSocket", nullptr},
        {{"c", "check-cert"}, "Check SSL certificate, not to ignore SSL error.", nullptr},
        {{"a", "auth-type"},
         "connect to PluginServer with <type> authentication mechanism which provided by KESL, <type> must be "
         "'basic' (default) or 'ad'",
         "type"},
        {{"d", "dbus-services"}, "wait dbus services <ds1, ds2, ...> ready when UIF startup (Linux only)",
         "ds1, ds2, ..."},
        {{"q", "qml"}, "load QML file <name> when UIFramework startup", "name"},
        {{"r", "rcc"}, "load resource files <rcc1,rcc2,...> when UIF startup", "rcc1,rcc2,..."},
        {{"l", "load-type"}, "load QML source by 'engine' (default) or 'viewer' (deprecated)", "type"},
        {{"host"}, "PluginServer connection host ip", "ip"},
        {{"user"}, "PluginServer connection user name", "name"},
        {{"pwd", "password"}, "PluginServer connection password", "password"},
        {{"port"}, "PluginServer connection port", "port"},
        {{"lang", "language"}, "UI language", "language"},
        {{"qsg-render-loop"}, "QSG Render Loop <type>, 'basic', 'windows' or 'thread'", "type"},
        {{"o", "qt-opengl"},
         "Select OpenGL <type>, 'angle', 'desktop' or 'software', default is not set and selected by system "
         "environment.",
         "type"},
        {{"anglePlatform"},
         "Select QT_ANGLE_PLATFORM <type>, default is not set and selected by system environment.", "type"},
        {{"langQmPath"}, "UI language qm file path", "qm file path"},
        // The older spelling of --langQmPath: its name holds spaces, which read in the help as an
        // option and two arguments.
        {{"language qm file path"}, "UI language qm file path", "qm file path", true},
        {{"std"}, "Startup as a standalone player", nullptr},
        {{"stdPath"}, "Path to a Standalone.ini", "stdPath"},
        {{"restarted"}, "Framework restarted", nullptr},
        {{"passwordHashed"}, "Password is hashed", nullptr},
        {{"dbclick-int", "double-click-interval"}, "Set double click <interval>, default is 200ms", "interval"},
        {{"urcp"}, "Start UI Remote Control with <urcPort>, default port is used if this is not set", "urcPort"},
        {{"maps-script"},
         "Load the online map's script from <address> (http or https) instead of the map provider's, e.g. a "
         "stand-in on a network without internet access",
         "address"},
    };
    return specs;
}

void writeHelp(const QCommandLineParser& parser, const QStringList& arguments)
{
    // The parser takes the program's name from the application object, and the command line is read
    // before the program makes one: a plain core application stands in for the moment (the program
    // ends right after the help text).
    std::unique_ptr<QCoreApplication> app;
    QByteArray name = arguments.value(0).toLocal8Bit();
    int argc = 1;
    char* argv[] = {name.data(), nullptr};
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);
    qDebug().noquote() << QString::fromLocal8Bit(parser.helpText().toLocal8Bit());
}

// A value as a message may quote it: control characters escaped, at most 40 characters.
QString quoted(const QString& value)
{
    QString out;
    for (const QChar c : value.left(40)) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    if (value.size() > 40)
        out += QStringLiteral("...");
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// A value the program cannot use for an option it knows: said on the log and on standard error
// (the program stops before there is a window to tell it in).
void reportBadValue(const QString& text)
{
    UIF_ERROR("%s, %s", "parseArgs", text.toLocal8Bit().constData());
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

} // namespace

QString ArgsInfo::hostProblem(const QString& host)
{
    static const QRegularExpression ipv4(QStringLiteral(
        "^(([0-9]|[1-9][0-9]|1[0-9]{2}|2[0-4][0-9]|25[0-5])\\.){3}([0-9]|[1-9][0-9]|1[0-9]{2}|2[0-4][0-9]|25[0-5])$"));
    // Labels of letters, digits and inner hyphens, at most 63 characters each.
    static const QRegularExpression hostName(QStringLiteral(
        "^([A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?\\.)*[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?\\.?$"));
    if (host.size() > 253)
        return QStringLiteral("is longer than a host name can be (253 characters)");
    for (const QChar c : host)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QStringLiteral("holds a control character (a line break?)");
    if (ipv4.match(host).hasMatch() || hostName.match(host).hasMatch())
        return QString();
    // An IPv6 address, with or without its brackets.
    QString bare = host;
    if (bare.startsWith(QLatin1Char('[')) && bare.endsWith(QLatin1Char(']')))
        bare = bare.mid(1, bare.size() - 2);
    QHostAddress address;
    if (bare.contains(QLatin1Char(':')) && address.setAddress(bare) &&
        address.protocol() == QAbstractSocket::IPv6Protocol)
        return QString();
    if (host.contains(QLatin1Char('/')) || host.contains(QLatin1Char('\\')))
        return QStringLiteral("is a path or URL, not a host name or IP address");
    if (host.contains(QLatin1Char('@')))
        return QStringLiteral("holds a user name: give it with --user");
    if (host.contains(QLatin1Char(':')))
        return QStringLiteral("holds a port: give it with --port");
    return QStringLiteral("is not a host name or IP address");
}

bool ArgsInfo::parseArgs(const QCoreApplication& app, ArgsInfo& info)
{
    Q_UNUSED(app);
    return parseArgList(QCoreApplication::arguments(), info);
}

bool ArgsInfo::parseArgList(const QStringList& arguments, ArgsInfo& info)
{
    UIF_SCOPE("parseArgs");

    QCommandLineParser parser;
    const QCommandLineOption helpOption = parser.addHelpOption();
    std::vector<std::unique_ptr<QCommandLineOption>> options;
    for (const OptionSpec& option : optionSpecs()) {
        auto opt = option.valueName
                       ? std::make_unique<QCommandLineOption>(option.names, QString::fromUtf8(option.description),
                                                              QString::fromUtf8(option.valueName))
                       : std::make_unique<QCommandLineOption>(option.names, QString::fromUtf8(option.description));
        if (option.names.first() == QLatin1String("langQmPath"))
            opt->setDefaultValue(QStringLiteral("language"));
        if (option.hidden)
            opt->setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(*opt);
        options.push_back(std::move(opt));
    }
    auto opt = [&options](const char* name) -> const QCommandLineOption& {
        for (const auto& o : options)
            if (o->names().contains(QLatin1String(name)))
                return *o;
        Q_UNREACHABLE();
    };

    if (!parser.parse(arguments)) {
        if (parser.errorText().contains(QLatin1String("Missing value"), Qt::CaseInsensitive)) {
            UIF_ERROR("%s, Stop this program due to \"Missing value\" while parsing arguments.", "parseArgs");
            writeHelp(parser, arguments);
            return false;
        }
        // Unknown options and values given to flags are ignored: go on with what was recognised.
    }
    if (parser.isSet(helpOption)) {
        writeHelp(parser, arguments);
        return false;
    }

    auto valueOrEmpty = [&](const char* name) { return parser.isSet(opt(name)) ? parser.value(opt(name)) : QString(); };

    // A value that cannot name the server stops the start here, with the reason, instead of an
    // attempt that fails later with no word of why. An empty value counts as not given.
    const QString hostValue = valueOrEmpty("host");
    if (!hostValue.isEmpty()) {
        const QString problem = hostProblem(hostValue);
        if (!problem.isEmpty()) {
            reportBadValue(QStringLiteral("--host %1 %2.").arg(quoted(hostValue), problem));
            return false;
        }
    }
    const QString mapsScript = valueOrEmpty("maps-script");
    if (!mapsScript.isEmpty()) {
        const QUrl address(mapsScript, QUrl::StrictMode);
        const QString scheme = address.scheme().toLower();
        if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
            address.host().isEmpty() || address.hasQuery() || address.hasFragment()) {
            reportBadValue(QStringLiteral("--maps-script %1 is not an http or https address of a script (without a "
                                          "query: the map adds its own).")
                               .arg(quoted(mapsScript)));
            return false;
        }
    }
    const QString portValue = valueOrEmpty("port");
    bool portOk = true;
    const uint port = portValue.toUInt(&portOk, 10);
    if (!portValue.isEmpty() && (!portOk || port > 65535 || !portValue.at(0).isDigit())) {
        reportBadValue(QStringLiteral("--port %1 is not a port number (0 to 65535).").arg(quoted(portValue)));
        return false;
    }

    info.fullDump = parser.isSet(opt("f"));
    info.secureWebSocket = !parser.isSet(opt("nonsecure"));
    info.ignoreSslError = !parser.isSet(opt("check-cert"));

    const QString authType = valueOrEmpty("auth-type");
    info.authType = authType.isEmpty() ? QStringLiteral("basic") : authType;

    info.dbusServices = valueOrEmpty("dbus-services").split(QLatin1Char(','), Qt::KeepEmptyParts);

    const QString qml = valueOrEmpty("qml");
    info.qmlFile = qml.isEmpty() ? QStringLiteral("qrc:///Kesl2/main.qml") : qml;

    info.rccFiles = valueOrEmpty("rcc").split(QLatin1Char(','), Qt::KeepEmptyParts);

    const QString loadType = valueOrEmpty("load-type");
    info.loadType = (loadType.isEmpty() || loadType.toLower() == QLatin1String("engine")) ? 1 : 0;

    info.host = hostValue;
    info.mapsScript = mapsScript;
    info.username = valueOrEmpty("user");
    info.password = valueOrEmpty("pwd");
    // Checked above: absent or empty gives 0, anything else fits in 16 bits.
    info.port = portValue.isEmpty() ? 0 : port;

    info.language = valueOrEmpty("lang");
    info.qsgRenderLoop = valueOrEmpty("qsg-render-loop");
    info.openglType = valueOrEmpty("qt-opengl");
    info.anglePlatform = valueOrEmpty("anglePlatform");
    // Absent: the option's default "language"; given empty: empty.
    info.languageQmPath = parser.isSet(opt("language qm file path")) ? parser.value(opt("language qm file path"))
                                                                     : parser.value(opt("langQmPath"));
    info.isStandalone = parser.isSet(opt("std"));
    info.standaloneIniPath = valueOrEmpty("stdPath");
    info.restarted = parser.isSet(opt("restarted"));
    info.passwordHashed = parser.isSet(opt("passwordHashed"));

    {
        const QString v = valueOrEmpty("double-click-interval");
        info.doubleClickInterval = v.isEmpty() ? 400 : v.toInt(nullptr, 10);
    }
    {
        bool ok = false;
        const int v = valueOrEmpty("urcp").toInt(&ok, 10);
        info.uiRemoteCtrlPort = (ok && v >= 0 && v <= 65535) ? v : kUrcpNotGiven;
    }
    return true;
}

int ArgsInfo::parseKeyscanArgs(const QCoreApplication& app, ArgsInfo& info)
{
    Q_UNUSED(app);
    return parseKeyscanArgList(QCoreApplication::arguments(), info);
}

namespace {

// Seconds since the epoch of the local moment "MMddyyyy" + "hhmmss"; all bits set when the text is
// not such a moment or the moment does not fit an unsigned 32-bit count from 1970.
uint32_t keyscanTimestamp(const QString& date, const QString& time)
{
    const QDateTime moment =
        QDateTime::fromString(date + time, QStringLiteral("MMddyyyyhhmmss"));
    if (!moment.isValid())
        return 0xFFFFFFFFu;
    const qint64 secs = moment.toSecsSinceEpoch();
    if (secs < 0 || secs >= 0xFFFFFFFFLL)
        return 0xFFFFFFFFu;
    return static_cast<uint32_t>(secs);
}

} // namespace

namespace {

// The keyscan form's options, in the order of its help text. Every one takes a value.
enum KeyscanOption { KsServer, KsCamera, KsMode, KsUser, KsPassword, KsStartDate, KsStartTime, KsEndDate, KsEndTime,
                     KsQml, KsOptionCount };

const std::vector<QCommandLineOption>& keyscanOptions()
{
    static const std::vector<QCommandLineOption> options = {
        {{"s", "S"}, QStringLiteral("IP Address"), QStringLiteral("ip")},
        {{"c", "C"}, QStringLiteral("Camera ID"), QStringLiteral("camera ID")},
        {{"m", "M"}, QStringLiteral("Mode of operation"), QStringLiteral("mode")},
        {{"u", "U"}, QStringLiteral("User name"), QStringLiteral("user name")},
        {{"p", "P"}, QStringLiteral("Password"), QStringLiteral("password")},
        {{"d", "D"}, QStringLiteral("Start date"), QStringLiteral("start date")},
        {{"b", "B"}, QStringLiteral("Start time"), QStringLiteral("start time")},
        {{"o", "O"}, QStringLiteral("End date"), QStringLiteral("end date")},
        {{"e", "E"}, QStringLiteral("End time"), QStringLiteral("end time")},
        {{"q", "qml"}, QStringLiteral("load QML file <name> when UIFramework startup"), QStringLiteral("name")},
    };
    return options;
}

// The keyscan option an argument names (-x, -xVALUE, -x=VALUE, --name, --name=VALUE), KsOptionCount
// when none; `inlineValue` tells whether the value is part of the argument.
int keyscanOptionOf(const QString& argument, bool& inlineValue)
{
    inlineValue = false;
    if (argument.size() < 2 || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("--"))
        return KsOptionCount;
    QString name;
    if (argument.startsWith(QLatin1String("--"))) {
        const int eq = argument.indexOf(QLatin1Char('='));
        name = eq < 0 ? argument.mid(2) : argument.mid(2, eq - 2);
        inlineValue = eq >= 0;
    } else {
        name = argument.mid(1, 1);
        inlineValue = argument.size() > 2;
    }
    const auto& options = keyscanOptions();
    for (int i = 0; i < KsOptionCount; ++i)
        if (options[size_t(i)].names().contains(name))
            return i;
    return KsOptionCount;
}

} // namespace

QStringList ArgsInfo::keyscanArgsWithoutPassword(const QStringList& arguments, int* optionsEnd)
{
    QStringList out;
    if (optionsEnd)
        *optionsEnd = -1;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (i == 0) {
            out << a;
            continue;
        }
        if (a == QLatin1String("--")) { // the rest is positional
            if (optionsEnd)
                *optionsEnd = out.size();
            out << arguments.mid(i);
            break;
        }
        bool inlineValue = false;
        const int option = keyscanOptionOf(a, inlineValue);
        // Every keyscan option takes a value: the next argument, whatever it looks like.
        const bool nextIsValue = option != KsOptionCount && !inlineValue && i + 1 < arguments.size();
        if (option == KsPassword) {
            i += nextIsValue ? 1 : 0;
            continue;
        }
        out << a;
        if (nextIsValue)
            out << arguments.at(++i);
    }
    if (optionsEnd && *optionsEnd < 0)
        *optionsEnd = out.size();
    return out;
}

int ArgsInfo::parseKeyscanArgList(const QStringList& arguments, ArgsInfo& info)
{
    UIF_SCOPE("parseKeyscanArgs");

    QCommandLineParser parser;
    const QCommandLineOption helpOption = parser.addHelpOption();
    const auto& options = keyscanOptions();
    for (const QCommandLineOption& o : options)
        parser.addOption(o);
    const QCommandLineOption& server = options[KsServer];
    const QCommandLineOption& camera = options[KsCamera];
    const QCommandLineOption& mode = options[KsMode];
    const QCommandLineOption& user = options[KsUser];
    const QCommandLineOption& password = options[KsPassword];
    const QCommandLineOption& startDate = options[KsStartDate];
    const QCommandLineOption& startTime = options[KsStartTime];
    const QCommandLineOption& endDate = options[KsEndDate];
    const QCommandLineOption& endTime = options[KsEndTime];
    const QCommandLineOption& qml = options[KsQml];

    const bool parsed = parser.parse(arguments);
    for (const QCommandLineOption* o : {&server, &camera, &mode, &user, &password})
        if (!parser.isSet(*o))
            return 2;

    if (!parsed && parser.errorText().contains(QLatin1String("Missing value"), Qt::CaseInsensitive)) {
        UIF_ERROR("%s, Stop this program due to \"Missing value\" while parsing arguments.", "parseKeyscanArgs");
        writeHelp(parser, arguments);
        return 1;
    }
    if (parser.isSet(helpOption)) {
        writeHelp(parser, arguments);
        return 1;
    }

    static const QRegularExpression ipPattern(QStringLiteral(
        "^(([0-9]|[1-9][0-9]|1[0-9]{2}|2[0-4][0-9]|25[0-5])\\.){3}([0-9]|[1-9][0-9]|1[0-9]{2}|2[0-4][0-9]|25[0-5])$"));
    static const QRegularExpression hostPattern(QStringLiteral(
        "^(([a-zA-Z0-9]|[a-zA-Z0-9][a-zA-Z0-9\\-]*[a-zA-Z0-9])\\.)*([A-Za-z0-9]|[A-Za-z0-9][A-Za-z0-9\\-]*[A-Za-z0-9])$"));
    static const QRegularExpression portPattern(
        QStringLiteral("^([0-9]{1,4}|[1-5][0-9]{4}|6[0-4][0-9]{3}|65[0-4][0-9]{2}|655[0-2][0-9]|6553[0-5])$"));

    const QStringList parts = parser.value(server).split(QLatin1Char(':'), Qt::KeepEmptyParts);
    const QString host = parts.value(0);
    if (!ipPattern.match(host).hasMatch() && !hostPattern.match(host).hasMatch())
        return 1;
    uint64_t port = 3443;
    if (parts.size() > 1) {
        if (!portPattern.match(parts[1]).hasMatch())
            return 1;
        port = parts[1].toUInt(nullptr, 10);
    }

    info.keyscanLaunch = true;
    info.authType = QStringLiteral("basic");
    info.host = host;
    info.port = port;
    info.username = parser.value(user);
    info.password = parser.value(password);
    info.doubleClickInterval = 400;
    info.qsgRenderLoop = QString();
    info.loadType = 1;
    const QString qmlFile = parser.value(qml);
    info.qmlFile = qmlFile.isEmpty() ? QStringLiteral("qrc:///Kesl2/main.qml") : qmlFile;
    info.uiRemoteCtrlPort = kUrcpNotGiven;
    info.cameraId = QStringLiteral("C_%1").arg(parser.value(camera));
    info.operationMode = parser.value(mode);
    info.startTimestamp = keyscanTimestamp(parser.value(startDate), parser.value(startTime));
    info.endTimestamp = keyscanTimestamp(parser.value(endDate), parser.value(endTime));
    return 0;
}

QString ArgsInfo::parsedResult() const
{
    auto orSystem = [](const QString& v) { return v.isEmpty() ? QStringLiteral("Set by system environment") : v; };
    QStringList lines;
    lines << QStringLiteral("[Full Dump]: %1").arg(fullDump ? 1 : 0)
          << QStringLiteral("[Secure WebSocket]: %1").arg(secureWebSocket ? 1 : 0)
          << QStringLiteral("[Ignore SSL error]: %1").arg(ignoreSslError ? 1 : 0)
          << QStringLiteral("[UI Update Interval]: %1").arg(uiUpdateInterval)
          << QStringLiteral("[QML File]: %1").arg(qmlFile)
          << QStringLiteral("[RCC File List]: %1").arg(rccFiles.join(QStringLiteral(", ")))
          << QStringLiteral("[Load Type]: %1").arg(loadType)
          << QStringLiteral("[Language]: %1").arg(language)
          << QStringLiteral("[Language qm file Path]: %1").arg(languageQmPath)
          << QStringLiteral("[Host]: %1").arg(host)
          << QStringLiteral("[Port]: %1").arg(static_cast<qulonglong>(port))
          << QStringLiteral("[User]: %1").arg(username)
          // The password (or its hash) is a secret: the log shows whether one was given, never its value.
          << QStringLiteral("[Pass]: %1").arg(password.isEmpty() ? QString() : QString::fromLatin1(kPasswordMask))
          << QStringLiteral("[Authentication Type]: %1").arg(authType)
          << QStringLiteral("[QSG Render Loop]: %1").arg(qsgRenderLoop)
          << QStringLiteral("[Qt OpenGL]: %1").arg(orSystem(openglType))
          << QStringLiteral("[Qt Angle Platform]: %1").arg(orSystem(anglePlatform))
          << QStringLiteral("[UI Remote Control Port]: %1").arg(uiRemoteCtrlPort);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
