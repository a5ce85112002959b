// The plug-in's logger settings document with the real logging library: read from the folder the
// plug-in was loaded from, never from the working folder (a document there could make the logger load
// and call any library).
#include "FakeFrameworkWrapper.h"
#include "PluginTestPaths.h"

#include <QDirIterator>
#include <QPluginLoader>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtTest>

#include <dlfcn.h>

class TestAlarmFinderSettings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // The decoy first: the other case leaves a mark of its own.
    void documentInTheWorkingFolderIgnored();
    void documentBesideThePlugin();

private:
    // A settings document that enables levels 1-5 of the plug-in's module, writes into `logs` and
    // names the init-call probe.
    static QByteArray Document(const QString& logs);
    // Loads the plug-in at `path`, initialises it and starts one search.
    void runSearch(const QString& path);
    QString markerText() const;

    QTemporaryDir m_dir;
    QString m_marker;
};

QByteArray TestAlarmFinderSettings::Document(const QString& logs)
{
    return QStringLiteral("<?xml version=\"1.0\"?>\n<PRAXLog><Location>%1</Location>"
                          "<File><FlushEachTime>1</FlushEachTime></File>"
                          "<InitModules><Module><Name>%2</Name><Function>PraxLogInitProbe</Function></Module>"
                          "</InitModules>"
                          "<Modules><Module Name=\"PluginAlarmSearch\"><Filter><LogLevel>1-5</LogLevel><Global>0</Global></Filter>"
                          "</Module></Modules></PRAXLog>\n")
        .arg(logs, QString::fromUtf8(INIT_PROBE_PATH))
        .toUtf8();
}

void TestAlarmFinderSettings::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_marker = m_dir.filePath("marker.txt");
    qputenv("PRAXLOG_INIT_PROBE_FILE", QFile::encodeName(m_marker));
    // The plug-in finds the logging library and the model library beside the program; a copy of it in a
    // temporary folder finds them already loaded in this process.
    QVERIFY2(dlopen(PRAXLOG_PATH, RTLD_NOW | RTLD_GLOBAL), dlerror());
    QVERIFY2(dlopen(KRVNTREEMODEL_PATH, RTLD_NOW | RTLD_GLOBAL), dlerror());
}

void TestAlarmFinderSettings::runSearch(const QString& path)
{
    QPluginLoader loader(path);
    QVERIFY2(loader.load(), qPrintable(loader.errorString()));
    auto* plugin = qobject_cast<PluginBase*>(loader.instance());
    QVERIFY(plugin);
    QQmlEngine engine;
    FakeFrameworkWrapper wrapper;
    int hostTag = 0;
    QVERIFY(plugin->InitialPluginBase(engine.rootContext(), &hostTag, &wrapper));
    bool ok = false;
    QVERIFY(QMetaObject::invokeMethod(plugin, "searchAlarm", Q_RETURN_ARG(bool, ok), Q_ARG(QVariantList, {}),
                                      Q_ARG(QVariantList, {}), Q_ARG(qlonglong, 0), Q_ARG(qlonglong, 1),
                                      Q_ARG(QStringList, {"st1"})));
    QVERIFY(ok);
    delete plugin;
}

QString TestAlarmFinderSettings::markerText() const
{
    QFile f(m_marker);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void TestAlarmFinderSettings::documentBesideThePlugin()
{
    const QString folder = m_dir.filePath("plugin");
    QVERIFY(QDir().mkpath(folder));
    const QString copy = folder + "/libPluginAlarmFinder.so";
    QVERIFY(QFile::copy(PLUGIN_PATH, copy));
    const QString logs = m_dir.filePath("logs");
    QFile doc(folder + "/PluginAlarmFinder.xml");
    QVERIFY(doc.open(QIODevice::WriteOnly));
    doc.write(Document(logs));
    doc.close();

    runSearch(copy);

    QString all;
    QDirIterator it(logs, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            all += QString::fromUtf8(f.readAll());
    }
    QVERIFY2(all.contains("searchAlarm, Enter searchAlarm"), qPrintable(all));
    QVERIFY2(all.contains("searchAlarm, Leave searchAlarm"), qPrintable(all));
    // The document's init call ran: it comes from the plug-in's own folder.
    QVERIFY(!markerText().isEmpty());
}

void TestAlarmFinderSettings::documentInTheWorkingFolderIgnored()
{
    const QString work = m_dir.filePath("work");
    QVERIFY(QDir().mkpath(work));
    QFile doc(work + "/PluginAlarmFinder.xml");
    QVERIFY(doc.open(QIODevice::WriteOnly));
    doc.write(Document(m_dir.filePath("decoy-logs")));
    doc.close();
    QVERIFY(QDir::setCurrent(work));

    runSearch(PLUGIN_PATH);

    QVERIFY2(markerText().isEmpty(), "a document in the working folder was applied");
    QVERIFY(!QDir(m_dir.filePath("decoy-logs")).exists());
    QVERIFY(QDir::setCurrent(m_dir.path()));
}

QTEST_GUILESS_MAIN(TestAlarmFinderSettings)
#include "tst_alarmfinder_settings.moc"
