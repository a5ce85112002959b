// The compiled user interface as the engine finds it: every document compiles, resource URLs
// resolve like the program's, every named image and font is in the resources, and no image of a
// loaded page fails.
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

#include "KeslQmlResources.h"
#include "QmlTestHarness.h"
#include "QmlHarnessPaths.h"

namespace {

QStringList readList(const char *path)
{
    QFile f(QString::fromUtf8(path));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            out << QString::fromUtf8(line.trimmed());
    return out;
}

// Waits for an asynchronous component and returns its status.
QQmlComponent::Status settle(QQmlComponent &c)
{
    QElapsedTimer t;
    t.start();
    while (c.status() == QQmlComponent::Loading && t.elapsed() < 10000)
        QTest::qWait(5);
    return c.status();
}

void visualTree(QQuickItem *item, QList<QQuickItem *> &out)
{
    out << item;
    for (QQuickItem *child : item->childItems())
        visualTree(child, out);
}

QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> all;
    visualTree(root, all);
    for (QQuickItem *i : all)
        if (i->objectName() == name)
            return i;
    return nullptr;
}

// Singleton names declared by the qmldir beside a document.
QStringList singletonsOf(const QString &folder)
{
    QFile f(QStringLiteral(":/") + folder + QStringLiteral("/qmldir"));
    QStringList names;
    if (!f.open(QIODevice::ReadOnly))
        return names;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> w = line.simplified().split(' ');
        // "singleton Name File.qml", or with a version: "singleton Name 1.0 File.qml"
        if ((w.size() == 3 || w.size() == 4) && w.at(0) == "singleton")
            names << QString::fromUtf8(w.at(1));
    }
    return names;
}

} // namespace

class TstQmlResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyDocumentCompiles();
    void resourceLookup_data();
    void resourceLookup();
    void namedAssetsExist();
    void commonQmldirListsSingletons();
    void loadedPagesShowTheirImages_data();
    void loadedPagesShowTheirImages();

private:
    QQmlEngine *newEngine();
};

void TstQmlResources::initTestCase()
{
    // as the program starts: its resources and the settings-pages bundle (--rcc), which documents
    // import scripts from
    QmlTestSetup().applicationAvailable();
    QVERIFY(BenchControl::senvarroBundleRegistered());
    keslInitQmlResources(); // a second registration changes nothing
    QVERIFY(QFile::exists(QStringLiteral(":/Kesl2/main.qml")) || QFile::exists(QStringLiteral(":/Kesl2/qmldir"))
            || QFile::exists(QStringLiteral(":/Kesl2/Common/qmldir")));
}

QQmlEngine *TstQmlResources::newEngine()
{
    auto *engine = new QQmlEngine(this);
    engine->addImportPath(QString::fromUtf8(KESL_QML_IMPORT_DIR));
    keslInstallQmlUrlFixup(engine);
    auto *control = new BenchControl(engine);
    if (!control->setUp())
        qWarning("harness set-up incomplete");
    return engine;
}

void TstQmlResources::everyDocumentCompiles()
{
    const QStringList files = readList(KESL_QML_FILE_LIST);
    QVERIFY2(files.size() > 20, "the list of documents is missing or short");
    QVERIFY(files.contains(QStringLiteral("Kesl2/main.qml")));
    QScopedPointer<QQmlEngine> engine(newEngine());
    QStringList failures;
    for (const QString &f : files) {
        const QString folder = f.section(QLatin1Char('/'), 0, -2);
        const QString type = f.section(QLatin1Char('/'), -1).chopped(4);
        if (singletonsOf(folder).contains(type)) {
            // A singleton cannot be made by a component: reach it through an import of its folder.
            QQmlComponent c(engine.data());
            c.setData(QStringLiteral("import QtQml 2.15\nimport \"qrc:/%1\"\nQtObject { property var s: %2 }\n")
                          .arg(folder, type).toUtf8(),
                      QUrl(QStringLiteral("qrc:///%1/tst_probe.qml").arg(folder)));
            QScopedPointer<QObject> o(c.create());
            if (!o || o->property("s").value<QObject *>() == nullptr)
                failures << f + QStringLiteral(": ") + c.errorString().trimmed();
            continue;
        }
        QQmlComponent c(engine.data(), QUrl(QStringLiteral("qrc:///") + f), QQmlComponent::PreferSynchronous);
        if (settle(c) != QQmlComponent::Ready)
            failures << f + QStringLiteral(": ") + c.errorString().trimmed();
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

void TstQmlResources::resourceLookup_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("loads");
    QTest::newRow("climbs back with ..") << "qrc:///Kesl2/Login/../main.qml" << true;
    QTest::newRow("no leading slash") << "qrc:Kesl2/main.qml" << true;
    QTest::newRow("plain") << "qrc:///Kesl2/main.qml" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("empty qrc path") << "qrc:" << false;
    QTest::newRow("no such unit") << "qrc:///Kesl2/none.qml" << false;
    QTest::newRow("file scheme") << "file:///Kesl2/main.qml" << false;
}

void TstQmlResources::resourceLookup()
{
    QFETCH(QString, url);
    QFETCH(bool, loads);
    QScopedPointer<QQmlEngine> engine(newEngine());
    QQmlComponent c(engine.data());
    if (url.isEmpty())
        c.loadUrl(QUrl());
    else
        c.loadUrl(QUrl(url));
    const auto status = settle(c);
    QVERIFY2((status == QQmlComponent::Ready) == loads, qPrintable(c.errorString()));
    if (!loads)
        QCOMPARE(status, QQmlComponent::Error);
}

void TstQmlResources::namedAssetsExist()
{
    const QStringList assets = readList(KESL_QML_ASSET_LIST);
    QVERIFY2(assets.size() >= 7, "the list of named assets is missing or short");
    QStringList missing;
    for (const QString &a : assets) {
        const QString path = QStringLiteral(":/") + a;
        if (!QFile::exists(path)) {
            missing << a + QStringLiteral(" (absent)");
        } else if (a.endsWith(QLatin1String(".ttf"))) {
            if (QFontDatabase::addApplicationFont(path) < 0)
                missing << a + QStringLiteral(" (not a font)");
        } else if (QImage(path).isNull()) {
            missing << a + QStringLiteral(" (not an image)");
        }
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
}

void TstQmlResources::commonQmldirListsSingletons()
{
    QFile f(QStringLiteral(":/Kesl2/Common/qmldir"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList expected = {
        "ModelComparisonOperator", "FilterMethodType", "TimeShiftIntervalRoles", "AlarmTableRoles", "ServerVersion",
        "DeviceBrand", "DeviceBrandName", "SearchType", "TabDraggingModeType", "StreamingProtocol", "AuthFailReason",
        "FrameworkConnectedStatus", "UserKickedReason", "ClientNotificationType", "DeviceManagerRemoveMethod",
        "ApplicationInfo", "OpenHelpDocument", "FullScreenViewModel", "CacheHelperMap"};
    QStringList seen;
    for (const QString &line : lines) {
        const QStringList w = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QCOMPARE(w.size(), 3);
        if (w.at(1) == QLatin1String("1.0")) {
            // An ordinary type of the folder (CacheHelper, UndoRedoQueue).
            QCOMPARE(w.at(2), w.at(0) + QStringLiteral(".qml"));
            continue;
        }
        QCOMPARE(w.at(0), QStringLiteral("singleton"));
        QCOMPARE(w.at(2), w.at(1) + QStringLiteral(".qml"));
        seen << w.at(1);
    }
    seen.sort();
    QStringList want = expected;
    want.sort();
    QCOMPARE(seen, want);
}

void TstQmlResources::loadedPagesShowTheirImages_data()
{
    QTest::addColumn<bool>("standalone");
    QTest::newRow("sign-in page") << false;
    QTest::newRow("standalone main panel") << true;
}

void TstQmlResources::loadedPagesShowTheirImages()
{
    QFETCH(bool, standalone);
    QScopedPointer<QQmlEngine> engine(newEngine());
    QObject *fw = engine->rootContext()->contextProperty(QStringLiteral("framework")).value<QObject *>();
    QVERIFY(fw);
    QMetaObject::invokeMethod(fw, "set", Q_ARG(QString, QStringLiteral("isStandalone")), Q_ARG(QVariant, standalone));

    QQmlComponent c(engine.data(), QUrl(QStringLiteral("qrc:///Kesl2/main.qml")));
    QCOMPARE(settle(c), QQmlComponent::Ready);
    QScopedPointer<QObject> obj(c.create());
    QVERIFY2(obj, qPrintable(c.errorString()));
    auto *win = qobject_cast<QQuickWindow *>(obj.data());
    QVERIFY(win);
    if (standalone) {
        QObject *loader = findItem(win->contentItem(), QStringLiteral("loaderMainKESL"));
        QVERIFY(loader);
        QTRY_COMPARE(loader->property("status").toInt(), 1 /* Loader.Ready */);
    }
    QList<QQuickItem *> items;
    visualTree(win->contentItem(), items);
    int images = 0;
    QStringList broken;
    for (QQuickItem *item : items) {
        if (!item->inherits("QQuickImageBase"))
            continue;
        ++images;
        QTRY_VERIFY(item->property("status").toInt() != 2 /* Loading */);
        if (item->property("status").toInt() == 3 /* Error */)
            broken << item->property("source").toString();
    }
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));
    if (!standalone)
        QVERIFY(images > 0);
}

QTEST_MAIN(TstQmlResources)
#include "tst_qml_resources.moc"
