#pragma once
// The stand-in maps script's folder as its users serve it (web suite, benchmark, e2e case): the
// script copied from the source tree and two plain 256 x 256 tiles, the road map light and the
// satellite map dark, so that a picture tells them apart. And the web engine's set-up for a process
// that shows the page on a display without a GPU, before its application object exists.
#include <QByteArray>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QtWebEngine/qtwebengineglobal.h>

namespace MapsStubFolder {

inline const QColor kRoadTile(0xf2, 0xef, 0xe9);
inline const QColor kSatelliteTile(0x2e, 0x4a, 0x2e);

// Fills `folder` (existing) from the stand-in's source folder; false when a file cannot be written.
inline bool fill(const QString& folder, const QString& sourceDir)
{
    QDir dir(folder);
    if (!QFile::copy(sourceDir + QStringLiteral("/maps.js"), dir.filePath(QStringLiteral("maps.js"))))
        return false;
    for (const auto& tile : {qMakePair(QStringLiteral("road.png"), kRoadTile),
                             qMakePair(QStringLiteral("satellite.png"), kSatelliteTile)}) {
        QImage image(256, 256, QImage::Format_RGB32);
        image.fill(tile.second);
        if (!image.save(dir.filePath(tile.first)))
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
