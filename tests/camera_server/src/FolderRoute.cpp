/*
 * Turns a request path into a file name relative to a served folder, and picks a content type from
 * the name's extension. An empty result from Resolve means the path is refused; the disk is not
 * consulted here.
 */
#include "FolderRoute.h"

#include <QStringList>
#include <QUrl>

namespace FolderRoute {

QString Resolve(const QString& prefix, const QByteArray& requestPath)
{
    const QByteArray prefixBytes = prefix.toUtf8();
    if (prefix.isEmpty() || !prefix.startsWith(QLatin1Char('/')) || !prefix.endsWith(QLatin1Char('/')) ||
        !requestPath.startsWith(prefixBytes))
        return QString();
    // Decoding comes before the split, so "..%2fsecret.txt" becomes "../secret.txt" and its ".."
    // segment is refused below.
    const QByteArray decoded = QByteArray::fromPercentEncoding(requestPath.mid(prefixBytes.size()));
    if (decoded.isEmpty() || decoded.contains('\0') || decoded.contains('\\'))
        return QString();
    const QString rest = QString::fromUtf8(decoded);
    // A byte sequence that is no UTF-8 does not come back the same.
    if (rest.toUtf8() != decoded)
        return QString();
    const QStringList segments = rest.split(QLatin1Char('/'));
    for (const QString& segment : segments) {
        // A leading, doubled or trailing slash gives an empty segment, so "tiles/" is refused too.
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
            return QString();
    }
    return rest;
}

QByteArray ContentType(const QString& fileName)
{
    struct Type {
        const char* extension;
        const char* type;
    };
    static const Type kTypes[] = {
        {".js", "application/javascript"}, {".html", "text/html; charset=utf-8"}, {".png", "image/png"},
        {".svg", "image/svg+xml"},         {".css", "text/css"},                  {".json", "application/json"},
    };
    for (const Type& t : kTypes) {
        // The match is case-sensitive: "A.PNG" falls through to the default type.
        if (fileName.endsWith(QLatin1String(t.extension)))
            return t.type;
    }
    return "application/octet-stream";
}

} // namespace FolderRoute
