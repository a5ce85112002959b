#pragma once
// The QML test harness: what every QML test program sets up before its documents load. The engine
// gets the stand-in import folder and, as root-context properties, the host's objects (the fake
// `framework`, `uifEnv`, `applicationDirPath`), the shell's shared objects (`_GProperty_`, `_GLog_`,
// `keslWin`) and one fake per outside plug-in object. `benchControl` lets a test set, remove or
// restore context properties and read what was printed on the console.
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QColor>
#include <QImage>
#include <QJSValue>
#include <QSize>
#include <QUrl>
#include <QVariant>

#include <memory>

#include "ProcessRunner.h"

class QQmlEngine;
class ModelFixture;
class CameraSnapshotProvider;

class BenchProcessLauncher;

class QQmlIncubationController;

class BenchControl : public QObject
{
    Q_OBJECT
public:
    explicit BenchControl(QQmlEngine *engine);
    ~BenchControl() override;

    // Sets a root-context property (an undefined value removes it: `typeof name` becomes "undefined").
    Q_INVOKABLE void setContextProperty(const QString &name, const QVariant &value);
    Q_INVOKABLE void removeContextProperty(const QString &name);
    // Makes a fresh fake (Fake<name>.qml) and publishes it under name; returns it.
    Q_INVOKABLE QObject *resetFake(const QString &name);
    Q_INVOKABLE QStringList fakeNames() const;
    // The root-context property of that name (a fake, the framework, ...), or undefined.
    Q_INVOKABLE QVariant contextProperty(const QString &name) const;
    Q_INVOKABLE QString fakesDir() const;
    Q_INVOKABLE QString importDir() const;
    // Asynchronous creations (a Loader's asynchronous item, a list's rows made ahead) go on only
    // when the test steps them, a slice of about a millisecond a step, so that a test can change
    // what is being made at every point of its making; off, the window makes them in its idle time
    // again. A test that turns it on turns it off before it ends.
    Q_INVOKABLE void incubateInSteps(bool on);
    // One slice of the asynchronous creations under way; returns how many are still under way.
    // A slice of 0 ms is the smallest the engine makes: one object's part made, one binding run or
    // one completion called (a test can then stop a creation between any two of them).
    Q_INVOKABLE int incubationStep(int msecs = 1);
    // How many asynchronous creations are under way (none made meanwhile).
    Q_INVOKABLE int incubating() const;
    // Lines printed through the Qt message handler since the last clearConsole().
    Q_INVOKABLE QStringList consoleMessages() const;
    Q_INVOKABLE void clearConsole();
    Q_INVOKABLE QString readTextFile(const QString &path) const;
    // Writes the lines, each ended by a line break, in UTF-8 (as the topology plug-in writes its
    // text files); false when the file cannot be written.
    Q_INVOKABLE bool writeTextFile(const QString &path, const QStringList &lines) const;
    // The size of a picture handed to QML as an image (invalid for anything else).
    Q_INVOKABLE QSize imageSize(const QVariant &image) const;

    // The picture source "image://camera_snapshot/<key>": later pictures of `key` get this size.
    Q_INVOKABLE void setSnapshotSize(const QString &key, int width, int height);
    // Clip mode of that picture source over the media stand-in's fixture (KESL_MEDIA_FIXTURE) and
    // clips (KESL_STREAM_CLIPS): a key answered by answerSnapshot shows the camera's clip at the
    // asked time. Answers come within answerSnapshot (delayMs 0) or delayMs later. False, with a
    // warning, when the fixture cannot be read; off again: pictures drawn per key.
    Q_INVOKABLE bool useSnapshotClips(bool on, int delayMs = 0);
    // For a snapshot retriever fake: `key` shows `location` at `time` ("yyyyMMdd_hhmmss" UTC, or
    // ms since the epoch) scaled to `size` ("<width>x<height>"; empty or "0x0": the clip's own) and
    // the retriever answers retrieveSnapshotResp(key, recorded), recorded being whether the location
    // has a picture then (returned as well). False outside clip mode.
    // The colour at (fx, fy) (fractions of the width and height) of the picture "camera_snapshot"
    // gives for `key` now; invalid when it gives none.
    Q_INVOKABLE QColor snapshotColour(const QString &key, double fx, double fy) const;
    Q_INVOKABLE bool answerSnapshot(QObject *retriever, const QString &key, const QString &location,
                                    const QVariant &time, const QString &size = QString());

    // The process runner of KExtension.ProcessRunner, through the launcher the harness names to it:
    // "record" (starts are recorded and reported started; a child ends with 0 on a later turn),
    // "refuse" (recorded and reported failed) or "" (no launcher: programs really start).
    Q_INVOKABLE void setProcessRunnerMode(const QString &mode);
    // The recorded starts: {method, program, arguments}, oldest first.
    Q_INVOKABLE QVariantList processRunnerCalls() const;
    Q_INVOKABLE void clearProcessRunnerCalls();

    // Builds the models of a fixture topology (qml/tests/fixtures/<name>.json, or a generated
    // variant such as "topology_10000") and makes the plug-in fakes hand them out: the eight shared
    // models of TopologyMgtPlugin and PeopleCountingPlugin.getAreaModel, and the plug-in's filtering
    // models made per call (getDeviceTreeSingleStationModel, getLogicalTreeIDFilterModel,
    // getLogicalTreeSortFilterModel, and the event searches' getGeneralDeviceModel,
    // getSmartVCADeviceModel and getTrendMicroDeviceModel over the standard topology: see
    // DeviceTreeFilterModel). Returns the models by name
    // (standardTopology, camera, ...); empty, with a warning, when the topology cannot be built.
    Q_INVOKABLE QVariantMap loadTopology(const QString &name);

    // The e-map plug-in's tree of a fixture (qml/tests/fixtures/<name>.json or the generated
    // "emaps", the local site's maps; see EMapFixture), handed out by the EMapPlugin fake:
    // getModel() and getSortFilterModel(owner) give its models; requestMapTopology() answers
    // mapModelChanged, getMapImage(id) answers receivedImage(id, whether id is a map) (the picture
    // is "image://emap/<id>"), requestWidgetsInfo(id) the map's items document; renameArea,
    // renameMap, createArea and deleteMap change the tree, return true and announce
    // mapModelChanged (false, nothing announced, when the tree refuses). Every answer comes on a
    // later turn of the event loop. Returns the fixture (null, with a warning, when unusable).
    Q_INVOKABLE QObject *loadEMaps(const QString &name);
    // The picture source "image://emap/<map id>": later pictures of the map get this size (default
    // 1600 x 1200); emapImageColour(id) is the colour they are filled with.
    Q_INVOKABLE void setEMapImageSize(const QString &mapId, int width, int height);
    Q_INVOKABLE QColor emapImageColour(const QString &mapId) const;

    // Screenshots: <build>/screenshots/<suite>/<name>.png (the folder is made).
    Q_INVOKABLE QString screenshotPath(const QString &name) const;
    // The picture of a whole window (sub-windows too), as drawn now.
    Q_INVOKABLE QImage grabWindow(QObject *window) const;
    // Asks the window of an item (or the window itself) for a frame and waits until that frame is
    // on screen, at most timeoutMs: the window then shows everything changed before the call.
    // waitForFrame waits for whatever frame comes next, and a window with nothing left to draw sends
    // none: it waits out its whole timeout and answers false. False when no frame came in time or
    // the object is in no window.
    Q_INVOKABLE bool drawNow(QObject *itemOrWindow, int timeoutMs = 5000);
    // Waits, at most timeoutMs, for the next frame the window of an item (or the window) puts on
    // screen, without asking for one, handling events meanwhile; true when one came. It is
    // TestCase.waitForRendering without its race, which suites must not call: that one counts frames
    // with a QSignalSpy that the threaded render loop fills from the render thread while the test
    // thread reads and frees it (a double free under the sanitizers). Here the count is atomic.
    Q_INVOKABLE bool waitForFrame(QObject *itemOrWindow, int timeoutMs = 5000);
    // Starts a fresh record of the times a window (or an item's window) puts frames on screen, taken
    // in the thread that swaps them: a handler in QML hears of a swap only once this thread is free,
    // late by whatever it was doing. takeSwaps() ends the record and hands the times out, in ms since
    // it began.
    Q_INVOKABLE bool recordSwaps(QObject *itemOrWindow);
    Q_INVOKABLE QVariantList takeSwaps();
    // Compares a picture (an image or the path of a PNG) with the suite's committed reference
    // ref/<file>: true when at most `tolerance.fraction` (default 0.002) of the pixels differ by more
    // than `tolerance.step` (default 24) in any channel. With KESL_UPDATE_REFERENCES=1 the reference
    // is written instead. Reasons for a refusal are printed.
    Q_INVOKABLE bool compareToReference(const QVariant &image, const QString &file,
                                        const QVariant &tolerance = QVariant()) const;
    // Points the preferences stand-in at a document (KESL_PREFERENCES_FILE; empty: the default)
    // and reloads it.
    Q_INVOKABLE bool usePreferences(const QString &file);
    // URLs handed to the desktop (Qt.openUrlExternally) since the last clear; nothing is opened.
    Q_INVOKABLE QStringList openedUrls() const { return m_openedUrls; }
    Q_INVOKABLE void clearOpenedUrls() { m_openedUrls.clear(); }

    // Adds (removes) a binary resource file (rcc -binary) to the resources, as the host's --rcc
    // option does; false when the file is not a resource file. Removing takes the files out of the
    // tree at once but answers false while something still holds the file's memory.
    Q_INVOKABLE bool registerResource(const QString &file);
    Q_INVOKABLE bool unregisterResource(const QString &file);
    // The settings-pages bundle (Senvarro.rcc) was registered at set-up.
    Q_PROPERTY(bool senvarroRegistered READ senvarroRegistered CONSTANT)
    bool senvarroRegistered() const { return senvarroBundleRegistered(); }
    static bool &senvarroBundleRegistered();

    // Whether a text is a well-formed XML document (QXmlStreamReader reads it to the end without error).
    Q_INVOKABLE bool isWellFormedXml(const QString &text) const;

    // The source folder of the running suite (its ref/ folder holds the reference pictures).
    static QString &suiteSourceDir();
    // The running suite's name (its screenshots' folder); the program's name when not set.
    static QString &suiteName();

    // Publishes everything; false (with a warning) when a fake fails to load.
    bool setUp();

public slots:
    void recordOpenedUrl(const QUrl &url) { m_openedUrls.append(url.toString()); }

private:
    QObject *makeObject(const QString &url);
    // The file of a fixture name: the source fixture folder first, then the generated one; empty,
    // with a warning naming `who`, for a name that is not a plain one.
    QString fixtureFile(const QString &name, const char *who) const;
    bool setFakeReturn(const QString &fake, const QString &method, QObject *value);
    bool setFakeReturn(const QString &fake, const QString &method, const QJSValue &value);

    QQmlEngine *m_engine;
    class SteppedIncubation;
    std::unique_ptr<SteppedIncubation> m_steppedIncubation;
    QQmlIncubationController *m_windowIncubation = nullptr;
    ModelFixture *m_fixture = nullptr;
    CameraSnapshotProvider *m_snapshots = nullptr; // owned by the engine
    CameraSnapshotProvider *m_emapPictures = nullptr; // owned by the engine
    int m_snapshotDelay = 0;
    QStringList m_openedUrls;
    BenchProcessLauncher *m_launcher;
    struct SwapRecord;
    std::shared_ptr<SwapRecord> m_swaps;
    QMetaObject::Connection m_swapCounting;
};

// The launcher the harness hands to KExtension.ProcessRunner (see ProcessRunner.h): records every
// start and answers as its mode says, starting nothing.
class BenchProcessLauncher : public QObject, public ProcessLauncher
{
    Q_OBJECT
public:
    using QObject::QObject;
    QString mode;
    QVariantList calls; // {method, program, arguments}, oldest first

    bool launch(const QString &method, const QString &program, const QStringList &arguments,
                ProcessRunner *runner) override;
};

class QmlTestSetup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);
};
