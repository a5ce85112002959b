// Fuzzes the folder route's path resolution with arbitrary request paths: whatever it accepts is a
// relative path that stays below the folder once cleaned, names no parent and has no empty segment.
#include "FolderRoute.h"

#include <QDir>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray path("/maps/" + QByteArray(reinterpret_cast<const char*>(data), int(size)));
    const QString relative = FolderRoute::Resolve(QStringLiteral("/maps/"), path);
    if (relative.isEmpty())
        return 0;
    if (relative.startsWith(QLatin1Char('/')) || relative.contains(QLatin1Char('\\')) ||
        relative.contains(QChar(0)) || QDir::cleanPath(relative) != relative)
        abort();
    for (const QString& segment : relative.split(QLatin1Char('/')))
        if (segment.isEmpty() || segment == QLatin1String("..") || segment == QLatin1String("."))
            abort();
    const QString inside = QDir::cleanPath(QStringLiteral("/srv/folder/") + relative);
    if (!inside.startsWith(QLatin1String("/srv/folder/")))
        abort();
    FolderRoute::ContentType(relative);
    return 0;
}
