/*
 * Prepares a QML engine so that documents written for a host application run without it, and gives
 * the tests one object to drive and inspect that engine. The test library first calls
 * applicationAvailable for the process, then qmlEngineAvailable for each engine. The latter
 * creates a BenchControl, whose setUp fills the root context with fakes, fixtures and image
 * providers before a suite's documents load. Tests reach it as benchControl to script what the
 * fakes return, step incubation, wait for frames and compare pictures. The console record, suite
 * name and source folder are shared by the process, while fixtures, recorded swaps and launcher
 * calls belong to one BenchControl and go with its engine.
 */
#include "QmlTestHarness.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QAtomicInt>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJSValue>
#include <QMutex>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QResource>
#include <QThread>
#include <QTimer>
#include <QtMath>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>
#include <memory>

#include "CameraSnapshotProvider.h"
#include "EMapFixture.h"
#include "FakeFramework.h"
#include "MediaSource.h"
#include "ScriptedMedia.h"
#include "KeslQmlResources.h"
#include "ModelFixture.h"
#include "ZoneClock.h"
#include "QmlHarnessPaths.h"
#include "FixturePaths.h"

// Returned by reference, so the same function serves to set and to read the value.
// compareToReference looks for its pictures in the ref folder below this directory.
QString &BenchControl::suiteSourceDir()
{
    static QString dir;
    return dir;
}

// Names the folder that screenshotPath writes to. While it is empty, the executable's file name is
// used instead.
QString &BenchControl::suiteName()
{
    static QString name;
    return name;
}

// False until applicationAvailable has tried to register the bundle, then the result of that
// attempt.
bool &BenchControl::senvarroBundleRegistered()
{
    static bool registered = false;
    return registered;
}

namespace {

// Guards g_console, because Qt runs the message handler in whichever thread logs.
QMutex g_consoleLock;
QStringList g_console;
// The handler the spy displaced. The spy passes each message on to it, so the test log still gets
// them.
QtMessageHandler g_previousHandler = nullptr;

// Declared ahead because installConsoleSpy and the spy's own definition need the same function
// address.
void consoleSpy(QtMsgType type, const QMessageLogContext &ctx, const QString &msg);

// The test logger takes the message handler over when the first test case starts (after the
// engine was set up), and hands it back only at the end: put the spy in front again.
void installConsoleSpy()
{
    // When the spy is already in front, the call returns the spy itself. Saving that as the
    // previous handler would make the spy forward to itself without end, hence the test below.
    QtMessageHandler current = qInstallMessageHandler(consoleSpy);
    if (current != consoleSpy)
        g_previousHandler = current;
}

void consoleSpy(QtMsgType type, const QMessageLogContext &ctx, const QString &msg)
{
    {
        // The inner block releases the lock before the message is forwarded, so the previous
        // handler never runs with it held.
        QMutexLocker lock(&g_consoleLock);
        // Caps the record: once 10000 messages are held, later ones are still forwarded but no
        // longer kept, until clearConsole empties the list.
        if (g_console.size() < 10000)
            g_console.append(msg);
    }
    if (g_previousHandler)
        g_previousHandler(type, ctx, msg);
}

} // namespace

// Makes the engine's asynchronous creations only when stepped.
class BenchControl::SteppedIncubation : public QQmlIncubationController
{
public:
    // Works for about the given time and returns how many objects are still being made, so a test
    // can step until it gets 0.
    int step(int msecs)
    {
        incubateFor(msecs);
        return incubatingObjectCount();
    }
};

// Being a child of the engine, the control lives exactly as long as the engine it serves, and
// m_engine needs no check. The launcher is in turn a child of the control.
BenchControl::BenchControl(QQmlEngine *engine)
    : QObject(engine), m_engine(engine), m_launcher(new BenchProcessLauncher(this))
{
}

// (A controller still set when the engine goes is let go by the engine first.)
BenchControl::~BenchControl() = default;

// Swaps the engine's incubation controller for one that advances only through incubationStep, and
// back again. While it is on, asynchronous Loaders and the like make no progress by themselves.
void BenchControl::incubateInSteps(bool on)
{
    // A repeated call must stop here: a second "on" would save the stepped controller as the
    // window's and then destroy it.
    if (on == bool(m_steppedIncubation))
        return;
    if (on) {
        // May be null when no window has given the engine a controller yet; null is then what gets
        // put back.
        m_windowIncubation = m_engine->incubationController();
        m_steppedIncubation = std::make_unique<SteppedIncubation>();
        m_engine->setIncubationController(m_steppedIncubation.get());
    } else {
        // The engine gets its former controller back before the stepped one is destroyed, so it is
        // not left with a dead pointer.
        m_engine->setIncubationController(m_windowIncubation);
        m_steppedIncubation.reset();
        m_windowIncubation = nullptr;
    }
}

// Advances the creations by one slice and returns the number still unfinished. Without stepping
// switched on it only warns and reports the current count, advancing nothing.
int BenchControl::incubationStep(int msecs)
{
    if (!m_steppedIncubation) {
        qWarning("benchControl.incubationStep: not stepping (incubateInSteps(true) first)");
        return m_engine->incubationController() ? m_engine->incubationController()->incubatingObjectCount() : 0;
    }
    // A negative time counts as 0, so -5 gives a slice of 0 ms.
    return m_steppedIncubation->step(qMax(0, msecs));
}

// Asks whichever controller is set, stepped or the window's. An engine without a controller counts
// as 0.
int BenchControl::incubating() const
{
    const QQmlIncubationController *controller = m_engine->incubationController();
    return controller ? controller->incubatingObjectCount() : 0;
}

// Stands in for starting a real process: the call is noted in every mode, and the mode only
// decides what the caller is told.
bool BenchProcessLauncher::launch(const QString &method, const QString &program, const QStringList &arguments,
                                  ProcessRunner *runner)
{
    calls.append(QVariantMap{{QStringLiteral("method"), method},
                             {QStringLiteral("program"), program},
                             {QStringLiteral("arguments"), arguments}});
    // Any mode but "record" plays a launch that fails. The call has been noted by then, so a test
    // can still see what was attempted.
    if (mode != QLatin1String("record"))
        return false;
    // A child "ends" on a later turn, so that a caller waiting for it goes on.
    if (method == QLatin1String("start"))
        QMetaObject::invokeMethod(runner, "finished", Qt::QueuedConnection, Q_ARG(int, 0));
    // Methods other than "start" are reported as launched too, but no finished signal is queued
    // for them.
    return true;
}

void BenchControl::setContextProperty(const QString &name, const QVariant &value)
{
    m_engine->rootContext()->setContextProperty(name, value);
}

// A context property cannot be taken out again, so it is overwritten with an invalid value, which
// QML reads as undefined.
void BenchControl::removeContextProperty(const QString &name)
{
    m_engine->rootContext()->setContextProperty(name, QVariant());
}

QVariant BenchControl::contextProperty(const QString &name) const
{
    return m_engine->rootContext()->contextProperty(name);
}

QString BenchControl::fakesDir() const { return QString::fromUtf8(KESL_QML_FAKES_DIR); }
QString BenchControl::importDir() const { return QString::fromUtf8(KESL_QML_IMPORT_DIR); }

// Derives the plug-in names from the files in the fakes folder, sorted by name, so a new fake
// needs no entry here. "FakeEMapPlugin.qml" has 18 characters: from position 4, 18 - 8 = 10 are
// taken, which gives "EMapPlugin".
QStringList BenchControl::fakeNames() const
{
    QStringList names;
    const QStringList files = QDir(fakesDir()).entryList({QStringLiteral("Fake*Plugin.qml")}, QDir::Files, QDir::Name);
    for (const QString &f : files)
        names << f.mid(4, f.size() - 8); // strip "Fake" and ".qml"
    return names;
}

// Creates the root object of a document in the engine's root context, so it sees the context
// properties set up to then. Returns null, with the component's errors in the log, when that
// fails.
QObject *BenchControl::makeObject(const QString &url)
{
    QQmlComponent c(m_engine, QUrl(url));
    QObject *o = c.create();
    if (!o) {
        qWarning().noquote() << "test harness: cannot make" << url << c.errorString();
        return nullptr;
    }
    // The parent ends the object with the engine, and C++ ownership keeps the garbage collector
    // from deleting it while only C++ or a context property refers to it.
    o->setParent(m_engine);
    QQmlEngine::setObjectOwnership(o, QQmlEngine::CppOwnership);
    return o;
}

// Puts a new fake under the plug-in's name, which drops scripted returns and other state. The
// former fake stays alive as a child of the engine, so references to it remain valid. If the new
// one cannot be made, the former one stays in place.
QObject *BenchControl::resetFake(const QString &name)
{
    QObject *fake = makeObject(QUrl::fromLocalFile(fakesDir() + QStringLiteral("/Fake") + name + QStringLiteral(".qml")).toString());
    if (fake)
        m_engine->rootContext()->setContextProperty(name, fake);
    return fake;
}

// Returns a copy taken under the lock, so messages logged afterwards do not change the list a test
// is looking at.
QStringList BenchControl::consoleMessages() const
{
    installConsoleSpy();
    QMutexLocker lock(&g_consoleLock);
    return g_console;
}

void BenchControl::clearConsole()
{
    installConsoleSpy();
    QMutexLocker lock(&g_consoleLock);
    g_console.clear();
}

// Reads a file or a resource. QFile wants resources as ":/a/b", so "qrc:/a/b" loses its first
// three characters. A file that cannot be opened gives an empty text, just like an empty file.
QString BenchControl::readTextFile(const QString &path) const
{
    QFile f(path.startsWith(QLatin1String("qrc:")) ? path.mid(3) : path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// Replaces the file with the lines in UTF-8, each ended by a newline, the last one included. An
// empty list leaves an empty file. The folder must exist already.
bool BenchControl::writeTextFile(const QString &path, const QStringList &lines) const
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + '\n';
    return f.write(bytes) == bytes.size();
}

// A value that is not a QImage gives an invalid size, -1 by -1, rather than an error.
QSize BenchControl::imageSize(const QVariant &image) const
{
    return image.userType() == QMetaType::QImage ? image.value<QImage>().size() : QSize();
}

void BenchControl::setSnapshotSize(const QString &key, int width, int height)
{
    m_snapshots->setSize(key, QSize(width, height));
}

// Switches the snapshot provider between its own pictures and recorded clips. The delay is stored
// first, so it takes effect even when the clips are switched off or cannot be loaded.
bool BenchControl::useSnapshotClips(bool on, int delayMs)
{
    m_snapshotDelay = qMax(0, delayMs);
    if (!on) {
        m_snapshots->stopClips();
        return true;
    }
    QString error;
    if (!m_snapshots->useClips(qEnvironmentVariable("KESL_MEDIA_FIXTURE"), qEnvironmentVariable("KESL_STREAM_CLIPS"),
                               &error)) {
        qWarning("snapshot clips: %s", qPrintable(error));
        return false;
    }
    return true;
}

// Takes the position as fractions of the picture, so tests need not know its size. For a width of
// 640, fx 0.5 reads column 320, while 1.0 gives 640 and is held to the last column, 639.
QColor BenchControl::snapshotColour(const QString &key, double fx, double fy) const
{
    const QImage img = m_snapshots->requestImage(key, nullptr, QSize());
    if (img.isNull())
        return QColor();
    const int x = qBound(0, int(fx * img.width()), img.width() - 1);
    const int y = qBound(0, int(fy * img.height()), img.height() - 1);
    return img.pixelColor(x, y);
}

// Answers a snapshot request from the recorded clips, through the retriever's own response method.
// Returns whether a recording covers the time. In clip mode the retriever is answered in both
// cases; outside it, false means that no answer was sent.
bool BenchControl::answerSnapshot(QObject *retriever, const QString &key, const QString &location,
                                  const QVariant &time, const QString &size)
{
    if (!retriever || !m_snapshots->clipMode())
        return false;
    // NaN stands for "no usable time". It skips the clip lookup below and so leads to the answer
    // "not recorded".
    double t = qQNaN();
    if (time.userType() == QMetaType::QString) {
        // The text carries no zone. Its digits are kept as they are and declared to be UTC, not
        // converted from local time, so the result does not depend on the machine's zone.
        QDateTime at = QDateTime::fromString(time.toString(), QStringLiteral("yyyyMMdd_hhmmss"));
        at.setTimeSpec(Qt::UTC);
        if (at.isValid())
            t = double(at.toMSecsSinceEpoch());
    } else if (time.canConvert<double>()) {
        // A number is taken as milliseconds since the epoch, the unit the text form is turned into
        // as well.
        t = time.toDouble();
    }
    QSize scaled;
    // "320x240" gives 320 by 240. Text without exactly one "x" leaves the size invalid.
    const QStringList wh = size.split(QLatin1Char('x'));
    if (wh.size() == 2)
        scaled = QSize(wh[0].toInt(), wh[1].toInt());
    const bool recorded = !qIsNaN(t) && m_snapshots->bindClipTime(key, location, t, scaled);
    // The retriever may be destroyed before a delayed answer is due, so the answer holds a guarded
    // pointer and checks it.
    QPointer<QObject> target(retriever);
    auto answer = [target, key, recorded] {
        if (target)
            QMetaObject::invokeMethod(target, "retrieveSnapshotResp", Q_ARG(QVariant, key), Q_ARG(QVariant, recorded));
    };
    // Without a delay the retriever's method runs before this function returns, so the caller
    // meets the response ahead of the return value.
    if (m_snapshotDelay > 0)
        QTimer::singleShot(m_snapshotDelay, retriever, answer);
    else
        answer();
    return recorded;
}

// The runners of the module's shared library find the launcher put in place here (see ProcessRunner.h).
void BenchControl::setProcessRunnerMode(const QString &mode)
{
    // An empty mode takes the launcher out again. "record" lets launches succeed, and any other
    // text makes them fail while still noting them. Earlier calls are kept until
    // clearProcessRunnerCalls.
    m_launcher->mode = mode;
    ProcessRunner::setLauncher(mode.isEmpty() ? nullptr : m_launcher);
}

QVariantList BenchControl::processRunnerCalls() const
{
    return m_launcher->calls;
}

void BenchControl::clearProcessRunnerCalls()
{
    m_launcher->calls.clear();
}

// Wraps the object for scripts and uses the overload below. A parentless object may come under the
// garbage collector this way, so give it an owner if it must outlive the script's references.
bool BenchControl::setFakeReturn(const QString &fakeName, const QString &method, QObject *value)
{
    return setFakeReturn(fakeName, method, m_engine->newQObject(value));
}

// Sets one entry in the fake's "returns" object and leaves its other entries alone. False means
// that no object is published under that name.
bool BenchControl::setFakeReturn(const QString &fakeName, const QString &method, const QJSValue &value)
{
    QObject *fake = qvariant_cast<QObject *>(contextProperty(fakeName));
    if (!fake)
        return false;
    // A fake whose property holds no object yet gets a fresh one. It has to be written back below,
    // as the fake does not know it yet.
    QJSValue returns = fake->property("returns").value<QJSValue>();
    if (!returns.isObject())
        returns = m_engine->newObject();
    returns.setProperty(method, value);
    fake->setProperty("returns", QVariant::fromValue(returns));
    return true;
}

// Builds the topology models from a fixture file and makes the fakes hand them out. Plain getters
// return a ready model, while the filtering getters get functions that build a filter on each
// call. Returns the models by name, or an empty map on failure.
QVariantMap BenchControl::loadTopology(const QString &name)
{
    // Each row reads: which fake, which of its methods, and the key of the model in the fixture's
    // result.
    static const struct { const char *fake, *method, *model; } kHandedOut[] = {
        {"TopologyMgtPlugin", "getLocationModel", "location"},
        {"TopologyMgtPlugin", "getCameraModel", "camera"},
        {"TopologyMgtPlugin", "getStandardTopologyModel", "standardTopology"},
        {"TopologyMgtPlugin", "getFailoverTopologyModel", "failoverTopology"},
        {"TopologyMgtPlugin", "getLogicalTreeModel", "logicalTree"},
        {"TopologyMgtPlugin", "getExternalDeviceModel", "externalDevice"},
        {"TopologyMgtPlugin", "getCameraDiDoModel", "cameraDiDo"},
        {"TopologyMgtPlugin", "getStationDiDoModel", "stationDiDo"},
        {"PeopleCountingPlugin", "getAreaModel", "area"},
    };
    const QString path = fixtureFile(name, "loadTopology");
    if (path.isEmpty())
        return {};
    QString error;
    const QVariantMap models = m_fixture->buildTopologyFile(path, &error);
    if (!error.isEmpty()) {
        qWarning().noquote() << "loadTopology:" << error;
        return {};
    }
    for (const auto &h : kHandedOut) {
        // A model the fixture does not define comes out null and is skipped, so that method keeps
        // what it returned before, without a warning.
        QObject *model = qvariant_cast<QObject *>(models.value(QLatin1String(h.model)));
        if (model && !setFakeReturn(QLatin1String(h.fake), QLatin1String(h.method), model))
            qWarning() << "loadTopology: no fake" << h.fake;
    }
    // The filtering models are made per call, over the model handed in, like the plug-in's.
    // getFilteredStandardTopologyModel: a filter (setFilter, setAvailableIDList) over the standard topology.
    // getGeneralDeviceModel, getSmartVCADeviceModel, getTrendMicroDeviceModel: a filter (filter(text))
    // over the standard topology.
    // getFailoverTopologyModelWithoutRedundantServer: the station tree (sortModel, setFilter) over the
    // failover topology.
    const QJSValue makers = m_engine->evaluate(QStringLiteral(
        "(function (f, std, failover) { return {"
        " getFailoverTopologyModelWithoutRedundantServer: function (owner) { return f.filteredTopologyTree(owner, failover) },"
        " getDeviceTreeSingleStationModel: function (owner, model) { return f.singleStationModel(owner, model) },"
        " getLogicalTreeIDFilterModel: function (owner, model) { return f.idFilterModel(owner, model) },"
        " getLogicalTreeSortFilterModel: function (model) { return f.sortFilterModel(model) },"
        " getFilteredStandardTopologyModel: function (owner) { return f.idFilterModel(owner, std) },"
        " getGeneralDeviceModel: function (owner) { return f.idFilterModel(owner, std) },"
        " getSmartVCADeviceModel: function (owner) { return f.idFilterModel(owner, std) },"
        " getTrendMicroDeviceModel: function (owner) { return f.idFilterModel(owner, std) } } })"))
        .call({m_engine->newQObject(m_fixture),
               m_engine->newQObject(qvariant_cast<QObject *>(models.value(QStringLiteral("standardTopology")))),
               m_engine->newQObject(qvariant_cast<QObject *>(models.value(QStringLiteral("failoverTopology"))))});
    // These names must match the keys of the script object above; a name without a key there would
    // set the return to undefined.
    for (const char *method : {"getFailoverTopologyModelWithoutRedundantServer", "getDeviceTreeSingleStationModel", "getLogicalTreeIDFilterModel",
                               "getLogicalTreeSortFilterModel", "getFilteredStandardTopologyModel",
                               "getGeneralDeviceModel", "getSmartVCADeviceModel", "getTrendMicroDeviceModel"})
        setFakeReturn(QStringLiteral("TopologyMgtPlugin"), QLatin1String(method), makers.property(QLatin1String(method)));
    return models;
}

// Turns a fixture name into a path, or an empty string for a bad name; who is the caller to name
// in the warning.
QString BenchControl::fixtureFile(const QString &name, const char *who) const
{
    // Only plain names: the name picks a file in the fixture folders.
    if (!QRegularExpression(QStringLiteral("^[A-Za-z0-9_]+$")).match(name).hasMatch()) {
        // Names with a dot or a slash, such as "../other", end up here, so a name cannot lead out
        // of the fixture folders.
        qWarning().noquote() << who << ": bad fixture name" << name;
        return QString();
    }
    const QString path = QString::fromUtf8(KESL_QML_FIXTURES_DIR) + QStringLiteral("/") + name + QStringLiteral(".json");
    // The first folder wins when both hold the name. The path in the second is returned unchecked,
    // so a fixture found in neither shows up as a load error in the caller.
    return QFileInfo::exists(path) ? path : QString::fromUtf8(KESL_QML_FIXTURES_GEN_DIR) + QStringLiteral("/") + name + QStringLiteral(".json");
}

// Loads the maps of a fixture and scripts the EMapPlugin fake to answer from them. Changes such as
// renameMap return the fixture's verdict and announce mapModelChanged only on success. Requests
// such as getMapImage return true at once, and their result follows as a signal, whose last
// argument tells whether the ID is a map.
QObject *BenchControl::loadEMaps(const QString &name)
{
    const QString path = fixtureFile(name, "loadEMaps");
    if (path.isEmpty())
        return nullptr;
    QString error;
    EMapFixture *fixture = EMapFixture::load(path, this, &error);
    QObject *fake = qvariant_cast<QObject *>(contextProperty(QStringLiteral("EMapPlugin")));
    if (!fixture || !fake) {
        qWarning().noquote() << "loadEMaps:" << (fixture ? QStringLiteral("no EMapPlugin fake") : error);
        return nullptr;
    }
    // Like the plug-in: a change that went through is announced on a later turn.
    const QJSValue answers = m_engine->evaluate(QStringLiteral(
        "(function (f, fake) {"
        " function changed(ok) { if (ok) fake.emitLater('mapModelChanged'); return ok }"
        " return {"
        "  getModel: function () { return f.model },"
        "  getSortFilterModel: function (owner) { return f.sortFilterModel(owner) },"
        "  requestMapTopology: function () { fake.emitLater('mapModelChanged'); return true },"
        "  getMapImage: function (id) { fake.emitLater('receivedImage', id, f.isMap(id)); return true },"
        "  getMapWidgetsInfo: function (id) { fake.emitLater('receivedWidgetsInfo', id); return true },"
        "  requestWidgetsInfo: function (id) { return f.widgetsInfo(id) },"
        "  renameArea: function (from, to) { return changed(f.rename(from, to, true)) },"
        "  renameMap: function (from, to) { return changed(f.rename(from, to, false)) },"
        "  createArea: function (parent, name) { return changed(f.createArea(parent, name)) },"
        "  deleteMap: function (ids) { return changed(f.deleteMaps(ids)) } } })"))
        .call({m_engine->newQObject(fixture), m_engine->newQObject(fake)});
    // An exception in the script comes back as a value and is not thrown here, so it must be
    // caught before the functions are read from the result.
    if (answers.isError()) {
        qWarning().noquote() << "loadEMaps:" << answers.toString();
        return nullptr;
    }
    for (const char *method : {"getModel", "getSortFilterModel", "requestMapTopology", "getMapImage",
                               "getMapWidgetsInfo", "requestWidgetsInfo", "renameArea", "renameMap", "createArea", "deleteMap"})
        setFakeReturn(QStringLiteral("EMapPlugin"), QLatin1String(method), answers.property(QLatin1String(method)));
    return fixture;
}

void BenchControl::setEMapImageSize(const QString &mapId, int width, int height)
{
    m_emapPictures->setSize(mapId, QSize(width, height));
}

// Computed from the map ID alone, so a test can ask for the expected colour without the picture
// having been loaded.
QColor BenchControl::emapImageColour(const QString &mapId) const
{
    return CameraSnapshotProvider::colourOf(mapId);
}

// Creates the suite's folder on the way, so the caller can save straight to the path. Suite
// "Login" and name "start" give Login/start.png below the screenshot folder.
QString BenchControl::screenshotPath(const QString &name) const
{
    const QString suite = suiteName().isEmpty() ? QFileInfo(QCoreApplication::applicationFilePath()).fileName()
                                                : suiteName();
    const QString dir = QString::fromUtf8(KESL_SCREENSHOT_DIR) + QStringLiteral("/") + suite;
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name + QStringLiteral(".png");
}

namespace {

// Lets callers pass either a window or an item in it. An item not yet placed in a window gives
// null as well, with a warning that names the caller.
QQuickWindow *windowOf(QObject *itemOrWindow, const char *caller)
{
    auto *item = qobject_cast<QQuickItem *>(itemOrWindow);
    QQuickWindow *w = item ? item->window() : qobject_cast<QQuickWindow *>(itemOrWindow);
    if (!w)
        qWarning("%s: not an item in a window, nor a window", caller);
    return w;
}

// Waits for the window's next frame swap, handling events (the frame's polish and sync among them)
// and deferred deletions meanwhile, as the test library waits for a signal; asks for the frame first
// when told to. The threaded render loop swaps in its own thread: counted there, read here.
bool waitForSwap(QQuickWindow *w, int timeoutMs, bool requestFrame, int pauseMs)
{
    // Shared with the lambda because the render thread may still be inside it when this function
    // returns; a counter on the stack could be gone by then.
    auto swapped = std::make_shared<QAtomicInt>(0);
    // The direct connection counts in the thread that swaps, so the count does not wait for this
    // thread's event loop.
    const QMetaObject::Connection counting =
        QObject::connect(w, &QQuickWindow::frameSwapped, w, [swapped] { swapped->ref(); }, Qt::DirectConnection);
    // Asked for only after the counter is connected, so the requested frame cannot slip by
    // uncounted.
    if (requestFrame)
        w->update();
    QElapsedTimer waited;
    waited.start();
    while (swapped->loadAcquire() == 0) {
        // Keeps each round of events within the time left: with a 50 ms limit, 45 ms gone and a
        // pause of 10, events get 5 ms. The sleep is not shortened, so the whole wait can exceed
        // the limit by about one pause.
        const qint64 remaining = timeoutMs - waited.elapsed();
        if (remaining <= 0)
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, int(std::min<qint64>(remaining, pauseMs)));
        // processEvents may leave deferred deletions pending when called from within a test
        // function, so they are sent explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (swapped->loadAcquire() == 0)
            QThread::msleep(pauseMs);
    }
    QObject::disconnect(counting);
    // Read once more, so a swap that arrived just as the time ran out still counts.
    return swapped->loadAcquire() > 0;
}

} // namespace

// Requests a frame and waits until it is shown, so it works for a scene in which nothing changes.
// The short pause of 2 ms keeps the wait close to the real frame time.
bool BenchControl::drawNow(QObject *itemOrWindow, int timeoutMs)
{
    QQuickWindow *w = windowOf(itemOrWindow, "drawNow");
    return w && waitForSwap(w, timeoutMs, true, 2);
}

bool BenchControl::waitForFrame(QObject *itemOrWindow, int timeoutMs)
{
    // Paced as the test library's wait (10 ms between looks), which the suites' timings grew up with.
    QQuickWindow *w = windowOf(itemOrWindow, "waitForFrame");
    // No frame is requested here: a scene with nothing to redraw runs into the timeout and gives
    // false.
    return w && waitForSwap(w, timeoutMs, false, 10);
}

// The times of one recording. Swaps append in the render thread while the test's thread reads,
// hence the lock. The control and the connected lambda share ownership, so a swap still in
// progress after the disconnect writes to a living record.
struct BenchControl::SwapRecord
{
    QMutex lock;
    QElapsedTimer clock;
    QVariantList times;
};

// Starts noting when the window swaps frames; takeSwaps ends the recording and returns the times.
bool BenchControl::recordSwaps(QObject *itemOrWindow)
{
    // Ends an earlier recording and discards its times, so at most one runs. This happens even if
    // the new target turns out to have no window.
    takeSwaps();
    QQuickWindow *w = windowOf(itemOrWindow, "recordSwaps");
    if (!w)
        return false;
    auto record = std::make_shared<SwapRecord>();
    // Started before the connection is made, because the first swap may come at once. The times
    // count from here.
    record->clock.start();
    m_swaps = record;
    m_swapCounting = connect(w, &QQuickWindow::frameSwapped, w, [record] {
        QMutexLocker locked(&record->lock);
        // Milliseconds with a fraction: 16,700,000 ns become 16.7.
        record->times.append(double(record->clock.nsecsElapsed()) / 1e6);
    }, Qt::DirectConnection);
    return true;
}

QVariantList BenchControl::takeSwaps()
{
    // Stops new entries before the list is taken. With nothing recorded the connection is empty
    // and this does nothing.
    disconnect(m_swapCounting);
    if (!m_swaps)
        return {};
    QVariantList times;
    {
        QMutexLocker locked(&m_swaps->lock);
        times.swap(m_swaps->times);
    }
    // A second call without a new recordSwaps therefore returns an empty list.
    m_swaps.reset();
    return times;
}

// Unlike drawNow it takes only a window, not an item in one; anything else gives a null image and
// a warning.
QImage BenchControl::grabWindow(QObject *window) const
{
    auto *w = qobject_cast<QQuickWindow *>(window);
    if (!w) {
        qWarning("grabWindow: not a window");
        return QImage();
    }
    return w->grabWindow();
}

// Compares a picture, given as an image or as a file path, with the suite's stored reference. Two
// limits apply: how far a channel may be off before its pixel counts as different, and what share
// of the pixels may differ. Failures are explained in the log.
bool BenchControl::compareToReference(const QVariant &image, const QString &file, const QVariant &tolerance) const
{
    QImage actual = image.userType() == QMetaType::QImage ? image.value<QImage>() : QImage(image.toString());
    if (actual.isNull()) {
        qWarning().noquote() << "compareToReference: no picture for" << file;
        return false;
    }
    // Both pictures are brought to the same 32-bit format, which the pixel loop relies on when it
    // reads the rows as QRgb.
    actual = actual.convertToFormat(QImage::Format_ARGB32);
    const QString refPath = suiteSourceDir() + QStringLiteral("/ref/") + file;
    // In this mode the picture becomes the new reference and nothing is compared; the result only
    // tells whether it was saved.
    if (qEnvironmentVariableIntValue("KESL_UPDATE_REFERENCES") == 1) {
        QDir().mkpath(QFileInfo(refPath).absolutePath());
        return actual.save(refPath);
    }
    const QImage ref = QImage(refPath).convertToFormat(QImage::Format_ARGB32);
    if (ref.isNull()) {
        qWarning().noquote() << "compareToReference: no reference" << refPath;
        return false;
    }
    // Must come before the loop, which walks both pictures by the reference's width and height.
    if (ref.size() != actual.size()) {
        qWarning().noquote() << "compareToReference:" << file << "size" << actual.size() << "reference" << ref.size();
        return false;
    }
    // An object literal from a test can arrive as a script value or already as a map; both end up
    // as a map. Entries left out take the defaults below.
    const QVariantMap t = tolerance.canConvert<QJSValue>() ? tolerance.value<QJSValue>().toVariant().toMap()
                                                           : tolerance.toMap();
    const double fraction = t.value(QStringLiteral("fraction"), 0.002).toDouble();
    const int step = t.value(QStringLiteral("step"), 24).toInt();
    // With the defaults, a picture of 400 by 300 has 120000 pixels, of which 0.002 or 240 may
    // differ; the 241st fails it.
    qint64 differing = 0;
    for (int y = 0; y < ref.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(actual.constScanLine(y));
        const auto *r = reinterpret_cast<const QRgb *>(ref.constScanLine(y));
        for (int x = 0; x < ref.width(); ++x) {
            // A channel that is off by exactly the step still passes: with 24, a difference of 25
            // is the first to count. A pixel counts once, however many channels differ.
            if (qAbs(qRed(a[x]) - qRed(r[x])) > step || qAbs(qGreen(a[x]) - qGreen(r[x])) > step
                || qAbs(qBlue(a[x]) - qBlue(r[x])) > step || qAbs(qAlpha(a[x]) - qAlpha(r[x])) > step)
                ++differing;
        }
    }
    const double share = double(differing) / (double(ref.width()) * ref.height());
    if (share > fraction) {
        qWarning().noquote() << "compareToReference:" << file << differing << "pixels differ ("
                             << share << "of the picture, allowed" << fraction << ")";
        return false;
    }
    return true;
}

// Reads through the whole text, since an error may sit anywhere. The reader also reports its end
// after an error, so broken text does not keep the loop running.
bool BenchControl::isWellFormedXml(const QString &text) const
{
    QXmlStreamReader reader(text);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

bool BenchControl::registerResource(const QString &file)
{
    return QResource::registerResource(file);
}

bool BenchControl::unregisterResource(const QString &file)
{
    return QResource::unregisterResource(file);
}

// Points the preferences at another file, or back to the default for an empty name, and has the
// singleton reload. Returns the answer of reload, and false when the module is not there.
bool BenchControl::usePreferences(const QString &file)
{
    if (file.isEmpty())
        qunsetenv("KESL_PREFERENCES_FILE");
    else
        qputenv("KESL_PREFERENCES_FILE", file.toLocal8Bit());
    // The variable is set before this lookup because asking for the singleton may be what creates
    // it. The type ID is negative while the module is not registered.
    const int type = qmlTypeId("KExtension.Preferences", 1, 0, "Preferences");
    QObject *prefs = type >= 0 ? m_engine->singletonInstance<QObject *>(type) : nullptr;
    bool ok = false;
    if (!prefs || !QMetaObject::invokeMethod(prefs, "reload", Q_RETURN_ARG(bool, ok)))
        qWarning("usePreferences: no preferences module");
    return ok;
}

// Publishes everything the documents expect from the host. The order matters: objects made from
// QML see only what is already in the root context, so plain values and providers come first, then
// the fakes, and the application's global documents last. Failures are collected, not fatal.
bool BenchControl::setUp()
{
    QQmlContext *root = m_engine->rootContext();
    bool ok = true;
    root->setContextProperty(QStringLiteral("benchControl"), this);
    root->setContextProperty(QStringLiteral("uifEnv"), true);
    root->setContextProperty(QStringLiteral("applicationDirPath"), QCoreApplication::applicationDirPath());
    root->setContextProperty(QStringLiteral("workingPath"), QDir::currentPath());
    root->setContextProperty(QStringLiteral("dbclickInterval"), 400);

    root->setContextProperty(QStringLiteral("framework"), new FakeFramework(this));
    m_fixture = new ModelFixture(this);
    root->setContextProperty(QStringLiteral("modelFixture"), m_fixture);
    root->setContextProperty(QStringLiteral("zoneClock"), new ZoneClock(m_engine));
    // The engine takes ownership of an image provider added to it. The member pointer stays usable
    // because the control does not outlive the engine.
    m_snapshots = new CameraSnapshotProvider;
    m_engine->addImageProvider(QStringLiteral("camera_snapshot"), m_snapshots);
    m_emapPictures = new CameraSnapshotProvider(QSize(1600, 1200), CameraSnapshotProvider::TopLeft);
    m_engine->addImageProvider(QStringLiteral("emap"), m_emapPictures);
    // Links the documents open are sent to recordOpenedUrl and do not start a browser or mail
    // program. The handlers hold for the whole process, so the control set up last receives them.
    for (const char *scheme : {"file", "http", "https", "mailto"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "recordOpenedUrl");

    // The loop goes on after a failure, so one run reports each fake that cannot be made.
    for (const QString &name : fakeNames())
        ok &= resetFake(name) != nullptr;
    // The server-information plug-in's answer codes of updateDatabasePath, published beside it.
    root->setContextProperty(QStringLiteral("UpdateDatabasePathStatus"),
                             QVariantMap{{QStringLiteral("databasePathNotEmpty"), 1},
                                         {QStringLiteral("otherError"), 2}});

    // These come from the application's own resources, not the fakes folder, and need both the
    // registered resources and the fakes above.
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
    // Registers the resources that the qrc documents loaded in setUp come from, so it has to run
    // before an engine is set up.
    keslInitQmlResources();
    // The video items play the site's streams without servers (the stream description
    // KESL_MEDIA_FIXTURE names); the suites drive it through the MediaFixture singleton.
    // One for the program, handed to each test file's engine and owned by C++.
    MediaSource::setCurrent(ScriptedMedia::instance());
    qmlRegisterSingletonType<ScriptedMedia>("KeslHarness", 1, 0, "MediaFixture", [](QQmlEngine *, QJSEngine *) -> QObject * {
        QQmlEngine::setObjectOwnership(ScriptedMedia::instance(), QQmlEngine::CppOwnership);
        return ScriptedMedia::instance();
    });
    // The settings-pages bundle, as the host registers it through --rcc: its documents sit under
    // qrc:/QMLPlugins/Senvarro/QML/ for every suite.
    BenchControl::senvarroBundleRegistered() = QResource::registerResource(QString::fromUtf8(KESL_SENVARRO_RCC));
    // A missing bundle only warns, so suites that do not use it can run; the flag tells the
    // others.
    if (!BenchControl::senvarroBundleRegistered())
        qWarning("test harness: settings-pages bundle not registered: %s", KESL_SENVARRO_RCC);
}

void QmlTestSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    // The import path and the URL fix-up must be in place before setUp, which already loads
    // documents through this engine.
    engine->addImportPath(QString::fromUtf8(KESL_QML_IMPORT_DIR));
    keslInstallQmlUrlFixup(engine);
    // The earliest point for the spy, so that messages from the set-up itself are recorded too.
    installConsoleSpy();
    auto *control = new BenchControl(engine);
    // An incomplete set-up does not stop the run: suites that do not need the failed part can
    // still pass.
    if (!control->setUp())
        qWarning("test harness: set-up incomplete");
}
