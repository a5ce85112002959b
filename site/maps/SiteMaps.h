#pragma once
// The local site's stand-in for the online map's provider: the script beside this header (maps.js)
// and its two tiles, plain 256 x 256 pictures, the road map light and the satellite map dark, so that
// a picture tells them apart. The site's media server serves them under /maps/, and the tests serve
// the same from a folder.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

namespace SiteMaps {

inline const QColor kRoadTile(0xf2, 0xef, 0xe9);
inline const QColor kSatelliteTile(0x2e, 0x4a, 0x2e);

// The tiles the script asks for beside it.
inline QStringList tileNames() { return {QStringLiteral("road.png"), QStringLiteral("satellite.png")}; }

// The tile `name` as a PNG picture; empty for a name that is no tile.
inline QByteArray tile(const QString& name)
{
    if (!tileNames().contains(name))
        return {};
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(name == QLatin1String("road.png") ? kRoadTile : kSatelliteTile);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace SiteMaps
