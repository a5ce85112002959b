// Plug-ins of the end-to-end sign-in check, built several times from this one source (RP_METADATA,
// RP_ID, RP_NAME). Each carries the readiness flags the sign-in page waits for and sets them when the
// host reports the server link up (PluginServerConnected), clears them when it goes down.
//
// The build named "UIRemoteControlPlugin" is also the test's hands and eyes: the main window hands it
// its root window (initialize), it then plays the key script of KESL_E2E_KEYS into that window as
// ordinary key events (the form's fields get them like typed keys), and from then on logs what the
// page shows every 200 ms ("E2E state ..."), through the host's logging library. With KESL_E2E_PROBE
// set it also reports, once the main panel shows, what the QML of the panel reads of the site
// ("E2E probe ...": see probe()). With KESL_E2E_QML naming a QML document, it makes that document in
// the program's engine once the main panel shows and logs each line it reports ("E2E qml ...": see
// runQmlProbe()), so that a view's test can drive the view as the program runs it.
// With KESL_E2E_CELLS (node ids, comma-separated) it puts one layout cell per camera over the panel,
// plays each live and reports what each shows ("E2E cell ...": see startCells()) and what its top
// information bar says ("E2E bar ...": see barLine()) and what its widgets offer ("E2E widgets ...": see
// widgetsLine()).
#include "Ambrevel"
#include "PraxLogClient.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMap>
#include <QMouseEvent>
#include <QMutex>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTimer>
#include <QVariantMap>

#include <malloc.h>

#ifdef RP_SCRIPTED_MEDIA
#include "MediaSource.h"
#include "ScriptedMedia.h"
#endif

PRAXLOG_DEFINE_MODULE(ReadinessPlugin)

#define RP_LOG(...) PRAXLOG(ReadinessPlugin, LT_LEVEL_INFO, __VA_ARGS__)

// With KESL_E2E_OBJECTS=1 every QObject made after this plug-in is loaded is counted (Qt's object
// hooks, chained to any hook already there) and each "memory:" step also logs the classes whose
// count changed since the step before ("E2E objects <label> total=<n> <class>:<count>(<change>) ..."):
// what a growth of resident memory is made of.
extern quintptr Q_CORE_EXPORT qtHookData[];

namespace {
enum { HookAddQObject = 3, HookRemoveQObject = 4 };
using ObjectHook = void (*)(QObject*);
ObjectHook previousAdd = nullptr;
ObjectHook previousRemove = nullptr;
QMutex liveLock;
QSet<QObject*>* live = nullptr;

void objectAdded(QObject* object)
{
    {
        QMutexLocker lock(&liveLock);
        live->insert(object);
    }
    if (previousAdd)
        previousAdd(object);
}

void objectRemoved(QObject* object)
{
    {
        QMutexLocker lock(&liveLock);
        live->remove(object);
    }
    if (previousRemove)
        previousRemove(object);
}

struct ObjectCounter {
    ObjectCounter()
    {
        if (qgetenv("KESL_E2E_OBJECTS") != "1")
            return;
        live = new QSet<QObject*>;
        previousAdd = reinterpret_cast<ObjectHook>(qtHookData[HookAddQObject]);
        previousRemove = reinterpret_cast<ObjectHook>(qtHookData[HookRemoveQObject]);
        qtHookData[HookAddQObject] = reinterpret_cast<quintptr>(&objectAdded);
        qtHookData[HookRemoveQObject] = reinterpret_cast<quintptr>(&objectRemoved);
    }
} objectCounter;

QMap<QByteArray, int> countObjects()
{
    QMap<QByteArray, int> counts;
    QMutexLocker lock(&liveLock);
    if (live)
        for (QObject* object : qAsConst(*live)) {
            ++counts[object->metaObject()->className()];
            // components are told apart by their document (an inline one by its parent's class)
            if (object->thread() == QCoreApplication::instance()->thread())
                if (auto* component = qobject_cast<QQmlComponent*>(object))
                    ++counts["QQmlComponent@" +
                             (component->url().isEmpty() && object->parent()
                                  ? QByteArray(object->parent()->metaObject()->className())
                                  : component->url().toString().toUtf8())];
        }
    return counts;
}
} // namespace

class ReadinessPlugin : public PluginBase {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.KORVANE.UIFramework.PluginInterface" FILE RP_METADATA)
    Q_INTERFACES(PluginBase)
    Q_PROPERTY(bool retrieved READ ready NOTIFY readyChanged)
    Q_PROPERTY(bool viewRetrieved READ ready NOTIFY readyChanged)
    Q_PROPERTY(bool mapRetrieved READ ready NOTIFY readyChanged)
    Q_PROPERTY(bool topologyRetrieved READ ready NOTIFY readyChanged)
    Q_PROPERTY(bool logicalTreeRetrieved READ ready NOTIFY readyChanged)
    Q_PROPERTY(bool locationRetrieved READ ready NOTIFY readyChanged)
public:
    bool ready() const { return m_ready; }

    bool InitialPluginBase(QQmlContext* context, void* hostHandle, FrameworkWrapperBase* wrapper) override
    {
        pluginName = QStringLiteral(RP_NAME);
        pluginID = QStringLiteral(RP_ID);
        host = hostHandle;
        frameworkWrapper = wrapper;
        return Init(context);
    }
    void EventProcessor(QString, long long, int, int, QVariant, const QString&) override {}
    void EventProcessorEx(QString, ConfigBase*, long long, int, int, QVariant, const QString&) override {}
    void CommandProcessor(QString, QVariant, void*, QString, QString, bool, const QString&) override {}
    void CommandProcessorEx(QString, ConfigBase*, QVariant, void*, QString, QString, bool, const QString&) override
    {
    }
    bool Init(QQmlContext* context) override { return context != nullptr; }
    void PluginServerConnected() override { setReady(true); }
    void PluginServerDisconnected() override { setReady(false); }

    // What the main panel reads of the topology plug-in once signed in, when this plug-in stands in
    // for it: no models (the panel shows empty lists), but no call into nothing either.
    Q_INVOKABLE QVariant getLocationModel() { return QVariant(); }
    Q_INVOKABLE QVariant getCameraModel() { return QVariant(); }
    Q_INVOKABLE QVariant getStandardTopologyModel() { return QVariant(); }
    Q_INVOKABLE QVariant getFailoverTopologyModel(QObject*) { return QVariant(); }
    Q_INVOKABLE QVariant getLogicalTreeModel() { return QVariant(); }
    Q_INVOKABLE QVariant getExternalDeviceModel() { return QVariant(); }
    Q_INVOKABLE QVariant getCameraDiDoModel() { return QVariant(); }
    Q_INVOKABLE QVariant getStationDiDoModel() { return QVariant(); }

    // What the main window calls on the remote-control plug-in: {port, rootObj}.
    Q_INVOKABLE void initialize(const QVariantMap& options)
    {
        m_window = qobject_cast<QQuickWindow*>(options.value(QStringLiteral("rootObj")).value<QObject*>());
        RP_LOG("E2E initialize window=%d", m_window != nullptr);
        if (!m_window)
            return;
        const QString script = qEnvironmentVariable("KESL_E2E_KEYS");
        m_steps = script.split(QLatin1Char('|'), Qt::SkipEmptyParts);
        if (live) {
            // windows come and go with the views: each one made is named once
            auto* windows = new QTimer(this);
            connect(windows, &QTimer::timeout, this, [this] {
                for (QWindow* w : QGuiApplication::allWindows()) {
                    if (m_windowsSeen.contains(w))
                        continue;
                    m_windowsSeen.insert(w);
                    connect(w, &QObject::destroyed, this, [this, w] { m_windowsSeen.remove(w); });
                    QByteArray owners;
                    for (QObject* o = w->parent(); o; o = o->parent())
                        owners += QByteArray(" < ") + o->metaObject()->className() + "/" + o->objectName().toUtf8();
                    RP_LOG("E2E window made %s/%s visible=%d%s", w->metaObject()->className(),
                           qPrintable(w->objectName()), w->isVisible(), owners.constData());
                }
            });
            windows->start(20);
        }
        m_settling.start();
        settle();
    }

signals:
    void readyChanged();

private:
    // The first key waits until the page shows with the window's focus in a field (the
    // form focuses its first empty one as it is made); a page that does not get there within 1.5 s
    // (the sign-in started by itself, no page) gets the script then, as it always did.
    void settle()
    {
        const bool settled = m_window && m_window->activeFocusItem() && pageShown();
        if (settled || m_settling.elapsed() >= 1500)
            nextStep();
        else
            QTimer::singleShot(50, this, &ReadinessPlugin::settle);
    }

    void setReady(bool value)
    {
        if (m_ready == value)
            return;
        m_ready = value;
        emit readyChanged();
    }

    // Steps: "text:<characters>", "type:<characters>" (as a fast typist: one key each 50 ms, the
    // program's queued work running between them), "key:Tab" / "key:Return" / "key:Escape" / "key:Up", "key:Ctrl+<letter>", "wait:<ms>",
    // "waitpanel" (until the main
    // panel shows), "waitpage" (until the sign-in page shows again), "waitfile:<path>" (until the
    // test makes that file), "dblclickfile:<path>" (once the test wrote "x,y" in window coordinates
    // there, a left double click at that point), "clickfile:<path>" (likewise, a left click),
    // "rclickfile:<path>" (likewise, a right click), "dragfile:<path>" (once the test wrote
    // "x1,y1,x2,y2" there, a left-button drag from the first point to the second), "hoverfile:<path>"
    // (once the test wrote "x,y" there, the pointer moved to that point), "wheelfile:<path>" (likewise,
    // the pointer moved there and the wheel turned up by one ordinary notch). Steps by item:
    // "clickitem:<name>" (once an item of that objectName shows and holds still, a left click at its
    // centre; a name ending in "*" is a prefix; of several, the one farthest right),
    // "hoveritem:<name>" (likewise, the pointer moved there), "waititem:<name>" (until one shows and
    // holds still); one that does not come within 60 s is logged ("E2E step stuck ...") and the script
    // stops there. "memory:<label>" logs the program's resident memory ("E2E memory <label> kb=<n>")
    // once deleted items are gone and the QML engine collected its garbage. The state is reported from
    // the first step on.
    void nextStep()
    {
        if (!m_window)
            return;
        if (!m_reporting) {
            m_reporting = true;
            report();
        }
        if (m_steps.isEmpty())
            return;
        QString step = m_steps.first();
        if (step.startsWith(QLatin1String("type:"))) {
            // one key now, the rest of the step 50 ms later
            if (step.size() > 5) {
                const QChar c = step.at(5);
                sendKey(c.isLetterOrNumber() ? int(c.toUpper().unicode()) : int(c.unicode()), QString(c));
            }
            if (step.size() > 6)
                m_steps.first() = QStringLiteral("type:") + step.mid(6);
            else
                m_steps.removeFirst();
            QTimer::singleShot(50, this, &ReadinessPlugin::nextStep);
            return;
        }
        if ((step == QLatin1String("waitpanel") && !panelShown() && !m_panelSeen) ||
            (step == QLatin1String("waitpage") && !pageShown() && !m_pageSeen) ||
            (step.startsWith(QLatin1String("waitfile:")) && !QFileInfo::exists(step.mid(9))) ||
            (step.startsWith(QLatin1String("dblclickfile:")) && !QFileInfo::exists(step.mid(13))) ||
            (step.startsWith(QLatin1String("clickfile:")) && !QFileInfo::exists(step.mid(10))) ||
            (step.startsWith(QLatin1String("rclickfile:")) && !QFileInfo::exists(step.mid(11))) ||
            (step.startsWith(QLatin1String("dragfile:")) && !QFileInfo::exists(step.mid(9))) ||
            (step.startsWith(QLatin1String("hoverfile:")) && !QFileInfo::exists(step.mid(10))) ||
            (step.startsWith(QLatin1String("wheelfile:")) && !QFileInfo::exists(step.mid(10)))) {
            QTimer::singleShot(100, this, &ReadinessPlugin::nextStep);
            return;
        }
        QPointF itemAt;
        const bool byItem = step.startsWith(QLatin1String("clickitem:")) || step.startsWith(QLatin1String("hoveritem:")) ||
                            step.startsWith(QLatin1String("waititem:"));
        if (byItem) {
            if (!m_itemWait.isValid())
                m_itemWait.start();
            if (!steadyItem(step.mid(step.indexOf(QLatin1Char(':')) + 1), &itemAt)) {
                if (m_itemWait.elapsed() > 60000) {
                    RP_LOG("E2E step stuck %s", qPrintable(step));
                    m_steps.clear();
                    return;
                }
                QTimer::singleShot(50, this, &ReadinessPlugin::nextStep);
                return;
            }
            m_itemWait.invalidate();
        }
        m_steps.removeFirst();
        m_panelSeen = m_pageSeen = false;
        // Each step's events are delivered at once: the pause only lets the page's queued work run.
        int delay = 50;
        if (step.startsWith(QLatin1String("text:"))) {
            for (const QChar c : step.mid(5))
                sendKey(c.isLetterOrNumber() ? int(c.toUpper().unicode()) : int(c.unicode()), QString(c));
        } else if (step == QLatin1String("key:Tab")) {
            sendKey(Qt::Key_Tab, QString());
        } else if (step == QLatin1String("key:Escape")) {
            sendKey(Qt::Key_Escape, QString());
        } else if (step == QLatin1String("key:Up")) {
            sendKey(Qt::Key_Up, QString());
        } else if (step.startsWith(QLatin1String("key:Ctrl+")) && step.size() == 10 && step[9].isLetter()) {
            sendKey(int(step[9].toUpper().unicode()), QString(), Qt::ControlModifier);
        } else if (step == QLatin1String("key:Return")) {
            m_sinceReturn.start();
            sendKey(Qt::Key_Return, QStringLiteral("\r"));
        } else if (step.startsWith(QLatin1String("dblclickfile:")) || step.startsWith(QLatin1String("clickfile:")) ||
                   step.startsWith(QLatin1String("rclickfile:"))) {
            const bool twice = step.startsWith(QLatin1String("dbl"));
            const Qt::MouseButton button = step.startsWith(QLatin1String("r")) ? Qt::RightButton : Qt::LeftButton;
            const QString path = step.mid(step.indexOf(QLatin1Char(':')) + 1);
            QFile file(path);
            const QStringList xy = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed().split(QLatin1Char(','))
                                                                 : QStringList();
            if (xy.size() == 2)
                click(QPointF(xy[0].toDouble(), xy[1].toDouble()), twice, button);
            else
                RP_LOG("E2E clickfile: no point in %s", qPrintable(path));
        } else if (step.startsWith(QLatin1String("hoverfile:"))) {
            QFile file(step.mid(10));
            const QStringList xy = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed().split(QLatin1Char(','))
                                                                 : QStringList();
            if (xy.size() == 2) {
                const QPointF at(xy[0].toDouble(), xy[1].toDouble());
                QMouseEvent move(QEvent::MouseMove, at, at, m_window->mapToGlobal(at.toPoint()), Qt::NoButton, Qt::NoButton,
                                 Qt::NoModifier);
                QCoreApplication::sendEvent(m_window, &move);
            } else {
                RP_LOG("E2E hoverfile: no point in %s", qPrintable(step.mid(10)));
            }
        } else if (step.startsWith(QLatin1String("wheelfile:"))) {
            QFile file(step.mid(10));
            const QStringList xy = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed().split(QLatin1Char(','))
                                                                 : QStringList();
            if (xy.size() == 2)
                wheelUp(QPointF(xy[0].toDouble(), xy[1].toDouble()));
            else
                RP_LOG("E2E wheelfile: no point in %s", qPrintable(step.mid(10)));
        } else if (step.startsWith(QLatin1String("dragfile:"))) {
            QFile file(step.mid(9));
            const QStringList xy = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed().split(QLatin1Char(','))
                                                                 : QStringList();
            if (xy.size() == 4)
                drag(QPointF(xy[0].toDouble(), xy[1].toDouble()), QPointF(xy[2].toDouble(), xy[3].toDouble()));
            else
                RP_LOG("E2E dragfile: no two points in %s", qPrintable(step.mid(9)));
        } else if (step.startsWith(QLatin1String("wait:"))) {
            delay = step.mid(5).toInt();
        } else if (step.startsWith(QLatin1String("clickitem:"))) {
            click(itemAt, false);
        } else if (step.startsWith(QLatin1String("hoveritem:"))) {
            QMouseEvent move(QEvent::MouseMove, itemAt, itemAt, m_window->mapToGlobal(itemAt.toPoint()), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(m_window, &move);
        } else if (step.startsWith(QLatin1String("memory:"))) {
            // what closed views left to delete goes first, then what only the engine still holds
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (QQmlEngine* engine = qmlEngine(m_window))
                engine->collectGarbage();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            RP_LOG("E2E memory %s kb=%lld", qPrintable(step.mid(7)), residentKb());
            if (live) {
                // the heap's own figures tell memory in use from freed memory the allocator keeps
                const struct mallinfo2 heap = mallinfo2();
                RP_LOG("E2E heap %s inuse_kb=%zu free_kb=%zu mmap_kb=%zu", qPrintable(step.mid(7)),
                       (heap.uordblks) / 1024, heap.fordblks / 1024, heap.hblkhd / 1024);
                logObjects(step.mid(7));
            }
        }
        QTimer::singleShot(delay, this, &ReadinessPlugin::nextStep);
    }

    void logObjects(const QString& label)
    {
        const QMap<QByteArray, int> now = countObjects();
        QByteArray line;
        int total = 0;
        for (auto c = now.cbegin(); c != now.cend(); ++c) {
            total += c.value();
            const int change = c.value() - m_objects.value(c.key());
            if (change != 0)
                line += " " + c.key() + ":" + QByteArray::number(c.value()) + "(" + QByteArray::number(change) + ")";
        }
        for (auto c = m_objects.cbegin(); c != m_objects.cend(); ++c)
            if (!now.contains(c.key()))
                line += " " + c.key() + ":0(-" + QByteArray::number(c.value()) + ")";
        m_objects = now;
        // a log record holds some 10,000 characters: a long list goes in several
        do {
            const int cut = line.size() > 8000 ? line.indexOf(' ', 8000) : -1;
            RP_LOG("E2E objects %s total=%d%s", qPrintable(label), total, (cut < 0 ? line : line.left(cut)).constData());
            line = cut < 0 ? QByteArray() : line.mid(cut);
        } while (!line.isEmpty());
    }

    // The resident memory of this process in kB (VmRSS), -1 when it cannot be read.
    static qlonglong residentKb()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        return -1;
    }

    // Whether the item is moved by something it lies in: a sliding panel or a list being flicked.
    static bool inMotion(QQuickItem* item)
    {
        for (QQuickItem* i = item; i; i = i->parentItem())
            if (i->property("isRunning").toBool() || i->property("moving").toBool())
                return true;
        return false;
    }

    static void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>* out)
    {
        const bool prefix = name.endsWith(QLatin1Char('*'));
        const QString wanted = prefix ? name.chopped(1) : name;
        if (prefix ? item->objectName().startsWith(wanted) : item->objectName() == wanted)
            out->append(item);
        for (QQuickItem* c : item->childItems())
            collect(c, name, out);
    }

    // The centre of the shown item named `name` (see the steps), in the main window, once it is
    // inside the window and was at the same place and of the same size on the last look too.
    bool steadyItem(const QString& name, QPointF* at)
    {
        QList<QQuickItem*> found;
        collect(m_window->contentItem(), name, &found);
        QQuickItem* best = nullptr;
        QPointF centre;
        for (QQuickItem* item : found) {
            qreal opacity = 1;
            for (QQuickItem* i = item; i; i = i->parentItem())
                opacity *= i->opacity();
            if (!item->isVisible() || item->width() <= 0 || item->height() <= 0 || opacity <= 0 || inMotion(item))
                continue;
            const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
            if (c.x() < 0 || c.y() < 0 || c.x() >= m_window->width() || c.y() >= m_window->height())
                continue;
            if (!best || c.x() > centre.x()) {
                best = item;
                centre = c;
            }
        }
        const QString seen = best ? QStringLiteral("%1 %2,%3 %4x%5")
                                        .arg(name)
                                        .arg(centre.x())
                                        .arg(centre.y())
                                        .arg(best->width())
                                        .arg(best->height())
                                  : QString();
        const bool steady = !seen.isEmpty() && seen == m_lastItemSeen;
        m_lastItemSeen = seen;
        if (steady) {
            m_lastItemSeen.clear();
            *at = centre;
        }
        return steady;
    }

    // A click as the window receives one after the pointer moved there: press, release; a double
    // click then presses again with the double click and releases. The point is in the main
    // window's coordinates; a modal window of the program shown there (a pop-up window, which
    // alone takes the pointer while it shows) gets the click, in its own coordinates.
    void click(const QPointF& inMain, bool twice, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint global = m_window->mapToGlobal(inMain.toPoint());
        QWindow* target = m_window;
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w != m_window && w->isVisible() && w->modality() != Qt::NonModal && qobject_cast<QQuickWindow*>(w) &&
                w->geometry().contains(global))
                target = w;
        const QPointF at = target->mapFromGlobal(global);
        if (target != m_window)
            RP_LOG("E2E click in window %s at=%d,%d", qPrintable(target->objectName()), int(at.x()), int(at.y()));
        auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
            QMouseEvent e(type, at, at, global, button, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &e);
        };
        QMouseEvent move(QEvent::MouseMove, at, at, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
        send(QEvent::MouseButtonPress, button);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        if (!twice)
            return;
        send(QEvent::MouseButtonPress, button);
        send(QEvent::MouseButtonDblClick, button);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
    }

    // One notch of the wheel turned up (120 eighths of a degree) with the pointer at `at` (main window
    // coordinates), as the window receives it after the pointer moved there.
    void wheelUp(const QPointF& at)
    {
        const QPoint global = m_window->mapToGlobal(at.toPoint());
        QMouseEvent move(QEvent::MouseMove, at, at, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window, &move);
        QWheelEvent wheel(at, global, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_window, &wheel);
    }

    // A drag with the left button as the window receives one: press at `from`, the pointer moved
    // to `to` in ten steps with the button held, release there (main window coordinates).
    void drag(const QPointF& from, const QPointF& to)
    {
        auto send = [this](QEvent::Type type, const QPointF& at, Qt::MouseButton button, Qt::MouseButtons buttons) {
            const QPoint global = m_window->mapToGlobal(at.toPoint());
            QMouseEvent e(type, at, at, global, button, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(m_window, &e);
        };
        send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i <= 10; ++i)
            send(QEvent::MouseMove, from + (to - from) * i / 10.0, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }

    // Keys go where a user's keys go: to a modal window of the program while one shows (a pop-up
    // window asking for something, or a file dialog, whose window hands them to its focused box),
    // else to the main window.
    void sendKey(int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWindow* target = m_window;
        QWindow* modal = QGuiApplication::modalWindow();
        if (modal && modal != m_window && modal->isVisible()
            && (qobject_cast<QQuickWindow*>(modal) || qstrcmp(modal->metaObject()->className(), "QWidgetWindow") == 0))
            target = modal;
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QCoreApplication::sendEvent(target, &release);
    }

    QObject* find(const char* name) const
    {
        if (!m_window)
            return nullptr;
        if (QObject* o = m_window->contentItem()->findChild<QObject*>(QLatin1String(name)))
            return o;
        return m_window->findChild<QObject*>(QLatin1String(name));
    }

    // The named items around the keyboard focus, innermost first and at most three ("-" when
    // nothing has it): keys typed now reach the first.
    QString focusName() const
    {
        QStringList names;
        for (QQuickItem* o = m_window ? m_window->activeFocusItem() : nullptr; o && names.size() < 3; o = o->parentItem())
            if (!o->objectName().isEmpty())
                names << o->objectName();
        return names.isEmpty() ? QStringLiteral("-") : names.join(QLatin1Char('<'));
    }

    // Where the form's card starts on the page (its top in window coordinates, -1 without one).
    int cardTop() const
    {
        auto* card = qobject_cast<QQuickItem*>(find("loginBackground"));
        return card && card->isVisible() ? qRound(card->mapToScene(QPointF(0, 0)).y()) : -1;
    }

    bool pageShown() const
    {
        QObject* page = find("login");
        return page && page->property("visible").toBool();
    }
    QObject* panel() const
    {
        QObject* loader = find("loaderMainKESL");
        return loader ? loader->property("item").value<QObject*>() : nullptr;
    }
    bool panelShown() const
    {
        QObject* p = panel();
        return p && !p->property("logout").toBool() && !pageShown();
    }

    // The page as the user sees it: is it shown, is the main panel's placeholder started, how long
    // is the password field's text, which tips show, the form's address, port and user, and where the
    // keyboard focus is; "ms" is the time since the last Return key.
    void report()
    {
        QObject* password = find("inptBoxPassword");
        QObject* tipUser = find("tipUser");
        QObject* tipForm = find("tipForm");
        QObject* page = find("login");
        QObject* form = page ? page->property("form").value<QObject*>() : nullptr;
        auto tip = [](QObject* t) {
            return t && t->property("visible").toBool() ? t->property("text").toString() : QString();
        };
        auto field = [form](const char* name) { return form ? form->property(name).toString() : QString(); };
        const QString state = QStringLiteral("E2E state page=%1 panel=%2 password=%3 tipUser=[%4] tipForm=[%5]")
                                  .arg(pageShown() ? 1 : 0)
                                  .arg(panelShown() ? 1 : 0)
                                  .arg(password ? password->property("text").toString().size() : -1)
                                  .arg(tip(tipUser), tip(tipForm)) +
                              QStringLiteral(" form=[%1:%2 %3]").arg(field("ip"), field("port"), field("user")) +
                              QStringLiteral(" focus=%1").arg(focusName()) + QStringLiteral(" card=%1").arg(cardTop());
        if (state != m_lastState) {
            RP_LOG("%s ms=%lld", state.toUtf8().constData(), m_sinceReturn.isValid() ? m_sinceReturn.elapsed() : -1LL);
            m_lastState = state;
        }
        // A "waitpanel" or "waitpage" step is met by a showing this report saw, however short: the
        // test reacts to the line above (it may stop the server as soon as the panel shows), and on
        // a loaded machine the step's own poll can come only after the panel has gone again.
        m_panelSeen = m_panelSeen || panelShown();
        m_pageSeen = m_pageSeen || pageShown();
        if (panelShown() && !m_probed && qEnvironmentVariableIsSet("KESL_E2E_PROBE")) {
            m_probed = true;
            QTimer::singleShot(500, this, &ReadinessPlugin::probe);
        }
        if (panelShown() && !m_qmlProbed && qEnvironmentVariableIsSet("KESL_E2E_QML")) {
            m_qmlProbed = true;
            QTimer::singleShot(500, this, &ReadinessPlugin::runQmlProbe);
        }
        if (panelShown() && !m_cellsStarted && qEnvironmentVariableIsSet("KESL_E2E_CELLS")) {
            m_cellsStarted = true;
            QTimer::singleShot(500, this, &ReadinessPlugin::startCells);
        }
        if (!panelShown())
            m_probed = false;
        QTimer::singleShot(200, this, &ReadinessPlugin::report);
    }

    // What the panel's QML reads of the site: the stations and cameras of its standard topology,
    // where the QML's stream settings open the first camera (KESL_E2E_PROBE names it), the plug-in's
    // answer for an unknown camera, and the centre colour of that camera's live snapshot taken
    // through the QML's snapshot control.
    void probe()
    {
        QObject* p = panel();
        if (!p)
            return;
        int stations = 0, cameras = 0;
        QStringList connected;
        count(p->property("mdStdTopologyModel").value<QObject*>(), 0, stations, cameras, &connected);
        RP_LOG("E2E probe topology stations=%d cameras=%d", stations, cameras);
        RP_LOG("E2E probe connected=%s", qPrintable(connected.join(QLatin1Char(','))));
        const QString camera = qEnvironmentVariable("KESL_E2E_PROBE");
        QQmlEngine* engine = qmlEngine(m_window);
        QQmlContext* context = engine ? engine->rootContext() : nullptr;
        if (!context)
            return;
        if (QObject* stream = make(context, "qrc:/Kesl2/Common/ViewCell/StreamingConnectionViewModel.qml")) {
            QMetaObject::invokeMethod(stream, "changeConnectionSetting", Q_ARG(QVariant, camera));
            RP_LOG("E2E probe stream camera=%s address=%s:%d user=%s", qPrintable(camera),
                   qPrintable(stream->property("ip").toString()), stream->property("rtspPort").toInt(),
                   qPrintable(stream->property("username").toString()));
        }
        if (QObject* topology = context->contextProperty(QStringLiteral("TopologyMgtPlugin")).value<QObject*>())
            QMetaObject::invokeMethod(topology, "getCameraStatus", Q_ARG(QString, QStringLiteral("C_404")),
                                      Q_ARG(QString, QString()));
        if (QObject* snapshots = make(context, "qrc:/Kesl2/Common/SnapshotCtrl.qml")) {
            connect(snapshots, SIGNAL(snapshotResp(QString, QString)), this, SLOT(onSnapshot(QString, QString)));
            const QVariantMap anySize{{"width", 0}, {"height", 0}};
            QMetaObject::invokeMethod(snapshots, "getLiveSnapshot", Q_ARG(QVariant, QStringLiteral("probe")),
                                      Q_ARG(QVariant, camera), Q_ARG(QVariant, QString()), Q_ARG(QVariant, anySize),
                                      Q_ARG(QVariant, 0));
        }
    }

    // The document of KESL_E2E_QML in the main panel's context, as the panel's views are made (they
    // read its shared models through it): it reports through its signal report(string), each line
    // logged as "E2E qml <line>". An item is shown over the panel.
    void runQmlProbe()
    {
        QQmlEngine* engine = qmlEngine(m_window);
        if (!engine)
            return;
#ifdef RP_SCRIPTED_MEDIA
        // The site's media server sends no analytics: a probe pushes them into the video items
        // through the scripted media (without a stream description: the items stay on the network),
        // under the name the QML suites know it by.
        MediaSource::setCurrent(ScriptedMedia::instance());
        qmlRegisterSingletonType<ScriptedMedia>("KeslHarness", 1, 0, "MediaFixture", [](QQmlEngine*, QJSEngine*) -> QObject* {
            QQmlEngine::setObjectOwnership(ScriptedMedia::instance(), QQmlEngine::CppOwnership);
            return ScriptedMedia::instance();
        });
#endif
        const QByteArray url = QUrl::fromLocalFile(qEnvironmentVariable("KESL_E2E_QML")).toEncoded();
        QQmlContext* panelContext = panel() ? qmlContext(panel()) : nullptr;
        QObject* probe = make(panelContext ? panelContext : engine->rootContext(), url.constData());
        if (!probe)
            return;
        connect(probe, SIGNAL(report(QString)), this, SLOT(onQmlReport(QString)));
        // a visual document is shown in the window, over the panel
        if (auto* item = qobject_cast<QQuickItem*>(probe)) {
            item->setParentItem(m_window->contentItem());
            item->setPosition(QPointF(20, 120));
            item->setZ(1000);
        }
    }

    // One layout cell per camera of KESL_E2E_CELLS in a row over the panel, each played live; from
    // then on, every 250 ms, each cell's line when it changed: "E2E cell <node> state=<play state>
    // permission=<0|1> pos=<0|1: bound to a point-of-sale machine> centre=<colour of the window at the
    // cell's centre, or none while nothing plays> ms=<since the cells were made>".
    void startCells()
    {
        QQmlEngine* engine = m_window ? qmlEngine(m_window) : nullptr;
        if (!engine)
            return;
        QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Kesl2/Common/ViewCell/LayoutPanelViewCell.qml")));
        const QStringList nodes = qEnvironmentVariable("KESL_E2E_CELLS").split(QLatin1Char(','), Qt::SkipEmptyParts);
        // Made in the main panel's context, as the panel's views make theirs: the cells read the
        // panel's camera models (names, recording) through it.
        QQmlContext* panelContext = panel() ? qmlContext(panel()) : nullptr;
        for (int i = 0; i < nodes.size(); ++i) {
            QObject* o = component.beginCreate(panelContext ? panelContext : engine->rootContext());
            auto* cell = qobject_cast<QQuickItem*>(o);
            if (!cell) {
                RP_LOG("E2E cell cannot make a cell: %s", qPrintable(component.errorString()));
                delete o;
                return;
            }
            cell->setParent(this);
            cell->setParentItem(m_window->contentItem());
            cell->setPosition(QPointF(20 + i * 340, 120));
            cell->setSize(QSizeF(320, 180));
            cell->setZ(1000);
            cell->setProperty("nodeID", nodes[i]);
            component.completeCreate();
            QMetaObject::invokeMethod(cell, "play", Q_ARG(QVariant, 0)); // live
            m_cells.append(cell);
        }
        m_cellClock.start();
        reportCells();
    }

    void reportCells()
    {
        if (!m_window || m_cells.isEmpty())
            return;
        const QImage shot = m_window->grabWindow();
        for (int i = 0; i < m_cells.size(); ++i) {
            QQuickItem* cell = m_cells[i];
            if (!cell)
                continue;
            const int state = cell->property("playState").toInt();
            const QPointF centre = cell->mapToScene(QPointF(cell->width() / 2, cell->height() / 2));
            const qreal dpr = m_window->effectiveDevicePixelRatio();
            const QPoint at(int(centre.x() * dpr), int(centre.y() * dpr));
            const bool shows = state == 2 && shot.rect().contains(at); // playing
            const QString line = QStringLiteral("E2E cell %1 state=%2 permission=%3 pos=%4 centre=%5")
                                     .arg(cell->property("nodeID").toString())
                                     .arg(state)
                                     .arg(cell->property("hasPermission").toBool() ? 1 : 0)
                                     .arg(cell->property("posMachineBinding").toBool() ? 1 : 0)
                                     .arg(shows ? shot.pixelColor(at).name() : QStringLiteral("none"));
            if (i >= m_cellLines.size())
                m_cellLines.append(QString());
            if (line != m_cellLines[i]) {
                m_cellLines[i] = line;
                RP_LOG("%s ms=%lld", line.toUtf8().constData(), m_cellClock.elapsed());
            }
            const QString widgets = widgetsLine(cell);
            if (i >= m_widgetLines.size())
                m_widgetLines.append(QString());
            if (widgets != m_widgetLines[i]) {
                m_widgetLines[i] = widgets;
                RP_LOG("%s ms=%lld", widgets.toUtf8().constData(), m_cellClock.elapsed());
            }
            const QString bar = barLine(cell, shot, dpr);
            if (i >= m_barLines.size())
                m_barLines.append(QString());
            if (bar != m_barLines[i]) {
                m_barLines[i] = bar;
                RP_LOG("%s ms=%lld", bar.toUtf8().constData(), m_cellClock.elapsed());
            }
        }
        QTimer::singleShot(250, this, &ReadinessPlugin::reportCells);
    }

    static QQuickItem* findItem(QQuickItem* item, const QString& name)
    {
        if (!item || item->objectName() == name)
            return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = findItem(child, name))
                return found;
        return nullptr;
    }

    // "E2E widgets <node> loaded=<0|1> zoom=<0|1> snapshot=<0|1> bookmark=<0|1> playType=<0|1>
    // thumbnail=<0|1> smartSearch=<0|1>": what the cell reports and which buttons its row offers.
    QString widgetsLine(QQuickItem* cell) const
    {
        auto flag = [](const QObject* o, const char* name) { return o && o->property(name).toBool() ? 1 : 0; };
        QQuickItem* loader = findItem(cell, QStringLiteral("cellWidgets"));
        auto* widgets = loader ? qvariant_cast<QQuickItem*>(loader->property("item")) : nullptr;
        const QObject* logic = widgets ? widgets->findChild<QObject*>(QStringLiteral("widgetLogic")) : nullptr;
        return QStringLiteral("E2E widgets %1 loaded=%2 zoom=%3 snapshot=%4 bookmark=%5 playType=%6 thumbnail=%7 "
                              "smartSearch=%8")
            .arg(cell->property("nodeID").toString())
            .arg(widgets ? 1 : 0)
            .arg(flag(cell, "digitalZoomAvailable"))
            .arg(flag(cell, "snapshotAvailable"))
            .arg(flag(cell, "bookmarkAvailable"))
            .arg(flag(logic, "playTypeVisible"))
            .arg(flag(logic, "thumbnailVisible"))
            .arg(flag(logic, "smartSearchVisible"));
    }

    // "E2E bar <node> cover=<state of the status cover> badge=<LIVE, PLAYBACK or none> mark=<0|1:
    // recording mark shown> badgeColour=<window colour in the badge's margin> barColour=<window colour
    // at the bar's right end> texts=[<the bar's texts, | between them>]" (colours "none" without a bar).
    QString barLine(QQuickItem* cell, const QImage& shot, qreal dpr) const
    {
        auto colourAt = [&](QQuickItem* item, qreal x, qreal y) {
            const QPointF p = item->mapToScene(QPointF(x, y));
            const QPoint at(int(p.x() * dpr), int(p.y() * dpr));
            return shot.rect().contains(at) ? shot.pixelColor(at).name() : QStringLiteral("none");
        };
        QQuickItem* cover = findItem(cell, QStringLiteral("statusCover"));
        QQuickItem* loader = findItem(cell, QStringLiteral("topInformationBar"));
        auto* bar = loader ? qvariant_cast<QQuickItem*>(loader->property("item")) : nullptr;
        QString badge = QStringLiteral("none"), badgeColour = QStringLiteral("none"), barColour = badgeColour;
        bool mark = false;
        QStringList texts;
        if (bar) {
            barColour = colourAt(bar, bar->width() - 2, 1);
            if (QQuickItem* icon = findItem(bar, QStringLiteral("statusEntry"))) {
                QQuickItem* label = findItem(icon, QStringLiteral("playStateText"));
                QQuickItem* recording = findItem(icon, QStringLiteral("recordingMark"));
                badge = label ? label->property("text").toString() : QStringLiteral("?");
                mark = recording && recording->isVisible();
                badgeColour = colourAt(icon, 2, icon->height() / 2);
            }
            for (const QVariant& entry : bar->property("info").toList())
                if (entry.toMap().value(QStringLiteral("type")).toString() == QLatin1String("text"))
                    texts << entry.toMap().value(QStringLiteral("value")).toString();
        }
        return QStringLiteral("E2E bar %1 cover=%2 badge=%3 mark=%4 badgeColour=%5 barColour=%6 texts=[%7]")
            .arg(cell->property("nodeID").toString(), cover ? cover->state() : QStringLiteral("none"), badge)
            .arg(mark ? 1 : 0)
            .arg(badgeColour, barColour, texts.join(QLatin1Char('|')));
    }

    QObject* make(QQmlContext* context, const char* url)
    {
        QQmlComponent component(context->engine(), QUrl(QLatin1String(url)));
        QObject* o = component.create(context);
        if (!o) {
            RP_LOG("E2E probe cannot make %s: %s", url, qPrintable(component.errorString()));
            return nullptr;
        }
        o->setParent(this);
        return o;
    }

    // Rows of a model of the tree-model library and their child models (read as the QML reads them);
    // `connected` gets the node ids of the cameras shown connected.
    void count(QObject* model, int depth, int& stations, int& cameras, QStringList* connected)
    {
        auto* list = qobject_cast<QAbstractItemModel*>(model);
        if (!list || depth > 16)
            return;
        for (int row = 0; row < list->rowCount(); ++row) {
            QVariant record, child;
            QMetaObject::invokeMethod(model, "FindItemValue", Q_RETURN_ARG(QVariant, record), Q_ARG(int, row),
                                      Q_ARG(QString, QStringLiteral("dataRole")));
            QMetaObject::invokeMethod(model, "FindItemValue", Q_RETURN_ARG(QVariant, child), Q_ARG(int, row),
                                      Q_ARG(QString, QStringLiteral("childModelRole")));
            const QVariant type = record.toMap().value(QStringLiteral("nodeTypeRole"));
            if (type == 0) {
                ++cameras;
                if (record.toMap().value(QStringLiteral("connectedRole")).toBool())
                    *connected << record.toMap().value(QStringLiteral("nodeIDRole")).toString();
            } else if (type == 1 && depth > 0) {
                ++stations;
            }
            count(child.value<QObject*>(), depth + 1, stations, cameras, connected);
        }
    }

private slots:
    void onQmlReport(const QString& line) { RP_LOG("E2E qml %s", qPrintable(line)); }

    void onSnapshot(const QString& id, const QString& source)
    {
        QQmlEngine* engine = qmlEngine(m_window);
        const QString prefix = QStringLiteral("image://camera_snapshot/");
        QColor centre;
        QSize size;
        if (engine && source.startsWith(prefix)) {
            if (auto* provider = static_cast<QQuickImageProvider*>(engine->imageProvider(QStringLiteral("camera_snapshot")))) {
                const QImage image = provider->requestImage(source.mid(prefix.size()), &size, QSize());
                if (!image.isNull())
                    centre = image.pixelColor(image.width() / 2, image.height() / 2);
            }
        }
        RP_LOG("E2E probe snapshot id=%s source=%s size=%dx%d centre=%s", qPrintable(id), qPrintable(source),
               size.width(), size.height(), qPrintable(centre.isValid() ? centre.name() : QStringLiteral("none")));
    }

private:
    bool m_ready = false;
    bool m_reporting = false;
    bool m_probed = false;
    bool m_qmlProbed = false;
    bool m_cellsStarted = false;
    QList<QPointer<QQuickItem>> m_cells;
    QStringList m_cellLines;
    QStringList m_barLines;
    QStringList m_widgetLines;
    QElapsedTimer m_cellClock;
    QElapsedTimer m_sinceReturn;
    QElapsedTimer m_settling;
    QPointer<QQuickWindow> m_window;
    QMap<QByteArray, int> m_objects; // the classes counted at the last "memory:" step
    QSet<QWindow*> m_windowsSeen;
    QStringList m_steps;
    QElapsedTimer m_itemWait; // since the current item step began to look for its item
    QString m_lastItemSeen; // what the item step saw on its last look
    QString m_lastState;
    bool m_panelSeen = false; // shown since the current step began (see report())
    bool m_pageSeen = false;
};

#include "ReadinessPlugin.moc"
