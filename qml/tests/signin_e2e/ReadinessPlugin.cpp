// Plug-ins of the end-to-end sign-in check, built several times from this one source (RP_METADATA,
// RP_ID, RP_NAME). Each carries the readiness flags the sign-in page waits for and sets them when the
// host reports the server link up (PluginServerConnected), clears them when it goes down.
//
// The build named "UIRemoteControlPlugin" is also the test's hands and eyes: the main window hands it
// its root window (initialize), it then plays the key script of KESL_E2E_KEYS into that window as
// ordinary key events (the form's fields get them like typed keys), and from then on logs what the
// page shows every 200 ms ("E2E state ..."), through the host's logging library.
#include "Ambrevel"
#include "PraxLogClient.h"

#include <QKeyEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QVariantMap>

PRAXLOG_DEFINE_MODULE(ReadinessPlugin)

#define RP_LOG(...) PRAXLOG(ReadinessPlugin, LT_LEVEL_INFO, __VA_ARGS__)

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

    // What the main window calls on the remote-control plug-in: {port, rootObj}.
    Q_INVOKABLE void initialize(const QVariantMap& options)
    {
        m_window = qobject_cast<QQuickWindow*>(options.value(QStringLiteral("rootObj")).value<QObject*>());
        RP_LOG("E2E initialize window=%d", m_window != nullptr);
        if (!m_window)
            return;
        const QString script = qEnvironmentVariable("KESL_E2E_KEYS");
        m_steps = script.split(QLatin1Char('|'), Qt::SkipEmptyParts);
        // the page settles (focus on its first field) before the first key
        QTimer::singleShot(1500, this, &ReadinessPlugin::nextStep);
    }

signals:
    void readyChanged();

private:
    void setReady(bool value)
    {
        if (m_ready == value)
            return;
        m_ready = value;
        emit readyChanged();
    }

    // Steps: "text:<characters>", "key:Tab" / "key:Return", "wait:<ms>".
    void nextStep()
    {
        if (!m_window)
            return;
        if (m_steps.isEmpty()) {
            report();
            return;
        }
        const QString step = m_steps.takeFirst();
        int delay = 150;
        if (step.startsWith(QLatin1String("text:"))) {
            for (const QChar c : step.mid(5))
                sendKey(c.isLetterOrNumber() ? int(c.toUpper().unicode()) : int(c.unicode()), QString(c));
        } else if (step == QLatin1String("key:Tab")) {
            sendKey(Qt::Key_Tab, QString());
        } else if (step == QLatin1String("key:Return")) {
            sendKey(Qt::Key_Return, QStringLiteral("\r"));
        } else if (step.startsWith(QLatin1String("wait:"))) {
            delay = step.mid(5).toInt();
        }
        QTimer::singleShot(delay, this, &ReadinessPlugin::nextStep);
    }

    void sendKey(int key, const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(m_window, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(m_window, &release);
    }

    QObject* find(const char* name) const
    {
        if (!m_window)
            return nullptr;
        if (QObject* o = m_window->contentItem()->findChild<QObject*>(QLatin1String(name)))
            return o;
        return m_window->findChild<QObject*>(QLatin1String(name));
    }

    // The page as the user sees it: is it shown, is the main panel's placeholder started, how long
    // is the password field's text, which tips show.
    void report()
    {
        QObject* page = find("login");
        QObject* loader = find("loaderMainKESL");
        QObject* panel = loader ? loader->property("item").value<QObject*>() : nullptr;
        QObject* password = find("inptBoxPassword");
        QObject* tipUser = find("tipUser");
        QObject* tipForm = find("tipForm");
        auto tip = [](QObject* t) {
            return t && t->property("visible").toBool() ? t->property("text").toString() : QString();
        };
        const QString state = QStringLiteral("E2E state page=%1 panel=%2 password=%3 tipUser=[%4] tipForm=[%5]")
                                  .arg(page && page->property("visible").toBool() ? 1 : 0)
                                  .arg(panel && !panel->property("logout").toBool() ? 1 : 0)
                                  .arg(password ? password->property("text").toString().size() : -1)
                                  .arg(tip(tipUser), tip(tipForm));
        if (state != m_lastState) {
            RP_LOG("%s", state.toUtf8().constData());
            m_lastState = state;
        }
        QTimer::singleShot(200, this, &ReadinessPlugin::report);
    }

    bool m_ready = false;
    QPointer<QQuickWindow> m_window;
    QStringList m_steps;
    QString m_lastState;
};

#include "ReadinessPlugin.moc"
