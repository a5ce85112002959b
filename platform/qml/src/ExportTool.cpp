#include "ExportTool.h"
#include "LocalPath.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

bool ExportTool::mkpath(const QString &path) const
{
    const QString p = localPathOf(path);
    if (p.isEmpty())
        return false;
    return QDir().mkpath(p) && QFileInfo(p).isDir();
}

QString ExportTool::availableFileName(const QString &basePath, const QString &format) const
{
    const QString base = localPathOf(basePath);
    // A name put together from outside text (a camera's name) must not leave its folder: only an
    // absolute path without ".." segments and without NUL is taken.
    if (base.isEmpty() || base.contains(QChar(0)) || !QDir::isAbsolutePath(base))
        return QString();
    const QStringList segments = QString(base).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    if (segments.contains(QStringLiteral("..")))
        return QString();
    QString ext = format.trimmed().toLower();
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    if (ext == QLatin1String("jpeg"))
        ext = QStringLiteral("jpg");
    const QString suffix = ext.isEmpty() ? QString() : QLatin1Char('.') + ext;
    QString name = base + suffix;
    for (int i = 1; QFileInfo::exists(name) && i < 100000; ++i)
        name = base + QLatin1Char('_') + QString::number(i) + suffix;
    return name;
}
