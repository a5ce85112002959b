// The standalone player's recording files in the site's stand-ins: mounting them (only recordings,
// in sorted order), registering a mount as a local database (a location of the topology that the
// video stand-in plays from the file, and whose recording the interval search places) and
// unregistering it. The files are made with ffmpeg and read back with ffprobe.
#include <QtTest>

#include <QProcess>

#include "ClipDecoder.h"
#include "IKRVNTreeModel.h"
#include "KRVNTreeItem.h"
#include "SiteLocalMounts.h"
#include "SitePlugins.h"
#include "StreamFixture.h"

namespace {

// A clip of one colour: 2 s at 25 pictures a second (50 pictures), H.264.
bool makeClip(const QString &path, const char *colour)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", QStringLiteral("color=c=0x%1:s=320x180:r=25:d=2").arg(colour),
                            "-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "25", path});
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}

// The same clip protected as the storage engine protects a recording: its pictures encrypted with
// AES-128 in counter mode, the key the first 16 bytes of the SHA-1 digest of the password, the key
// identifier all zero.
bool makeProtectedClip(const QString &path, const char *colour, const QString &password)
{
    const QByteArray key = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha1).left(16).toHex();
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", QStringLiteral("color=c=0x%1:s=320x180:r=25:d=2").arg(colour),
                            "-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "25", "-encryption_scheme", "cenc-aes-ctr",
                            "-encryption_key", key, "-encryption_kid", QString(32, QLatin1Char('0')), path});
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}

// ffprobe's count of the file's pictures.
int probedFrames(const QString &path)
{
    QProcess ffprobe;
    ffprobe.start("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                              "stream=nb_read_frames", "-of", "csv=p=0", path});
    ffprobe.waitForFinished(60000);
    return QString::fromUtf8(ffprobe.readAllStandardOutput()).trimmed().toInt();
}

// The location model's records, with those of its child models: the roles a location's views read.
QVariantList recordsOf(IKRVNTreeModel *model)
{
    QVariantList out;
    for (KRVNTreeItem *item : model->GetModelItemList()) {
        const QVariantMap values = item->GetJsonValue();
        QVariantMap record;
        for (const char *role : {"idRole", "nameRole", "locationRole", "queryFromRole", "relayPathRole"})
            record.insert(QLatin1String(role), values.value(QLatin1String(role)).toString());
        out.append(record);
        if (auto *child = dynamic_cast<IKRVNTreeModel *>(item->GetChildModel()))
            out += recordsOf(child);
    }
    return out;
}

QVariantMap mountedAs(const QString &mountPath, const QString &file)
{
    return {{"mountPath", mountPath}, {"filePath", file}};
}

} // namespace

class tst_site_local_mounts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void onlyRecordingsAreMountedInSortedOrder();
    void registeredMountIsALocationPlayedFromItsFile();
    void unknownMountPathsAreRefused();
    void protectedFilePlaysOnlyOnceItsPasswordOpenedIt();

private:
    QTemporaryDir m_dir;
    QString m_alpha, m_beta, m_gamma;
    QDateTime m_alphaWritten;
};

void tst_site_local_mounts::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.filePath("settings"));
    m_alpha = m_dir.filePath("alpha.mp4");
    m_beta = m_dir.filePath("beta.3gp");
    m_gamma = m_dir.filePath("gamma.MP4");
    QVERIFY(makeClip(m_alpha, "3050d0"));
    QVERIFY(makeClip(m_beta, "d05030"));
    QVERIFY(QFile::copy(m_alpha, m_gamma));
    QCOMPARE(probedFrames(m_alpha), 50);
    QCOMPARE(probedFrames(m_beta), 50);
    // The recording ends when the file was last written.
    m_alphaWritten = QDateTime::fromString("2026-12-01T10:00:30.000Z", Qt::ISODateWithMs);
    QFile alpha(m_alpha);
    QVERIFY(alpha.open(QIODevice::ReadWrite));
    QVERIFY(alpha.setFileTime(m_alphaWritten, QFileDevice::FileModificationTime));
}

void tst_site_local_mounts::init()
{
    SiteLocalMounts::clear();
}

// Recordings are mounted each at a mount path of its own, in the sorted order of what was given;
// everything else is named as failed, as it was given; the answer comes on a later turn.
void tst_site_local_mounts::onlyRecordingsAreMountedInSortedOrder()
{
    QFile text(m_dir.filePath("notes.mp4"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a recording\n");
    text.close();
    QVERIFY(QFile::copy(m_alpha, m_dir.filePath("alpha.avi")));
    const QString alphaUrl = QUrl::fromLocalFile(m_alpha).toString();
    const QStringList given{m_beta,
                            alphaUrl,
                            text.fileName(),
                            m_dir.filePath("alpha.avi"),
                            m_dir.filePath("missing.mp4"),
                            "alpha.mp4", // relative
                            "http://127.0.0.1/alpha.mp4",
                            m_gamma};
    SiteStandalonePlayerPlugin player;
    QSignalSpy answered(&player, &SiteStandalonePlayerPlugin::mountFilesResponse);
    QVERIFY(player.mountFiles(given));
    QCOMPARE(answered.count(), 0);
    QTRY_COMPARE(answered.count(), 1);
    QStringList sorted = given;
    sorted.sort();
    QVariantList mounted, failed;
    for (const QString &f : sorted)
        if (f == m_beta || f == alphaUrl || f == m_gamma)
            mounted << mountedAs(QStringLiteral("Mount_%1").arg(mounted.size() + 1), f);
        else
            failed << f;
    QCOMPARE(answered.at(0).at(0).toList(), mounted);
    QCOMPARE(answered.at(0).at(1).toList(), failed);
    QCOMPARE(answered.at(0).at(2).toList(), QVariantList());
    // A file mounted again is a mount of its own.
    QVERIFY(player.mountFiles(QStringList{m_beta}));
    QTRY_COMPARE(answered.count(), 2);
    QCOMPARE(answered.at(1).at(0).toList(), QVariantList{mountedAs("Mount_4", m_beta)});
    // Nothing is a local database before it is registered.
    QCOMPARE(SiteLocalMounts::locationRecords(), QVariantList());
}

// A registered mount joins the local databases: the topology's location model lists it as a local
// database location, the video stand-in's fixture plays it from its file over the recording's span
// (ending when the file was written), and the interval search places that span without a server.
// Unregistered, it leaves them all.
void tst_site_local_mounts::registeredMountIsALocationPlayedFromItsFile()
{
    SiteStandalonePlayerPlugin player;
    SiteClientSettingsPlugin settings;
    SiteTopologyMgtPlugin topology;
    SiteIntervalSearchPlugin intervals;
    QSignalSpy answered(&player, &SiteStandalonePlayerPlugin::mountFilesResponse);
    QVERIFY(player.mountFiles(QStringList{m_alpha, m_beta}));
    QTRY_COMPARE(answered.count(), 1);
    auto *locations = dynamic_cast<IKRVNTreeModel *>(topology.getLocationModel());
    QVERIFY(locations);
    QCOMPARE(recordsOf(locations), QVariantList());

    QSignalSpy added(&settings, &SiteClientSettingsPlugin::addLocalDBResp);
    QVERIFY(settings.addOneLifeLocalDB("Mount_1", 2));
    QCOMPARE(settings.localDBList().toStringList(), QStringList{"Mount_1"});
    QTRY_COMPARE(added.count(), 1);
    QCOMPARE(added.at(0), (QVariantList{true, "Mount_1"}));
    const QVariantMap alpha{{"idRole", "Mount_1/Loc1"},
                            {"nameRole", "alpha.mp4"},
                            {"locationRole", "Loc1001"},
                            {"queryFromRole", "2"},
                            {"relayPathRole", "Mount_1"}};
    QCOMPARE(recordsOf(locations), QVariantList{alpha});

    const qint64 end = m_alphaWritten.toMSecsSinceEpoch(), start = end - 2000;
    StreamFixture fixture;
    QCOMPARE(fixture.load(SiteLocalMounts::mediaFixture()), QString());
    QCOMPARE(fixture.locations.keys(), QStringList{"Loc1001"});
    const FixtureLocation &loc = fixture.locations.value("Loc1001");
    QCOMPARE(loc.mountPath, QStringLiteral("Mount_1"));
    QCOMPARE(loc.intervals.size(), 1);
    QCOMPARE(qint64(loc.intervals[0].start), start);
    QCOMPARE(qint64(loc.intervals[0].end), end);
    const FixtureStream *stream = fixture.camera(loc.camera)->stream(loc.stream);
    QVERIFY(stream);
    QCOMPARE(stream->clip, QFileInfo(m_alpha).absoluteFilePath());
    QCOMPARE(stream->fps, 25.0);
    QCOMPARE(stream->size, QSize(320, 180));

    // Where the recording lies from a time: next (0), previous (1) or both (2); 0 for none.
    QSignalSpy neighbours(&intervals, &SiteIntervalSearchPlugin::queryNeighborRecTimeResp);
    const struct { qint64 time; int type; qint64 next, prev; } asked[] = {
        {0, 0, start, 0}, {start, 0, 0, 0}, {end + 1000, 1, 0, start}, {start + 500, 2, 0, start}, {0, 1, 0, 0}};
    for (const auto &a : asked) {
        QVERIFY(intervals.queryNeighborRecTime("cell-1", "Loc1001", a.time, a.type, "Mount_1"));
        QTRY_COMPARE(neighbours.count(), 1);
        QCOMPARE(neighbours.takeFirst(), (QVariantList{"Loc1001", "cell-1", a.next, a.prev}));
    }

    QVERIFY(settings.addOneLifeLocalDB("Mount_2", 2));
    QCOMPARE(settings.localDBList().toStringList(), (QStringList{"Mount_1", "Mount_2"}));
    QCOMPARE(recordsOf(locations).size(), 2);
    QSignalSpy removed(&settings, &SiteClientSettingsPlugin::removeLocalDBResp);
    QVERIFY(settings.removeLocalDB("Mount_1"));
    QTRY_COMPARE(removed.count(), 1);
    QCOMPARE(removed.at(0), (QVariantList{true, "Mount_1"}));
    QCOMPARE(settings.localDBList().toStringList(), QStringList{"Mount_2"});
    const QVariantList left = recordsOf(locations);
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.at(0).toMap().value("idRole").toString(), QStringLiteral("Mount_2/Loc1"));
    QCOMPARE(fixture.load(SiteLocalMounts::mediaFixture()), QString());
    QCOMPARE(fixture.locations.keys(), QStringList{"Loc1002"});
    // A removed mount is no local database any more: its location is the server's to answer,
    // and without a link nothing is sent.
    QVERIFY(!intervals.queryNeighborRecTime("cell-1", "Loc1001", 0, 0, "Mount_1"));
}

void tst_site_local_mounts::unknownMountPathsAreRefused()
{
    SiteClientSettingsPlugin settings;
    QSignalSpy added(&settings, &SiteClientSettingsPlugin::addLocalDBResp);
    QSignalSpy removed(&settings, &SiteClientSettingsPlugin::removeLocalDBResp);
    for (const QString &path : {QString("Mount_9"), QString(), m_alpha}) {
        QVERIFY(!settings.addOneLifeLocalDB(path, 2));
        QVERIFY(!settings.removeLocalDB(path));
    }
    QTRY_COMPARE(removed.count(), 3);
    QCOMPARE(added.count(), 3);
    for (const QList<QVariant> &a : added)
        QCOMPARE(a.at(0).toBool(), false);
    QCOMPARE(settings.localDBList().toStringList(), QStringList());
    QCOMPARE(SiteLocalMounts::locationRecords(), QVariantList());
}

// A protected file is mounted but answered as protected, not as mounted, and cannot be registered;
// only its own password opens it (a wrong one, a forbidden character or one too long do not, nor
// does any password a mount path the player never gave). Opened, it registers and its pictures
// decode in their colour wherever the file is read; unregistered, its key is forgotten with it.
void tst_site_local_mounts::protectedFilePlaysOnlyOnceItsPasswordOpenedIt()
{
    const QString password = QStringLiteral("Vault-2026");
    const QString locked = m_dir.filePath("locked.mp4");
    QVERIFY(makeProtectedClip(locked, "3050d0", password));
    SiteStandalonePlayerPlugin player;
    SiteClientSettingsPlugin settings;
    QSignalSpy answered(&player, &SiteStandalonePlayerPlugin::mountFilesResponse);
    QVERIFY(player.mountFiles(QStringList{m_alpha, locked}));
    QTRY_COMPARE(answered.count(), 1);
    QCOMPARE(answered.at(0).at(0).toList(), QVariantList{mountedAs("Mount_1", m_alpha)});
    QCOMPARE(answered.at(0).at(1).toList(), QVariantList());
    QCOMPARE(answered.at(0).at(2).toList(), QVariantList{mountedAs("Mount_2", locked)});
    QVERIFY(!settings.addOneLifeLocalDB("Mount_2", 2));
    QCOMPARE(settings.localDBList().toStringList(), QStringList());

    const struct { const char *mountPath; QString password; bool opens; } tries[] = {
        {"Mount_2", "Vault-2025", false},
        {"Mount_2", "", false},
        {"Mount_2", password + "&", false},
        {"Mount_2", "'" + password, false},
        {"Mount_2", QString(65, QLatin1Char('a')), false},
        {"Mount_9", password, false},
        {"Mount_1", "any", true}, // not protected
        {"Mount_2", password, true},
    };
    for (const auto &t : tries)
        QVERIFY2(player.verifyVideoPassword(t.mountPath, t.password) == t.opens, t.mountPath);

    QVERIFY(settings.addOneLifeLocalDB("Mount_2", 2));
    QCOMPARE(settings.localDBList().toStringList(), QStringList{"Mount_2"});
    // The file as the video stand-in reads it: its first picture in its colour.
    {
        ClipDecoder decoder(QFileInfo(locked).absoluteFilePath());
        QString error;
        QVERIFY2(decoder.open(&error), qPrintable(error));
        QVERIFY(!decoder.isProtected());
        const YuvFramePtr first = decoder.frame(0, false, &error);
        QVERIFY2(first, qPrintable(error));
        const QColor seen = first->toImage().pixelColor(160, 90);
        QVERIFY2(qAbs(seen.red() - 0x30) <= 12 && qAbs(seen.green() - 0x50) <= 12 && qAbs(seen.blue() - 0xd0) <= 12,
                 qPrintable(seen.name()));
    }
    QVERIFY(settings.removeLocalDB("Mount_2"));
    ClipDecoder decoder(QFileInfo(locked).absoluteFilePath());
    QString error;
    QVERIFY2(decoder.open(&error), qPrintable(error));
    QVERIFY(decoder.isProtected());
}

QTEST_MAIN(tst_site_local_mounts)
#include "tst_site_local_mounts.moc"
