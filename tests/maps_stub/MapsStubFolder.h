#pragma once
// The site's stand-in maps script's folder as the tests serve it (web suite, benchmark, e2e cases):
// the script copied from the source tree and its two tiles (SiteMaps.h). And the web engine's set-up
// for a process that shows the page on a display without a GPU, before its application object exists.
#include "SiteMaps.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtWebEngine/qtwebengineglobal.h>

namespace MapsStubFolder {

// Fills `folder` (existing) from the stand-in's source folder (site/maps); false when a file cannot be written.
inline bool fill(const QString& folder, const QString& sourceDir)
{
    QDir dir(folder);
    if (!QFile::copy(sourceDir + QStringLiteral("/maps.js"), dir.filePath(QStringLiteral("maps.js"))))
        return false;
    for (const QString& name : SiteMaps::tileNames()) {
        QFile tile(dir.filePath(name));
        if (!tile.open(QIODevice::WriteOnly) || tile.write(SiteMaps::tile(name)) <= 0)
            return false;
    }
    return true;
}

// Chromium without its sandbox (these processes may run as root) and drawing in software; a value
// the environment already has wins.
inline void initialiseWebEngine()
{
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QtWebEngine::initialize();
}

} // namespace MapsStubFolder
