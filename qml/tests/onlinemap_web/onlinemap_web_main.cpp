// The online map's web suite: the real web engine showing the map page against a stand-in of the
// provider's script, served with its tile pictures from the loopback camera's folder route on
// 127.0.0.1. Every request the engine makes passes one interceptor, which records it and blocks all
// but qrc: and 127.0.0.1, so the suite never reaches the internet.
//
// QML sees `mapsSite`: `scriptAddress` (the stand-in's address), `servedRequests()` (path?query of
// every request the server answered), `seenRequests()` and `blockedRequests()` (the interceptor's
// lists) and `clearRequests()`.
#include "QuickSuitePaths.h"

#include <QApplication>
#include <QMutex>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QWebEngineUrlRequestInterceptor>
#include <QtQuickTest>
#include <QtWebEngine/QQuickWebEngineProfile>

#include "CameraServer.h"
#include "MapsStubFolder.h"
#include "QmlTestHarness.h"
#include "MapsStubPaths.h"

#define KESL_WEB_TEXT(x) #x
#define KESL_WEB_NAME(x) KESL_WEB_TEXT(x)

class RecordingInterceptor : public QWebEngineUrlRequestInterceptor
{
public:
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QUrl url = info.requestUrl();
        const bool allowed = url.scheme() == QLatin1String("qrc") || url.host() == QLatin1String("127.0.0.1");
        QMutexLocker lock(&m_mutex);
        m_seen.append(url.toString());
        if (!allowed) {
            m_blocked.append(url.toString());
            info.block(true);
        }
    }
    QStringList seen() const { QMutexLocker lock(&m_mutex); return m_seen; }
    QStringList blocked() const { QMutexLocker lock(&m_mutex); return m_blocked; }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_seen.clear();
        m_blocked.clear();
    }

private:
    mutable QMutex m_mutex;
    QStringList m_seen;
    QStringList m_blocked;
};

static RecordingInterceptor *s_interceptor = nullptr;

class MapsSite : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString scriptAddress READ scriptAddress CONSTANT)
    Q_PROPERTY(QString error READ error CONSTANT)
public:
    explicit MapsSite(QObject *parent) : QObject(parent)
    {
        if (!m_dir.isValid() || !MapsStubFolder::fill(m_dir.path(), QString::fromUtf8(KESL_MAPS_STUB_DIR))) {
            m_error = QStringLiteral("cannot prepare the maps folder");
            return;
        }
        m_server.setFolder(QStringLiteral("/maps/"), m_dir.path());
        if (!m_server.listen())
            m_error = QStringLiteral("the maps server cannot listen");
    }

    QString scriptAddress() const
    {
        return QStringLiteral("http://127.0.0.1:%1/maps/maps.js").arg(m_server.port());
    }
    QString error() const { return m_error; }

    Q_INVOKABLE QStringList servedRequests() const
    {
        QStringList list;
        for (const CameraServer::Request &r : m_server.requests())
            list.append(r.query.isEmpty() ? r.path : r.path + QLatin1Char('?') + r.query);
        return list;
    }
    Q_INVOKABLE QStringList seenRequests() const { return s_interceptor->seen(); }
    Q_INVOKABLE QStringList blockedRequests() const { return s_interceptor->blocked(); }
    Q_INVOKABLE void clearRequests()
    {
        m_server.clearRequests();
        s_interceptor->clear();
    }

private:
    QTemporaryDir m_dir;
    CameraServer m_server;
    QString m_error;
};

class WebSuiteSetup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable() { m_bench.applicationAvailable(); }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        m_bench.qmlEngineAvailable(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("mapsSite"), new MapsSite(engine));
    }

private:
    QmlTestSetup m_bench;
};

int main(int argc, char **argv)
{
    QTEST_SET_MAIN_SOURCE_PATH
    BenchControl::suiteSourceDir() = QString::fromUtf8(QUICK_TEST_SOURCE_DIR);
    MapsStubFolder::initialiseWebEngine();
    QApplication app(argc, argv);
    RecordingInterceptor interceptor;
    s_interceptor = &interceptor;
    QQuickWebEngineProfile::defaultProfile()->setUrlRequestInterceptor(&interceptor);
    WebSuiteSetup setup;
    const int status =
        quick_test_main_with_setup(argc, argv, KESL_WEB_NAME(KESL_QUICK_SUITE), QUICK_TEST_SOURCE_DIR, &setup);
    QQuickWebEngineProfile::defaultProfile()->setUrlRequestInterceptor(nullptr);
    return status;
}

#include "onlinemap_web_main.moc"
