#pragma once
// Shared pieces of the process tests: a copy of Kesl2 in a temporary folder, an environment that keeps
// the program's per-user files and log inside that folder, and the records of the capture logger.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

namespace ProgramSandbox {

// The libraries the program finds beside itself: the compiled user interface it is linked with, and the
// node index, whose QML module (imported by the main panel's scripts) names its plug-in library there.
inline QStringList programLibraries()
{
    return {QStringLiteral("libkesl2_qml.so"), QStringLiteral("libkesl2_qml_items.so"), QStringLiteral("libNodeIndex.so")};
}

// Links the program's libraries (programLibraries()) from the folder of `programSource` into `bin`;
// false when one that is there could not be linked.
inline bool linkProgramLibraries(const QString& programSource, const QString& bin)
{
    const QDir built = QFileInfo(programSource).absoluteDir();
    for (const QString& name : programLibraries()) {
        if (built.exists(name) && !QFile::link(built.absoluteFilePath(name), bin + "/" + name))
            return false;
    }
    return true;
}

// Copies the program into <dir>/bin (with an empty plugin/ folder) with its libraries linked beside
// it and, when withLogger is set, the capture logger as the logging library. Returns the program's
// path, empty on failure.
inline QString stageProgram(const QTemporaryDir& dir, const QString& programSource, const QString& loggerSource,
                            bool withLogger)
{
    const QString bin = dir.filePath("bin");
    QDir().mkpath(bin + "/plugin");
    const QString program = bin + "/Kesl2";
    if (!QFile::copy(programSource, program) || !linkProgramLibraries(programSource, bin))
        return QString();
    QFile::setPermissions(program, QFile::permissions(programSource));
    if (withLogger && !QFile::copy(loggerSource, bin + "/libPraxLogUtl.so"))
        return QString();
    return program;
}

// Copies every file under `from` to the same place under `to` (the outside QML modules beside a
// staged program: <bin>/qml). False when a file could not be copied.
inline bool copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + "/" + QDir(from).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(source, target))
            return false;
    }
    return true;
}

// HOME and the XDG folders inside the temporary folder, the offscreen platform, the capture file.
inline QProcessEnvironment environment(const QTemporaryDir& dir, const QString& captureFile)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The software GL driver's compiled shaders stay in the machine's cache: in a fresh cache folder
    // every start of the program on a display compiles them again (a second of processor time under
    // the sanitizers). They hold nothing of the program's own.
    if (!env.contains("MESA_SHADER_CACHE_DIR"))
        env.insert("MESA_SHADER_CACHE_DIR", env.value("XDG_CACHE_HOME", QDir::homePath() + "/.cache"));
    env.insert("HOME", dir.filePath("home"));
    env.insert("XDG_CONFIG_HOME", dir.filePath("home/.config"));
    env.insert("XDG_DATA_HOME", dir.filePath("home/.local/share"));
    env.insert("XDG_CACHE_HOME", dir.filePath("home/.cache"));
    env.insert("XDG_RUNTIME_DIR", dir.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("PRAX_CAPTURE_FILE", captureFile);
    env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    env.remove("LD_LIBRARY_PATH");
    env.remove("QML_IMPORT_PATH");
    return env;
}

// The capture logger's whole output.
inline QString captured(const QString& captureFile)
{
    QFile f(captureFile);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The texts of the captured records, "<level> <text>", in order.
inline QStringList records(const QString& captureFile)
{
    static const QRegularExpression rec(R"(^REC (\d+) \d+ \S+:\d+ (.*)$)");
    QStringList out;
    for (const QString& line : captured(captureFile).split('\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = rec.match(line);
        if (m.hasMatch())
            out << m.captured(1) + ' ' + m.captured(2);
    }
    return out;
}

// Ids of running processes whose program is `program` (a staged copy: only this test's processes).
inline QList<qint64> processesOf(const QString& program)
{
    QList<qint64> pids;
    const QString target = QFileInfo(program).canonicalFilePath();
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (ok && QFileInfo("/proc/" + entry + "/exe").symLinkTarget() == target)
            pids << pid;
    }
    return pids;
}

// The bytes of /proc/<pid>/<name> (cmdline, environ).
inline QByteArray procFile(qint64 pid, const char* name)
{
    QFile f(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace ProgramSandbox
