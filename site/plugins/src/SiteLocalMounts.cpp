#include "SiteLocalMounts.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

#include "ClipDecoder.h"

namespace {

// Mount numbers are never reused within a run: a file mounted again is a mount of its own.
struct Mounts
{
    QVector<SiteMount> list;
    int next = 1;
};

Mounts &mounts()
{
    static Mounts m;
    return m;
}

// The mount's location numbers start above every camera's ("Loc<n>" of camera "C_<n>").
constexpr int kFirstLocation = 1000;

SiteMount *findMutable(const QString &mountPath)
{
    for (SiteMount &m : mounts().list)
        if (m.mountPath == mountPath)
            return &m;
    return nullptr;
}

} // namespace

bool SiteLocalMounts::mount(const QString &address, SiteMount *out, QString *why)
{
    QString path;
    if (address.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(address);
        if (!url.isValid() || !url.isLocalFile()) {
            *why = QStringLiteral("not a local file address");
            return false;
        }
        path = url.toLocalFile();
    } else {
        path = address;
    }
    // A relative path would be read against whatever folder the program runs in.
    if (path.isEmpty() || !QFileInfo(path).isAbsolute()) {
        *why = QStringLiteral("not an absolute path");
        return false;
    }
    const QFileInfo file(path);
    const QString suffix = file.suffix().toLower();
    if (suffix != QLatin1String("mp4") && suffix != QLatin1String("3gp")) {
        *why = QStringLiteral("not an .mp4 or .3gp file");
        return false;
    }
    if (!file.isFile()) {
        *why = QStringLiteral("no such file");
        return false;
    }
    ClipDecoder decoder(file.absoluteFilePath());
    // Whether it is protected, even when a password opened it in an earlier mount.
    decoder.setKey(QByteArray());
    QString error;
    if (!decoder.open(&error)) {
        *why = QStringLiteral("not a recording: ") + error;
        return false;
    }
    if (decoder.frameCount() <= 0 || decoder.fps() <= 0 || decoder.size().isEmpty()) {
        *why = QStringLiteral("a recording without pictures");
        return false;
    }
    Mounts &all = mounts();
    SiteMount m;
    const int n = all.next++;
    m.mountPath = QStringLiteral("Mount_%1").arg(n);
    m.address = address;
    m.filePath = file.absoluteFilePath();
    m.location = kFirstLocation + n;
    m.fps = decoder.fps();
    m.frames = decoder.frameCount();
    m.size = decoder.size();
    m.endMs = file.lastModified().toMSecsSinceEpoch();
    // Whole pictures: the last one shown is the file's last.
    m.startMs = m.endMs - qint64(m.frames * 1000.0 / m.fps);
    m.isProtected = decoder.isProtected();
    all.list.append(m);
    *out = m;
    return true;
}

const SiteMount *SiteLocalMounts::find(const QString &mountPath)
{
    return findMutable(mountPath);
}

const SiteMount *SiteLocalMounts::atLocation(const QString &locationId)
{
    for (const SiteMount &m : mounts().list)
        if (m.locationId() == locationId)
            return &m;
    return nullptr;
}

bool SiteLocalMounts::setRegistered(const QString &mountPath, bool on)
{
    SiteMount *m = findMutable(mountPath);
    if (!m)
        return false;
    if (on) {
        // Its pictures would not decode.
        if (m->isProtected && m->key.isEmpty())
            return false;
        m->registered = true;
        return true;
    }
    QVector<SiteMount> &list = mounts().list;
    const QString file = m->filePath;
    const bool keyed = !m->key.isEmpty();
    list.remove(int(m - list.data()));
    // The file's key goes with the last mount a password opened it in.
    if (keyed && std::none_of(list.cbegin(), list.cend(),
                              [&](const SiteMount &o) { return o.filePath == file && !o.key.isEmpty(); }))
        ClipKeys::set(file, QByteArray());
    return true;
}

bool SiteLocalMounts::openWith(const QString &mountPath, const QString &password, QString *why)
{
    SiteMount *m = findMutable(mountPath);
    if (!m) {
        *why = QStringLiteral("no such mount");
        return false;
    }
    if (password.size() > 64 || password.contains(QRegularExpression(QStringLiteral("[<>'\"&]")))) {
        *why = QStringLiteral("not a valid password");
        return false;
    }
    if (!m->isProtected)
        return true;
    const QByteArray key =
        QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha1).left(16);
    // The first second of pictures: noise from a wrong key fails long before its end.
    ClipDecoder decoder(m->filePath);
    decoder.setKey(key);
    decoder.setStrict(true);
    QString error;
    if (!decoder.open(&error)) {
        *why = error;
        return false;
    }
    const int count = std::min(m->frames, std::max(1, int(m->fps)));
    for (int k = 0; k < count; ++k) {
        if (!decoder.frame(k, false, &error)) {
            *why = QStringLiteral("the password does not open it");
            return false;
        }
    }
    m->key = key;
    ClipKeys::set(m->filePath, key);
    return true;
}

QStringList SiteLocalMounts::registeredPaths()
{
    QStringList paths;
    for (const SiteMount &m : mounts().list)
        if (m.registered)
            paths << m.mountPath;
    return paths;
}

QVariantList SiteLocalMounts::locationRecords()
{
    QVariantList records;
    for (const SiteMount &m : mounts().list) {
        if (!m.registered)
            continue;
        records.append(QVariantMap{{QStringLiteral("idRole"), m.nodeId()},
                                   {QStringLiteral("nameRole"), QFileInfo(m.filePath).fileName()},
                                   {QStringLiteral("locationRole"), m.locationId()},
                                   {QStringLiteral("queryFromRole"), 2},
                                   {QStringLiteral("relayPathRole"), m.mountPath}});
    }
    return records;
}

QByteArray SiteLocalMounts::mediaFixture()
{
    QJsonObject cameras, locations;
    for (const SiteMount &m : mounts().list) {
        if (!m.registered)
            continue;
        const QString camera = QStringLiteral("M_%1").arg(m.location);
        cameras.insert(camera, QJsonObject{{"colour", "#000000"},
                                           {"streams", QJsonArray{QJsonObject{{"index", 1},
                                                                              {"fps", m.fps},
                                                                              {"width", m.size.width()},
                                                                              {"height", m.size.height()},
                                                                              {"clip", m.filePath}}}}});
        // Appended, not braced: a braced array of one array is a copy of it to some compilers.
        QJsonArray intervals;
        intervals.append(QJsonArray{double(m.startMs), double(m.endMs)});
        locations.insert(m.locationId(),
                         QJsonObject{{"camera", camera}, {"mountPath", m.mountPath}, {"intervals", intervals}});
    }
    // No servers or stations: the files play in the program itself.
    const QJsonObject fixture{{"epoch", double(QDateTime::currentMSecsSinceEpoch())},
                              {"servers", QJsonArray()},
                              {"stations", QJsonArray()},
                              {"cameras", cameras},
                              {"locations", locations}};
    return QJsonDocument(fixture).toJson(QJsonDocument::Compact);
}

void SiteLocalMounts::clear()
{
    for (const SiteMount &m : mounts().list)
        if (!m.key.isEmpty())
            ClipKeys::set(m.filePath, QByteArray());
    mounts() = Mounts();
}
