#include "KDirectory.h"
#include "LocalPath.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// True when dir is a real folder (not a symlink) owned by us. A folder of our own is closed to
// everyone else (tighten); a base folder given by the environment must already be closed to writers
// other than us.
bool isOwnFolder(const QString &dir, bool tighten)
{
    struct stat st;
    const QByteArray p = QFile::encodeName(dir);
    if (lstat(p.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
        return false;
    if (!tighten)
        return (st.st_mode & 022) == 0;
    return (st.st_mode & 077) == 0 || chmod(p.constData(), 0700) == 0;
}

bool makePrivateFolder(const QString &dir)
{
    if (!QDir().mkpath(dir))
        return false;
    return isOwnFolder(dir, true);
}

} // namespace

QString KDirectory::privateTempPath()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        const QString base = QString::fromLocal8Bit(runtime);
        if (isOwnFolder(base, false)) {
            const QString dir = base + QStringLiteral("/Kesl2");
            if (makePrivateFolder(dir))
                return dir;
        }
    }
    const QString home = QDir::homePath();
    if (home.isEmpty() || home == QLatin1String("/"))
        return QString();
    const QString cache = home + QStringLiteral("/.cache/Kesl2");
    if (!makePrivateFolder(cache))
        return QString();
    const QString dir = cache + QStringLiteral("/tmp");
    return makePrivateFolder(dir) ? dir : QString();
}

QString KDirectory::tempPath() const
{
    return privateTempPath();
}

bool KDirectory::exists(const QString &path) const
{
    const QString p = localPathOf(path);
    return !p.isEmpty() && QFileInfo::exists(p);
}

bool KDirectory::removeRecursively(const QString &path) const
{
    const QString p = localPathOf(path);
    if (p.isEmpty() || QDir::isRelativePath(p))
        return false;
    const QString clean = QDir::cleanPath(p);
    // "/x" or "/" would be a system folder; the home folder itself is never a target either.
    if (clean.count(QLatin1Char('/')) < 2 || clean == QDir::cleanPath(QDir::homePath()))
        return false;
    QFileInfo fi(clean);
    if (!fi.exists())
        return false;
    if (!fi.isDir() || fi.isSymLink())
        return QFile::remove(clean);
    return QDir(clean).removeRecursively();
}
