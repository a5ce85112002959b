#pragma once
// The start-up options of the host program and their two command-line forms.

#include <QString>
#include <QStringList>
#include <cstdint>

class QApplication;
class QCoreApplication;

class ArgsInfo {
public:
    bool fullDump = false;
    bool secureWebSocket = true;
    bool ignoreSslError = true;
    bool restarted = false;
    bool keyscanLaunch = false; // set by the keyscan form
    bool isStandalone = false;
    QString standaloneIniPath;
    bool passwordHashed = false;
    uint32_t uiUpdateInterval = 0;
    QString qmlFile;
    QStringList rccFiles;
    QStringList dbusServices;
    int32_t loadType = 1;
    QString language;
    QString languageQmPath;
    QString qsgRenderLoop;
    QString openglType;
    QString anglePlatform;
    QString mapsScript; // the online map's script address; empty: the provider's
    QString host;
    uint64_t port = 0;
    QString username;
    QString password;
    QString authType;
    int32_t doubleClickInterval = 400;
    int32_t uiRemoteCtrlPort = -1;
    QString cameraId;
    QString operationMode;
    uint32_t startTimestamp = 0;
    uint32_t endTimestamp = 0;

    // Parses the application's arguments. false: the program is to stop (help, missing value, a value
    // the program cannot use for an option it knows); the record is then left untouched.
    static bool parseArgs(const QCoreApplication& app, ArgsInfo& info);
    // The same on an explicit argument list (program path first).
    static bool parseArgList(const QStringList& arguments, ArgsInfo& info);
    // The keyscan launch form: 0 keyscan launch (record filled), 1 stop, 2 not a keyscan launch.
    static int parseKeyscanArgs(const QCoreApplication& app, ArgsInfo& info);
    static int parseKeyscanArgList(const QStringList& arguments, ArgsInfo& info);
    // A keyscan command line without its password option (in any of its spellings) and the option's
    // value; every other argument stays as it is. `optionsEnd` gets the index in the result where the
    // options end (a "--" or the end of the list).
    static QStringList keyscanArgsWithoutPassword(const QStringList& arguments, int* optionsEnd = nullptr);

    // Why `host` cannot name the server (a path, a user name, a port, control characters, too long),
    // empty when it is a host name or an IPv4 or IPv6 address.
    static QString hostProblem(const QString& host);

    // The parsed options as 18 lines for the log. The password is never shown: a mask stands in its place.
    QString parsedResult() const;

    static constexpr int32_t kUrcpNotGiven = 2147483647;
    static const char* const kPasswordMask;
};
