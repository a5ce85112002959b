// The media network suite: the harness's set-up plus loopback media servers in the test process,
// so the tiles' composed addresses, ports, credentials and TLS choices meet real sockets.
//
// QML sees `mediaServers`: the management server's HTTP port (127.0.0.1, clear) and HTTPS port
// (127.0.0.2, TLS), station S_2's HTTPS port (127.0.0.2, TLS), the test certificate (PEM), each
// server's request log and its faults; and a stranger: the management server once more on
// 127.0.0.2, over TLS with a certificate nobody trusts.
#include "QuickSuitePaths.h"

#include <QFileInfo>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

#include "LoopbackServer.h"
#include "MediaServer.h"
#include "QmlTestHarness.h"

static const bool s_suiteDirKnown = (BenchControl::suiteSourceDir() = QString::fromUtf8(QUICK_TEST_SOURCE_DIR), true);

class MediaServers : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int httpPort READ httpPort CONSTANT)
    Q_PROPERTY(int httpsPort READ httpsPort CONSTANT)
    Q_PROPERTY(int stationHttpsPort READ stationHttpsPort CONSTANT)
    Q_PROPERTY(int strangerHttpsPort READ strangerHttpsPort CONSTANT)
    Q_PROPERTY(QString certificate READ certificate CONSTANT)
    Q_PROPERTY(QString error READ error CONSTANT)
public:
    explicit MediaServers(QObject *parent) : QObject(parent)
    {
        const QStringList addresses{QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2")};
        if (!m_dir.isValid() || !m_strangerDir.isValid() ||
            !LoopbackServer::MakeCertificate(m_dir.path(), m_cert, m_key, &m_error, addresses) ||
            !LoopbackServer::MakeCertificate(m_strangerDir.path(), m_strangerCert, m_strangerKey, &m_error, addresses))
            return;
        const QString clips = qEnvironmentVariable("KESL_STREAM_CLIPS");
        if (!QFileInfo::exists(clips + QStringLiteral("/C_1_s1.mp4"))) {
            m_error = QStringLiteral("the stream_clips fixture made no clips");
            return;
        }
        for (MediaServer *s : servers()) {
            if (!s->loadFixture(qEnvironmentVariable("KESL_STREAM_FIXTURE_FILE"), &m_error))
                return;
            s->setClipFolder(clips);
        }
        m_secure.setTls(m_cert, m_key);
        m_station.setTls(m_cert, m_key);
        m_station.setStation(QStringLiteral("S_2"));
        m_stranger.setTls(m_strangerCert, m_strangerKey);
        if (!m_server.listenOn(QStringLiteral("127.0.0.1"), &m_error) ||
            !m_secure.listenOn(QStringLiteral("127.0.0.2"), &m_error) ||
            !m_station.listenOn(QStringLiteral("127.0.0.2"), &m_error) ||
            !m_stranger.listenOn(QStringLiteral("127.0.0.2"), &m_error))
            return;
    }

    int httpPort() const { return m_server.serverPort(); }
    int httpsPort() const { return m_secure.serverPort(); }
    int stationHttpsPort() const { return m_station.serverPort(); }
    int strangerHttpsPort() const { return m_stranger.serverPort(); }
    QString certificate() const { return QString::fromLatin1(m_cert.toPem()); }
    QString error() const { return m_error; }

    // "server", "secure" or "station".
    Q_INVOKABLE QStringList requestLog(const QString &which) const
    {
        const MediaServer *s = byName(which);
        return s ? s->requestLog() : QStringList();
    }
    Q_INVOKABLE void clear()
    {
        for (MediaServer *s : servers()) {
            s->setFault(MediaServer::Fault::None);
            s->clearRequestLog();
        }
    }
    // The server closes its next stream after part n.
    Q_INVOKABLE void closeAtPart(const QString &which, int n)
    {
        if (MediaServer *s = const_cast<MediaServer *>(byName(which)))
            s->setFault(MediaServer::Fault::CloseAtPart, n);
    }
    // A fault in the answers to the requests that come from now on: "malformed", "oversize" or
    // "truncated" at part n, "endlessHeader", "neverAnswer" or "none". False for another name.
    Q_INVOKABLE bool setFault(const QString &which, const QString &fault, int n)
    {
        static const QMap<QString, MediaServer::Fault> faults{
            {QStringLiteral("none"), MediaServer::Fault::None},
            {QStringLiteral("malformed"), MediaServer::Fault::MalformedPart},
            {QStringLiteral("oversize"), MediaServer::Fault::OversizePart},
            {QStringLiteral("truncated"), MediaServer::Fault::TruncatedUnit},
            {QStringLiteral("endlessHeader"), MediaServer::Fault::EndlessHeader},
            {QStringLiteral("neverAnswer"), MediaServer::Fault::NeverAnswer}};
        MediaServer *s = const_cast<MediaServer *>(byName(which));
        if (!s || !faults.contains(fault))
            return false;
        s->setFault(faults.value(fault), n);
        return true;
    }
    Q_INVOKABLE int openStreams(const QString &which) const
    {
        const MediaServer *s = byName(which);
        return s ? s->openStreams() : -1;
    }

private:
    QList<MediaServer *> servers() { return {&m_server, &m_secure, &m_station, &m_stranger}; }
    const MediaServer *byName(const QString &which) const
    {
        return which == QLatin1String("server")    ? &m_server
               : which == QLatin1String("secure")  ? &m_secure
               : which == QLatin1String("station")  ? &m_station
               : which == QLatin1String("stranger") ? &m_stranger
                                                    : nullptr;
    }

    QTemporaryDir m_dir;
    QSslCertificate m_cert;
    QSslKey m_key;
    QTemporaryDir m_strangerDir;
    QSslCertificate m_strangerCert;
    QSslKey m_strangerKey;
    QString m_error;
    MediaServer m_server;
    MediaServer m_secure;
    MediaServer m_station;
    MediaServer m_stranger;
};

class MediaNetworkSetup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable() { m_bench.applicationAvailable(); }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        m_bench.qmlEngineAvailable(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("mediaServers"), new MediaServers(engine));
    }

private:
    QmlTestSetup m_bench;
};

#define KESL_QUICK_TEST_MAIN(name) QUICK_TEST_MAIN_WITH_SETUP(name, MediaNetworkSetup)
KESL_QUICK_TEST_MAIN(KESL_QUICK_SUITE)

#include "media_network_main.moc"
