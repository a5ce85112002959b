#pragma once
// Pieces of the host's start-up that main() runs in order.

#include <QByteArray>
#include <QString>
#include <QStringList>

class ArgsInfo;
struct tLogTraceInterface;

namespace StartUp {

// Opens the logging library (once per process; the handle is never closed), fetches its interface,
// hands it the settings file and registers "UIFramework" again (same id as at load time).
// Returns the interface, or null when the library or its entry point is missing.
tLogTraceInterface* connectLogging(const QString& settingsPath);

// The program file's absolute path, known before the application object exists (the link the system
// keeps for the running process, else `argv0` as given).
QString programPath(const char* argv0);

// The process arguments as the application object will list them: argv in the local 8-bit encoding,
// without the options that Qt's GUI application takes for itself (-platform, -style, -reverse, ...).
// The command line is read before that object exists, and those options are not ours to parse.
QStringList programArguments(int argc, char** argv);

// True when the window system the GUI application would connect to is plainly absent: the X11 platform
// (Qt's default here, or named by -platform or QT_QPA_PLATFORM) with no DISPLAY set. Qt would abort.
bool displayMissing(int argc, char** argv);

// Sets QSG_RENDER_LOOP, QT_OPENGL and QT_ANGLE_PLATFORM from the options that are not empty.
void applyRenderingEnvironment(const ArgsInfo& args);

// Hands the log folder to the logger (when present) and creates it.
void prepareLogFolder(tLogTraceInterface* logger, const QByteArray& folder);

} // namespace StartUp

// The per-user log folder for an application: <Documents>/KORVANE Inc/KESL/Client/<appName>/Log,
// in the file-system encoding (so that folders named in any script survive the round trip).
QByteArray crashDumpPath(const QString& appName);
