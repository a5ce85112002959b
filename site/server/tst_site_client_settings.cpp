// The client settings file holds the stored sign-in, with auto sign-in the password's hash (which
// the server accepts as the password): only its owner may read it, whatever made the file or its
// folder before. A name that is not a plain file is refused at once instead of read.
#include <QtTest>

#include <QTemporaryDir>

#include "PrivateSettingsFile.h"
#include "SitePlugins.h"

#include <sys/stat.h>
#include <sys/types.h>

namespace {
int modeOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

bool writeFile(const QString& path, const QByteArray& bytes, int mode)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    return ::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0;
}
} // namespace

class tst_site_client_settings : public QObject {
    Q_OBJECT
private slots:
    void prepare_data();
    void prepare();
    void storedSignInIsPrivate();
};

void tst_site_client_settings::prepare_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message");
    QTest::newRow("new file in a new folder") << "none" << true << QString();
    QTest::newRow("file and folder of an older version (0644, 0755)") << "wide" << true << QString();
    QTest::newRow("a FIFO") << "fifo" << false << "is not a regular file";
    QTest::newRow("a folder") << "folder" << false << "cannot open";
}

void tst_site_client_settings::prepare()
{
    QFETCH(QString, kind);
    QFETCH(bool, ok);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("config/KORVANE Inc"));
    const QString path = folder + QStringLiteral("/Kesl2LocalSite.ini");
    if (kind != QLatin1String("none"))
        QVERIFY(QDir().mkpath(folder) && ::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
    if (kind == QLatin1String("wide"))
        QVERIFY(writeFile(path, "[General]\nlastLoginUser=op\n", 0644));
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));

    QString error;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(PrivateSettingsFile::Prepare(path, &error), ok);
    QVERIFY2(clock.elapsed() < 2000, "refused at once, without waiting for a writer");
    if (!ok) {
        QVERIFY2(error.contains(message) && error.contains(path), qPrintable(error));
        return;
    }
    QCOMPARE(modeOf(path), 0600);
    QCOMPARE(modeOf(folder), 0700);
    if (kind == QLatin1String("wide")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("[General]\nlastLoginUser=op\n"));
    }
}

// The plug-in keeps the sign-in in a file of mode 0600 in a folder of mode 0700, also when an
// older version left both readable by everyone; what the older file held is read back.
void tst_site_client_settings::storedSignInIsPrivate()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.filePath(QStringLiteral("settings"));
    const QString folder = root + QStringLiteral("/KORVANE Inc");
    const QString path = folder + QStringLiteral("/Kesl2LocalSite.ini");
    QVERIFY(QDir().mkpath(folder) && ::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
    QVERIFY(writeFile(path, "[General]\nlastLoginUser=op\n", 0644));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, root);

    const QString hash = QStringLiteral("2bb80d537b1da3e38bd30361aa855686bde0eacd7162fef6a25fe97bf527a25b");
    {
        SiteClientSettingsPlugin settings;
        QCOMPARE(settings.lastLoginUser(), QStringLiteral("op"));
        settings.setLastLoginAutoChecked(true);
        settings.setLastLoginPass(hash);
        settings.setLastLoginPasswordHashed(true);
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().contains(hash.toLatin1()));
    QCOMPARE(modeOf(path), 0600);
    QCOMPARE(modeOf(folder), 0700);
}

QTEST_MAIN(tst_site_client_settings)
#include "tst_site_client_settings.moc"
