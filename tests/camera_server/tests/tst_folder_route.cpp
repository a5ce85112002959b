// The loopback camera's folder route: files below the folder without authentication, typed by
// extension; paths that leave the folder or name no file get 404; camera paths still ask for a login.
#include "CameraServer.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QtTest>

class TestFolderRoute : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    CameraServer m_camera;
    QNetworkAccessManager m_net;

    // Waits in a local event loop until the reply has finished, which also happens for a 401 or
    // 404. The caller gets the reply and has to release it with deleteLater.
    QNetworkReply* get(const QByteArray& path)
    {
        // The path is taken as already percent-encoded, so the "%2f" in a row is not escaped a
        // second time.
        QNetworkRequest request(QUrl::fromEncoded("http://127.0.0.1:" + QByteArray::number(m_camera.port()) + path));
        QNetworkReply* reply = m_net.get(request);
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        return reply;
    }

    void write(const QString& name, const QByteArray& body)
    {
        // Opening a file does not create missing folders, so "served/tiles" has to be made before
        // "1.png" is written.
        QDir().mkpath(QFileInfo(m_root.filePath(name)).path());
        QFile f(m_root.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(body);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        write(QStringLiteral("served/api.js"), "var x = 1;");
        write(QStringLiteral("served/page.html"), "<p>page</p>");
        // A lone 0x89 byte is not valid UTF-8, so this body comes back unchanged only if it is
        // sent as raw bytes.
        write(QStringLiteral("served/tiles/1.png"), "\x89PNG");
        // Lies beside the served folder, one level up. It really exists, so a 404 for it means the
        // path was refused, not that the file was absent.
        write(QStringLiteral("secret.txt"), "outside");
        m_camera.setCredentials(QStringLiteral("viewer"), QStringLiteral("pw"));
        m_camera.setFolder(QStringLiteral("/maps/"), m_root.filePath(QStringLiteral("served")));
        QVERIFY(m_camera.listen());
    }

    void paths_data()
    {
        // The type and body columns are compared for status 200 only; the other rows leave them
        // empty.
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("body");
        // The query must not become part of the file name: "?key=a" still has to find api.js.
        QTest::newRow("script") << QByteArray("/maps/api.js?key=a") << 200 << QByteArray("application/javascript")
                                << QByteArray("var x = 1;");
        QTest::newRow("page") << QByteArray("/maps/page.html") << 200 << QByteArray("text/html; charset=utf-8")
                              << QByteArray("<p>page</p>");
        QTest::newRow("picture below") << QByteArray("/maps/tiles/1.png") << 200 << QByteArray("image/png")
                                       << QByteArray("\x89PNG");
        QTest::newRow("missing") << QByteArray("/maps/none.js") << 404 << QByteArray() << QByteArray();
        // This folder exists and "tiles" has no segment that FolderRoute::Resolve refuses, so the
        // 404 depends on telling files from folders.
        QTest::newRow("folder") << QByteArray("/maps/tiles") << 404 << QByteArray() << QByteArray();
        // Decodes to "tiles/../../secret.txt": the first ".." leads back to the served folder, the
        // second to the folder that holds secret.txt.
        QTest::newRow("encoded parent") << QByteArray("/maps/tiles/%2e%2e%2f%2e%2e%2fsecret.txt") << 404 << QByteArray()
                                        << QByteArray();
        QTest::newRow("encoded slash parent") << QByteArray("/maps/..%2fsecret.txt") << 404 << QByteArray()
                                              << QByteArray();
        // Outside the "/maps/" prefix and sent without credentials, so the login set in
        // initTestCase applies.
        QTest::newRow("camera path asks a login") << QByteArray("/VCA/Camera/Fov") << 401 << QByteArray()
                                                  << QByteArray();
    }
    void paths()
    {
        QFETCH(QByteArray, path);
        QFETCH(int, status);
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, body);
        QNetworkReply* reply = get(path);
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
        if (status == 200) {
            QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), type);
            QCOMPARE(reply->readAll(), body);
        }
        reply->deleteLater();
    }
};

QTEST_GUILESS_MAIN(TestFolderRoute)
#include "tst_folder_route.moc"
