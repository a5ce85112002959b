#pragma once
// The file a request path names under a served folder: the path must start with the route's prefix;
// the rest is percent-decoded and must name a file below the folder (no "..", no backslash, no NUL,
// no empty or dot segments). Returns the relative file path, or an empty string when refused.

#include <QByteArray>
#include <QString>

namespace FolderRoute {

QString Resolve(const QString& prefix, const QByteArray& requestPath);
// The content type a file is served with, by its extension.
QByteArray ContentType(const QString& fileName);

} // namespace FolderRoute
