/*
 * Prepares a QML engine for the tests and gives them control over it at run time. QmlTestSetup
 * registers the resources, readies the engine, hooks the message handler and then has a
 * BenchControl publish the root-context properties. Objects made from QML belong to the engine and
 * live as long as it does. The console record is shared by the whole process, so a new engine does
 * not empty it.
 */
#include "QmlTestBench.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QUrl>

#include "FakeFramework.h"
#include "KeslQmlResources.h"

namespace {

QMutex g_consoleLock;
QStringList g_console;
QtMessageHandler g_previousHandler = nullptr;

void consoleSpy(QtMsgType type, const QMessageLogContext &ctx, const QString &msg)
{
    {
        // The inner block ends the lock before the message is passed on, so the next handler never
        // runs with g_consoleLock held. After 10000 messages new ones are no longer kept, but
        // still passed on.
        QMutexLocker lock(&g_consoleLock);
        if (g_console.size() < 10000)
            g_console.append(msg);
    }
    if (g_previousHandler)
        g_previousHandler(type, ctx, msg);
}

} // namespace

BenchControl::BenchControl(QQmlEngine *engine) : QObject(engine), m_engine(engine) {}

void BenchControl::setContextProperty(const QString &name, const QVariant &value)
{
    m_engine->rootContext()->setContextProperty(name, value);
}

void BenchControl::removeContextProperty(const QString &name)
{
    m_engine->rootContext()->setContextProperty(name, QVariant());
}

QVariant BenchControl::contextProperty(const QString &name) const
{
    return m_engine->rootContext()->contextProperty(name);
}

QString BenchControl::fakesDir() const { return QStringLiteral(KESL_QML_FAKES_DIR); }
QString BenchControl::importDir() const { return QStringLiteral(KESL_QML_IMPORT_DIR); }

QStringList BenchControl::fakeNames() const
{
    // Sorted by name, so the fakes are made in the same order on each run. FakeCameraPlugin.qml
    // has 20 characters; taking 12 from position 4 leaves CameraPlugin.
    QStringList names;
    const QStringList files = QDir(fakesDir()).entryList({QStringLiteral("Fake*Plugin.qml")}, QDir::Files, QDir::Name);
    for (const QString &f : files)
        names << f.mid(4, f.size() - 8); // strip "Fake" and ".qml"
    return names;
}

QObject *BenchControl::makeObject(const QString &url)
{
    QQmlComponent c(m_engine, QUrl(url));
    QObject *o = c.create();
    if (!o) {
        qWarning().noquote() << "test bench: cannot make" << url << c.errorString();
        return nullptr;
    }
    // The parent ties the object's life to the engine, and C++ ownership keeps the JavaScript
    // collector from deleting it when a test drops the reference it was given.
    o->setParent(m_engine);
    QQmlEngine::setObjectOwnership(o, QQmlEngine::CppOwnership);
    return o;
}

QObject *BenchControl::resetFake(const QString &name)
{
    // When the document fails to load, the property keeps its former value. A replaced fake is not
    // deleted, so references a test still holds stay valid until the engine goes.
    QObject *fake = makeObject(QUrl::fromLocalFile(fakesDir() + QStringLiteral("/Fake") + name + QStringLiteral(".qml")).toString());
    if (fake)
        m_engine->rootContext()->setContextProperty(name, fake);
    return fake;
}

QStringList BenchControl::consoleMessages() const
{
    QMutexLocker lock(&g_consoleLock);
    return g_console;
}

void BenchControl::clearConsole()
{
    QMutexLocker lock(&g_consoleLock);
    g_console.clear();
}

QString BenchControl::readTextFile(const QString &path) const
{
    // Turns "qrc:/a.qml" into ":/a.qml", the form QFile opens. A file that cannot be opened gives
    // the same empty text as an empty one.
    QFile f(path.startsWith(QLatin1String("qrc:")) ? path.mid(3) : path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

bool BenchControl::setUp()
{
    QQmlContext *root = m_engine->rootContext();
    bool ok = true;
    root->setContextProperty(QStringLiteral("benchControl"), this);
    root->setContextProperty(QStringLiteral("uifEnv"), true);
    root->setContextProperty(QStringLiteral("applicationDirPath"), QCoreApplication::applicationDirPath());
    root->setContextProperty(QStringLiteral("workingPath"), QDir::currentPath());
    root->setContextProperty(QStringLiteral("dbclickInterval"), 400);

    // The framework and the fakes are published before the shell's documents are created, so code
    // running during their creation already finds those names.
    root->setContextProperty(QStringLiteral("framework"), new FakeFramework(this));

    // Each fake is tried even after one has failed, so a single run warns about all that are
    // broken.
    for (const QString &name : fakeNames())
        ok &= resetFake(name) != nullptr;

    QObject *gp = makeObject(QStringLiteral("qrc:///Kesl2/GlobalProperty.qml"));
    QObject *gl = makeObject(QStringLiteral("qrc:///Kesl2/GlobalLog.qml"));
    QObject *win = makeObject(QStringLiteral("qrc:///Kesl2/Common/FramelessWindow/FramelessWindow.qml"));
    ok &= gp && gl && win;
    root->setContextProperty(QStringLiteral("_GProperty_"), gp);
    root->setContextProperty(QStringLiteral("_GLog_"), gl);
    root->setContextProperty(QStringLiteral("keslWin"), win);
    return ok;
}

void QmlTestSetup::applicationAvailable()
{
    keslInitQmlResources();
}

void QmlTestSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    // The import path and the URL fix-up must be in place before setUp(), which loads QML
    // documents at once.
    engine->addImportPath(QStringLiteral(KESL_QML_IMPORT_DIR));
    keslInstallQmlUrlFixup(engine);
    // The test logger installs its own handler when the run starts: chain in front of it here.
    QtMessageHandler current = qInstallMessageHandler(consoleSpy);
    // With a second engine consoleSpy is already installed; storing it as its own predecessor
    // would make it call itself without end.
    if (current != consoleSpy)
        g_previousHandler = current;
    auto *control = new BenchControl(engine);
    if (!control->setUp())
        qWarning("test bench: set-up incomplete");
}
