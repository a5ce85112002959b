#pragma once
// The recording files the standalone player mounted in this program, shared by the stand-ins that
// read them: the standalone player mounts a file (mountFiles), the client settings register and
// unregister the mount as a local database (addOneLifeLocalDB, removeLocalDB), the topology lists
// a registered mount as a location and the interval search answers where its recording lies.
//
// A recording file is an ".mp4" or ".3gp" file whose video decodes; its one recording runs for its
// pictures' duration and ends when the file was last written (an export is written as it is read
// from the storage). A mount is named "Mount_<n>" and is the location "Loc<1000 + n>" under it, so
// that its node id is "Mount_<n>/Loc1" and its location id never meets a camera's:
//
//   SiteMount m;
//   SiteLocalMounts::mount("file:///home/op/clips/door.mp4", &m, &why); // m.mountPath "Mount_1"
//   SiteLocalMounts::setRegistered(m.mountPath, true); // now in records() and mediaFixture()
//
// A protected file (its pictures encrypted, the key derived from a password: the first 16 bytes of
// the SHA-1 digest of the password's UTF-8 bytes, as the storage engine derives a location's key) is
// mounted like any other, but it cannot be registered until a password opened it (openWith); from
// then on its pictures decode wherever the file plays (ClipKeys).
//
// Every call walks the mounts once (a play list holds a few dozen files at most). The mounts live on
// the program's main thread, as the plug-in objects do.
#include <QByteArray>
#include <QSize>
#include <QString>
#include <QVariantList>
#include <QVector>

struct SiteMount
{
    QString mountPath; // "Mount_<n>"
    QString address;   // the file as it was given (a path or a file address)
    QString filePath;  // the file's absolute local path
    int location = 0;  // the recording location's number: "Loc<location>"
    double fps = 0;
    int frames = 0;
    QSize size;
    qint64 startMs = 0; // the recording, UTC ms, end exclusive
    qint64 endMs = 0;
    bool registered = false;
    bool isProtected = false; // its pictures are encrypted
    QByteArray key;           // the key a password gave, once one opened it

    QString locationId() const { return QStringLiteral("Loc%1").arg(location); }
    QString nodeId() const { return mountPath + QStringLiteral("/Loc1"); }
};

namespace SiteLocalMounts {
// What changed (SitePlugin::siteChanged) when a mount was registered or unregistered.
constexpr const char *kChanged = "LocalMounts";
// Mounts the file `address` names (an absolute path or a "file:" address). False, with `why` set,
// for anything else, a missing file or one that is not a recording.
bool mount(const QString &address, SiteMount *out, QString *why);
// The mount of a mount path or a location id ("Loc<n>"), or null.
const SiteMount *find(const QString &mountPath);
const SiteMount *atLocation(const QString &locationId);
// Registers or unregisters a mounted file as a local database; false for an unknown mount path
// and for a protected file no password opened yet. An unregistered mount is forgotten.
bool setRegistered(const QString &mountPath, bool on);
// Whether `password` opens the mounted file: a password with a character that is never allowed in
// one (< > ' " &) or longer than 64 characters does not; a file that is not protected opens with
// any; a protected one with the password whose key decodes its pictures without a fault (a wrong
// key decrypts them into noise that the decoder refuses). The key is kept for the file's pictures.
// False with `why` set otherwise (an unknown mount path included).
bool openWith(const QString &mountPath, const QString &password, QString *why);
// The registered mount paths, in the order they were mounted.
QStringList registeredPaths();
// The location model's records of the registered mounts ("location" kind: idRole the node id,
// nameRole the file's name, locationRole, queryFromRole 2 (a local database), relayPathRole).
QVariantList locationRecords();
// The video stand-in's stream fixture of the registered mounts: a camera per mount whose one
// stream is the file, and its location with the mount path and the recording's span.
QByteArray mediaFixture();
// Forgets every mount and starts the numbering again.
void clear();
} // namespace SiteLocalMounts
