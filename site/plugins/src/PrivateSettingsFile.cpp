#include "PrivateSettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PrivateSettingsFile {

namespace {
QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Creates the missing folders of `folder` with mode 0700 and narrows the last one to 0700 when it
// is ours (a folder of another user is left as it is: its owner decides).
bool prepareFolder(const QString& folder, QString* error)
{
    const QByteArray native = QFile::encodeName(folder);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent != folder && !prepareFolder(parent, nullptr) && !QFileInfo(parent).isDir()) {
            if (error)
                *error = QStringLiteral("cannot create the folder \"%1\"").arg(parent);
            return false;
        }
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
            if (error)
                *error = QStringLiteral("cannot create the folder \"%1\": %2").arg(folder, systemError(errno));
            return false;
        }
        return true;
    }
    if (!S_ISDIR(st.st_mode)) {
        if (error)
            *error = QStringLiteral("\"%1\" is not a folder").arg(folder);
        return false;
    }
    if (st.st_uid == ::geteuid() && (st.st_mode & 077) != 0)
        ::chmod(native.constData(), st.st_mode & 0700);
    return true;
}
} // namespace

bool Prepare(const QString& path, QString* error)
{
    const QFileInfo info(path);
    if (!prepareFolder(info.absolutePath(), error))
        return false;
    const QByteArray native = QFile::encodeName(info.absoluteFilePath());
    // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for ever.
    const int fd = ::open(native.constData(), O_RDONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) {
        if (error)
            *error = QStringLiteral("cannot open \"%1\": %2").arg(info.absoluteFilePath(), systemError(errno));
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && !S_ISREG(st.st_mode)) {
        ok = false;
        if (error)
            *error = QStringLiteral("\"%1\" is not a regular file").arg(info.absoluteFilePath());
    } else if (!ok && error) {
        *error = QStringLiteral("cannot read \"%1\": %2").arg(info.absoluteFilePath(), systemError(errno));
    }
    // Narrowed whenever it is found wider, also a file an older version wrote with 0644: the next
    // write keeps the mode of the file it replaces.
    if (ok && (st.st_mode & 077) != 0 && ::fchmod(fd, st.st_mode & 0600) != 0) {
        ok = false;
        if (error)
            *error = QStringLiteral("cannot make \"%1\" private: %2").arg(info.absoluteFilePath(), systemError(errno));
    }
    ::close(fd);
    return ok;
}

} // namespace PrivateSettingsFile
