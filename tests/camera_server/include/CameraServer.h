#pragma once
// A camera's HTTP server on 127.0.0.1 for tests and benchmarks: HTTP/1.1 with persistent
// connections, Basic or Digest authentication, the analytics and picture paths of a heat-map camera,
// and faults to switch on per path.
//
//   CameraServer camera;
//   camera.setCredentials("viewer", "pw");
//   camera.setFault("/cgi-bin/viewer/video.jpg", CameraServer::Fault::NotFound);
//   ... port() ... requests() ...
//
// Every request is recorded with its path, query and Authorization header; `served` marks those
// that passed authentication.
//
// A folder route serves files without authentication, typed by their extension (scripts, pages,
// pictures): camera.setFolder("/maps/", dir) answers "/maps/api.js" with dir/api.js; paths that
// leave the folder or name no file get 404.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QRandomGenerator>
#include <QSet>
#include <QString>

class QTcpServer;
class QTcpSocket;

class CameraServer : public QObject {
    Q_OBJECT
public:
    enum class Auth { Basic, Digest };

    enum class Fault {
        None,
        MalformedJson,      // a complete 200 reply whose body is cut-off JSON
        ShortBody,          // Content-Length longer than the body, then the connection closes
        ResetMidBody,       // half the body, then a TCP reset
        NotFound,           // 404
        ServerError,        // 500
        NoAnswer,           // the request is never answered; the connection stays open
        ThreePieces,        // the body in three pieces with pauses between them
        Oversize,           // a body of oversizeBytes() with its Content-Length
        OversizeUndeclared, // a body of oversizeBytes() without length, ended by closing
    };

    struct Request {
        QString path;
        QString query;
        QByteArray authorization;
        bool served = false;
    };

    explicit CameraServer(QObject* parent = nullptr);
    ~CameraServer() override;

    // Listens on 127.0.0.1 on a port of the system's choice.
    bool listen();
    quint16 port() const;

    void setCredentials(const QString& user, const QString& password);
    void setAuth(Auth auth) { m_auth = auth; }

    // The body served for `path` (without query). Every camera path has a default.
    void setBody(const QString& path, const QByteArray& body) { m_bodies[path] = body; }
    QByteArray body(const QString& path) const { return m_bodies.value(path); }
    // A fault for `path`; an empty path sets it for every path without a fault of its own.
    void setFault(const QString& path, Fault fault) { m_faults[path] = fault; }
    void setOversizeBytes(qint64 bytes) { m_oversizeBytes = bytes; }
    qint64 oversizeBytes() const { return m_oversizeBytes; }
    // Answers every authenticated request in a way drawn from `seed`: whole, in random pieces, with
    // junk headers, cut short or reset at a random point.
    void setRandomised(quint32 seed);

    // Serves the files below `dir` under the path prefix `prefix` ("/name/"), without authentication.
    void setFolder(const QString& prefix, const QString& dir);

    const QList<Request>& requests() const { return m_requests; }
    QList<Request> servedRequests() const;
    void clearRequests() { m_requests.clear(); }

private:
    enum class End { KeepOpen, Close, Reset };

    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    // Handles one request; false when the connection must not be read further.
    bool handle(QTcpSocket* socket, const QByteArray& head);
    bool authorised(const QByteArray& header, const QByteArray& target);
    QByteArray challenge();
    void answer(QTcpSocket* socket, const QString& path);
    // Answers a request of a folder route; false when no route holds the path.
    bool answerFromFolder(QTcpSocket* socket, const QByteArray& path, Request& request);
    void answerRandomly(QTcpSocket* socket, const QByteArray& body);
    void send(QTcpSocket* socket, QList<QByteArray> pieces, int pauseMs, End end);

    QTcpServer* m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QString m_user;
    QString m_password;
    Auth m_auth = Auth::Basic;
    QHash<QString, QByteArray> m_bodies;
    QHash<QString, QString> m_folders;
    QHash<QString, Fault> m_faults;
    qint64 m_oversizeBytes = 4 * 1024 * 1024;
    QSet<QByteArray> m_nonces;
    bool m_randomised = false;
    QRandomGenerator m_random;
    QList<Request> m_requests;
};
