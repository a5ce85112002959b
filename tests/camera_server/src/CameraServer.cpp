/*
 * Runs a small HTTP server on Qt's event loop, with one byte buffer per socket. Incoming bytes
 * collect in m_buffers until a blank line ends a request head; each head then goes to handle(),
 * which tries the folder routes, then the credentials, then the table of bodies. A camera path
 * that passes is answered whole, with the fault set for it, or randomly once a seed is given.
 * Replies go out through send(), which writes pieces by timer and ends the connection as told. A
 * socket without an entry in m_buffers is no longer read, which is how a connection is retired
 * while its reply is still going out.
 */
#include "CameraServer.h"

#include "FolderRoute.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

namespace {

// Bounds a head whose blank line has not arrived yet; onReadyRead() aborts the connection once the
// buffer grows past it.
constexpr int kMaxHead = 64 * 1024;
const QByteArray kRealm = "camera";

QByteArray Md5Hex(const QByteArray& text)
{
    return QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex();
}

// The parameters of a Digest Authorization header: name=value or name="value", comma-separated.
QHash<QByteArray, QByteArray> DigestParams(const QByteArray& text)
{
    // Names are lowercased so lookups need one spelling, and a repeated name keeps its last value.
    // A quoted value may hold commas, since only the closing quote ends it. Text without a further
    // '=' or with an unclosed quote stops the parsing, and the pairs found so far are returned.
    QHash<QByteArray, QByteArray> params;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        while (i < n && (text[i] == ' ' || text[i] == ','))
            ++i;
        const int eq = text.indexOf('=', i);
        if (eq < 0)
            break;
        const QByteArray name = text.mid(i, eq - i).trimmed().toLower();
        i = eq + 1;
        QByteArray value;
        if (i < n && text[i] == '"') {
            const int close = text.indexOf('"', i + 1);
            if (close < 0)
                break;
            value = text.mid(i + 1, close - i - 1);
            i = close + 1;
        } else {
            const int comma = text.indexOf(',', i);
            const int end = comma < 0 ? n : comma;
            value = text.mid(i, end - i).trimmed();
            i = end;
        }
        params.insert(name, value);
    }
    return params;
}

QByteArray Response(int status, const QByteArray& reason, const QByteArray& contentType, qint64 length,
                    const QByteArray& extraHeaders = QByteArray())
{
    // Builds the head only; callers append the body. A negative length means the size is not
    // declared, so closing the connection marks the body's end. Each line in extraHeaders must
    // bring its own CRLF, because the final CRLF here is the blank line that ends the head.
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    head += "Content-Type: " + contentType + "\r\n";
    if (length >= 0)
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    else
        head += "Connection: close\r\n";
    return head + extraHeaders + "\r\n";
}

QByteArray ContentType(const QString& path)
{
    // The extension is tested first because "/cgi-bin/viewer/video.jpg" matches both tests and
    // must be typed as a picture.
    if (path.endsWith(QLatin1String(".jpg")))
        return "image/jpeg";
    if (path.startsWith(QLatin1String("/cgi-bin/")))
        return "text/plain";
    return "application/json";
}

QByteArray DefaultSnapshot()
{
    // JPEG start and end markers around a fixed byte pattern, 4 + 49152 + 2 = 49158 bytes, the
    // same on each run. The lengths are passed explicitly so the bytes are taken by count and not
    // as text.
    QByteArray jpeg("\xff\xd8\xff\xe0", 4);
    for (int i = 0; i < 48 * 1024; ++i)
        jpeg.append(char((i * 131 + 7) & 0xff));
    return jpeg + QByteArray("\xff\xd9", 2);
}

} // namespace

CameraServer::CameraServer(QObject* parent) : QObject(parent), m_server(new QTcpServer(this)), m_random(1)
{
    // The keys of m_bodies decide which camera paths exist: an authenticated request for a path
    // not in it gets 404. setBody() replaces one of these or adds a path.
    m_bodies.insert(QStringLiteral("/VCA/Camera/Fov"), R"({"w": 90, "h": 60})");
    m_bodies.insert(QStringLiteral("/VCA/Camera/Profile/CameraHeight"), R"({"Data": {"CameraHeight": 250}})");
    m_bodies.insert(QStringLiteral("/VCA/Camera/Project"), R"({"Matrix": [[1.5, 0, 0], [0, 1.5, 0], [0, 0, 1]]})");
    m_bodies.insert(QStringLiteral("/VCA/Stitching/StitchInfo/TranslationToMaster"),
                    R"({"Translation": {"x": 12, "y": -4}, "Master": "cam0"})");
    m_bodies.insert(QStringLiteral("/VCA/Data/DB/Heatmap"), R"({"Width": 3, "Height": 2, "Data": [[0, 1, 2], [3, 4, 5]]})");
    m_bodies.insert(QStringLiteral("/cgi-bin/viewer/video.jpg"), DefaultSnapshot());
    m_bodies.insert(QStringLiteral("/cgi-bin/admin/getparam.cgi"), "package_vca_capability_feature='Heatmap'\r\n");
    connect(m_server, &QTcpServer::newConnection, this, &CameraServer::onNewConnection);
}

CameraServer::~CameraServer() = default;

bool CameraServer::listen()
{
    // Port 0 lets the system pick a free port, so port() is meaningful only after this has
    // succeeded.
    return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 CameraServer::port() const
{
    return m_server->serverPort();
}

void CameraServer::setCredentials(const QString& user, const QString& password)
{
    m_user = user;
    m_password = password;
}

void CameraServer::setFolder(const QString& prefix, const QString& dir)
{
    // Routes are tried in QHash order, which is unspecified, and the first matching prefix
    // answers, even with 404. Prefixes should therefore not overlap.
    m_folders.insert(prefix, dir);
}

void CameraServer::setRandomised(quint32 seed)
{
    // The generator also supplies the Digest nonces, so replies repeat for a seed only if the same
    // requests and challenges come in the same order. From here on, faults set per path are not
    // consulted.
    m_randomised = true;
    m_random.seed(seed);
}

QList<CameraServer::Request> CameraServer::servedRequests() const
{
    QList<Request> served;
    // "Served" means let through, not answered well: an authenticated request that got 404 or a
    // fault counts too.
    for (const Request& r : m_requests)
        if (r.served)
            served.append(r);
    return served;
}

void CameraServer::onNewConnection()
{
    // One signal may stand for several waiting connections, so the queue is drained. The buffer
    // entry is made before readyRead is connected, because onReadyRead() ignores sockets without
    // one.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        m_buffers.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            // Deletion is deferred because the socket is still emitting this signal.
            socket->deleteLater();
        });
    }
}

void CameraServer::onReadyRead(QTcpSocket* socket)
{
    auto it = m_buffers.find(socket);
    if (it == m_buffers.end())
        return;
    it->append(socket->readAll());
    for (;;) {
        // Looked up again on each round: handling a request can close the socket, and the
        // disconnected handler then removes the entry and invalidates the iterator. The loop
        // itself serves several requests that arrived together.
        it = m_buffers.find(socket);
        if (it == m_buffers.end())
            return;
        const int end = it->indexOf("\r\n\r\n");
        if (end < 0) {
            if (it->size() > kMaxHead)
                socket->abort();
            return;
        }
        const QByteArray head = it->left(end);
        // Removes the head and its four-byte terminator. For "GET /a HTTP/1.1", CRLF, "Host: x"
        // and the blank line, end is 24 and 28 bytes go; what remains starts the next request.
        it->remove(0, end + 4);
        if (!handle(socket, head)) {
            m_buffers.remove(socket);
            return;
        }
    }
}

bool CameraServer::handle(QTcpSocket* socket, const QByteArray& head)
{
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    // Only GET is accepted, so no request body has to be skipped before the next head. A refused
    // request line is not recorded in m_requests.
    if (requestLine.size() != 3 || requestLine[0] != "GET") {
        send(socket, {Response(400, "Bad Request", "text/plain", 0)}, 0, End::Close);
        return false;
    }
    const QByteArray target = requestLine[1];
    QByteArray authorization;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.toLower().startsWith("authorization:"))
            authorization = line.mid(int(qstrlen("authorization:"))).trimmed();
    }
    const int q = target.indexOf('?');
    Request request;
    request.path = QString::fromUtf8(q < 0 ? target : target.left(q));
    request.query = q < 0 ? QString() : QString::fromUtf8(target.mid(q + 1));
    request.authorization = authorization;
    // Folder routes come before authentication. The request is recorded after the call because the
    // call sets its served flag, which stays false for a 404.
    if (answerFromFolder(socket, q < 0 ? target : target.left(q), request)) {
        m_requests.append(request);
        return true;
    }
    request.served = authorised(authorization, target);
    m_requests.append(request);

    if (!request.served) {
        const QByteArray text = "authentication required";
        send(socket, {Response(401, "Unauthorized", "text/plain", text.size(), challenge()) + text}, 0, End::KeepOpen);
        return true;
    }
    // Tested before faults, so a fault set on a path without a body has no effect.
    if (!m_bodies.contains(request.path)) {
        send(socket, {Response(404, "Not Found", "text/plain", 0)}, 0, End::KeepOpen);
        return true;
    }
    answer(socket, request.path);
    // Only a plain whole answer leaves the connection ready for the next request.
    const Fault fault = m_faults.value(request.path, m_faults.value(QString(), Fault::None));
    // False makes onReadyRead() drop the buffer, so further requests on this connection are
    // ignored. With ThreePieces, for example, later pieces wait on a timer, and a second reply
    // written now would land between them.
    return !m_randomised && (fault == Fault::None || fault == Fault::MalformedJson || fault == Fault::NotFound ||
                             fault == Fault::ServerError);
}

bool CameraServer::authorised(const QByteArray& header, const QByteArray& target)
{
    if (m_auth == Auth::Basic) {
        return header == "Basic " + (m_user + QLatin1Char(':') + m_password).toUtf8().toBase64();
    }
    if (!header.startsWith("Digest "))
        return false;
    const auto p = DigestParams(header.mid(7));
    // The uri must equal the request target including its query, and the nonce must be one that
    // challenge() issued. Nonces are kept for the server's lifetime, so a client may reuse one on
    // other requests and connections.
    if (p.value("username") != m_user.toUtf8() || p.value("realm") != kRealm || p.value("uri") != target ||
        !m_nonces.contains(p.value("nonce")))
        return false;
    const QByteArray ha1 = Md5Hex(m_user.toUtf8() + ':' + kRealm + ':' + m_password.toUtf8());
    // The method is fixed because handle() lets only GET through.
    const QByteArray ha2 = Md5Hex("GET:" + target);
    QByteArray expected;
    // Without qop=auth the older form of the hash applies, which leaves out nc and cnonce.
    if (p.value("qop") == "auth")
        expected = Md5Hex(ha1 + ':' + p.value("nonce") + ':' + p.value("nc") + ':' + p.value("cnonce") + ":auth:" + ha2);
    else
        expected = Md5Hex(ha1 + ':' + p.value("nonce") + ':' + ha2);
    return p.value("response") == expected;
}

QByteArray CameraServer::challenge()
{
    if (m_auth == Auth::Basic)
        return "WWW-Authenticate: Basic realm=\"" + kRealm + "\"\r\n";
    // Each Digest 401 adds a fresh nonce to m_nonces; a response using it passes only because it
    // is stored here.
    const QByteArray nonce = QByteArray::number(m_random.generate64(), 16);
    m_nonces.insert(nonce);
    return "WWW-Authenticate: Digest realm=\"" + kRealm + "\", qop=\"auth\", nonce=\"" + nonce +
           "\", algorithm=MD5\r\n";
}

void CameraServer::answer(QTcpSocket* socket, const QString& path)
{
    const QByteArray body = m_bodies.value(path);
    const QByteArray type = ContentType(path);
    if (m_randomised) {
        answerRandomly(socket, body);
        return;
    }
    // The path's own fault wins over the one stored under the empty path. Setting Fault::None on a
    // path therefore exempts it from a general fault.
    switch (m_faults.value(path, m_faults.value(QString(), Fault::None))) {
    case Fault::None:
        send(socket, {Response(200, "OK", type, body.size()) + body}, 0, End::KeepOpen);
        break;
    case Fault::MalformedJson: {
        // The declared length matches the cut text, so the HTTP transfer succeeds and only the
        // JSON parsing can fail.
        const QByteArray cut = R"({"w": 90, "h": )";
        send(socket, {Response(200, "OK", "application/json", cut.size()) + cut}, 0, End::KeepOpen);
        break;
    }
    case Fault::ShortBody:
        // An 18-byte body is announced as 118 bytes, so the client is still waiting for 100 when
        // the connection closes.
        send(socket, {Response(200, "OK", type, body.size() + 100) + body}, 0, End::Close);
        break;
    case Fault::ResetMidBody:
        send(socket, {Response(200, "OK", type, body.size()) + body.left(body.size() / 2)}, 0, End::Reset);
        break;
    case Fault::NotFound:
        send(socket, {Response(404, "Not Found", "text/plain", 9) + "not found"}, 0, End::KeepOpen);
        break;
    case Fault::ServerError:
        send(socket, {Response(500, "Internal Server Error", "text/plain", 5) + "error"}, 0, End::KeepOpen);
        break;
    case Fault::NoAnswer:
        break;
    case Fault::ThreePieces: {
        // The last piece takes the remainder: 20 bytes go out as 6, 6 and 8, with the head in
        // front of the first.
        const int third = body.size() / 3;
        send(socket,
             {Response(200, "OK", type, body.size()) + body.left(third), body.mid(third, third), body.mid(2 * third)},
             150, End::KeepOpen);
        break;
    }
    case Fault::Oversize:
    case Fault::OversizeUndeclared: {
        const bool declared = m_faults.value(path, m_faults.value(QString())) == Fault::Oversize;
        // The filler is built in memory and its size passes through int, so setOversizeBytes()
        // must stay within that range.
        const QByteArray filler(int(m_oversizeBytes), ' ');
        send(socket, {Response(200, "OK", type, declared ? m_oversizeBytes : -1) + filler}, 0,
             declared ? End::KeepOpen : End::Close);
        break;
    }
    }
}

bool CameraServer::answerFromFolder(QTcpSocket* socket, const QByteArray& path, Request& request)
{
    for (auto it = m_folders.cbegin(); it != m_folders.cend(); ++it) {
        if (!path.startsWith(it.key().toUtf8()))
            continue;
        const QString relative = FolderRoute::Resolve(it.key(), path);
        QFile file(QDir(it.value()).filePath(relative));
        // An empty path means the route refused it, and it has to be caught here since QDir would
        // resolve it to the folder itself. isFile() keeps directories out.
        if (relative.isEmpty() || !QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly)) {
            send(socket, {Response(404, "Not Found", "text/plain", 9) + "not found"}, 0, End::KeepOpen);
            return true;
        }
        const QByteArray body = file.readAll();
        request.served = true;
        send(socket, {Response(200, "OK", FolderRoute::ContentType(relative), body.size()) + body}, 0, End::KeepOpen);
        return true;
    }
    return false;
}

void CameraServer::answerRandomly(QTcpSocket* socket, const QByteArray& body)
{
    QByteArray junk;
    // Each draw advances the shared generator, so adding, removing or reordering draws changes the
    // replies a given seed produces.
    if (m_random.bounded(3) == 0) {
        for (int i = 0, n = int(m_random.bounded(1, 20)); i < n; ++i)
            junk += "X-Junk-" + QByteArray::number(i) + ": " +
                    QByteArray(int(m_random.bounded(0, 200)), char('a' + m_random.bounded(26))) + "\r\n";
    }
    const QByteArray whole = Response(200, "OK", "application/json", body.size(), junk) + body;
    End end = End::Close;
    int cut = whole.size();
    switch (m_random.bounded(4)) {
    case 0: // whole
        break;
    case 1: // cut short, then closed
        // The cut counts from the start of the head, so it may fall inside the headers or even at
        // 0, where nothing is sent before the connection ends. The declared length remains that of
        // the full body.
        cut = int(m_random.bounded(whole.size()));
        break;
    case 2: // cut short, then reset
        cut = int(m_random.bounded(whole.size()));
        end = End::Reset;
        break;
    default: // whole, in random pieces below
        break;
    }
    QList<QByteArray> pieces;
    for (int at = 0; at < cut;) {
        // Pieces are 1 to 4095 bytes, and the last is shortened to stop exactly at the cut.
        const int size = qMin(cut - at, int(m_random.bounded(1, 4096)));
        pieces.append(whole.mid(at, size));
        at += size;
    }
    send(socket, pieces, int(m_random.bounded(3)), end);
}

void CameraServer::send(QTcpSocket* socket, QList<QByteArray> pieces, int pauseMs, End end)
{
    // The socket may be deleted while a piece waits on the timer, so it is held by a guarded
    // pointer and its state is checked on each call.
    QPointer<QTcpSocket> guard(socket);
    if (!guard || guard->state() != QAbstractSocket::ConnectedState)
        return;
    if (!pieces.isEmpty())
        socket->write(pieces.takeFirst());
    if (!pieces.isEmpty()) {
        // Each call writes one piece and passes the rest on, so the ending below is reached only
        // after the last piece. Having the server as context cancels the timer when the server is
        // destroyed.
        QTimer::singleShot(pauseMs, this, [this, guard, pieces, pauseMs, end] {
            if (guard)
                send(guard, pieces, pauseMs, end);
        });
        return;
    }
    switch (end) {
    case End::KeepOpen:
        break;
    case End::Close:
        // Lets pending data be written before closing, unlike abort().
        socket->disconnectFromHost();
        break;
    case End::Reset: {
        // abort() discards what Qt still buffers, so the partial reply is first handed to the
        // system as far as it will take it. The socket option must be set before abort() closes
        // the descriptor.
        socket->flush();
        // Linger 0 makes the close a reset rather than an orderly end.
        struct linger lg = {1, 0};
        ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
        socket->abort();
        break;
    }
    }
}
