#pragma once
// Pieces of the host's start-up that main() runs in order.

#include <QByteArray>
#include <QString>

class ArgsInfo;
struct tLogTraceInterface;

namespace StartUp {

// Opens the logging library (once per process; the handle is never closed), fetches its interface,
// hands it the settings file and registers "UIFramework" again (same id as at load time).
// Returns the interface, or null when the library or its entry point is missing.
tLogTraceInterface* connectLogging(const QString& settingsPath);

// Sets QSG_RENDER_LOOP, QT_OPENGL and QT_ANGLE_PLATFORM from the options that are not empty.
void applyRenderingEnvironment(const ArgsInfo& args);

// Hands the log folder to the logger (when present) and creates it.
void prepareLogFolder(tLogTraceInterface* logger, const QByteArray& folder);

} // namespace StartUp

// The per-user log folder for an application: <Documents>/KORVANE Inc/KESL/Client/<appName>/Log,
// in the file-system encoding (so that folders named in any script survive the round trip).
QByteArray crashDumpPath(const QString& appName);
