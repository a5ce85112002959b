#include "NetworkStream.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include "MultipartReader.h"
#include "XmlTree.h"

#include <utility>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

namespace {
constexpr qint64 kMaxPart = 8 * 1024 * 1024;
constexpr int kMaxLine = 8 * 1024;
// The answer's header: the longest line we accept, a few times over.
constexpr qint64 kMaxHeaderBytes = 8 * kMaxLine;
// Read from the socket in pieces of this size, so the part reader's buffer stays small while the
// pictures wait.
constexpr qint64 kReadPiece = 256 * 1024;
} // namespace

// Decodes Annex B access units one by one; a unit that does not decode cleanly is an error, since
// a damaged picture on an operator's screen is worse than a stream that ends and reconnects.
class AccessUnitDecoder
{
public:
    ~AccessUnitDecoder()
    {
        av_frame_free(&m_frame);
        av_packet_free(&m_pkt);
        avcodec_free_context(&m_ctx);
        sws_freeContext(m_sws);
    }

    bool open(const QByteArray &codec, QString *error)
    {
        if (codec.compare("H264", Qt::CaseInsensitive) != 0) {
            *error = QStringLiteral("unsupported codec %1").arg(QString::fromLatin1(codec));
            return false;
        }
        const AVCodec *c = avcodec_find_decoder(AV_CODEC_ID_H264);
        m_ctx = c ? avcodec_alloc_context3(c) : nullptr;
        m_pkt = av_packet_alloc();
        m_frame = av_frame_alloc();
        if (!m_ctx || !m_pkt || !m_frame) {
            *error = QStringLiteral("no H.264 decoder");
            return false;
        }
        m_ctx->flags |= AV_CODEC_FLAG_LOW_DELAY;
        m_ctx->err_recognition = AV_EF_EXPLODE | AV_EF_CRCCHECK | AV_EF_BITSTREAM;
        m_ctx->thread_count = 1;
        if (avcodec_open2(m_ctx, c, nullptr) < 0) {
            *error = QStringLiteral("cannot open the H.264 decoder");
            return false;
        }
        return true;
    }

    // The picture of one access unit; null with *error when it does not decode, null without an
    // error while the decoder still waits for its first key frame.
    YuvFramePtr decode(const QByteArray &unit, QString *error)
    {
        if (av_new_packet(m_pkt, unit.size()) < 0) {
            *error = QStringLiteral("out of memory");
            return nullptr;
        }
        memcpy(m_pkt->data, unit.constData(), size_t(unit.size()));
        const int sent = avcodec_send_packet(m_ctx, m_pkt);
        av_packet_unref(m_pkt);
        if (sent < 0) {
            *error = QStringLiteral("access unit does not decode");
            return nullptr;
        }
        const int got = avcodec_receive_frame(m_ctx, m_frame);
        if (got == AVERROR(EAGAIN))
            return nullptr;
        if (got < 0 || m_frame->decode_error_flags != 0 || (m_frame->flags & AV_FRAME_FLAG_CORRUPT)) {
            av_frame_unref(m_frame);
            *error = QStringLiteral("access unit does not decode");
            return nullptr;
        }
        YuvFramePtr out = packYuv(m_frame, &m_sws);
        av_frame_unref(m_frame);
        if (!out)
            *error = QStringLiteral("out of memory");
        return out;
    }

private:
    AVCodecContext *m_ctx = nullptr;
    AVPacket *m_pkt = nullptr;
    AVFrame *m_frame = nullptr;
    SwsContext *m_sws = nullptr;
};

// The stream on its thread: the socket, the answer's header, the part reader and the decoder.
// HTTP/1.1 is spoken here directly: one GET, an answer read to its end, no pooling, no
// redirects. That keeps the whole stream on this thread (an access manager would hand the socket
// to a thread of its own and copy every piece between the two) and lets the header be held to
// the same limits as the parts.
class NetworkStreamWorker : public QObject
{
    Q_OBJECT
public:
    NetworkStreamWorker(const NetworkStream::Request &request, QSharedPointer<QAtomicInt> waiting)
        : m_request(request), m_waiting(std::move(waiting))
    {
    }
    ~NetworkStreamWorker() override
    {
        m_done = true;
        if (m_socket) {
            m_socket->disconnect(this);
            m_socket->abort();
        }
    }

    // On the thread.
    void start();
    // The owner passed pictures on: go on where the stream stopped for them.
    void pump();

signals:
    void connected(const QMap<QByteArray, QByteArray> &facts);
    void frame(const NetworkStream::Frame &frame);
    void ended(bool authFailed, int stopCode, int stopDescription, const QString &why);

private:
    void sendRequest();
    // Reads the answer's header; true once it ended and the body may be read.
    bool readHeader();
    void onHeader();
    void onClosed();
    // One part: false when it ended the stream.
    bool handle(const MultipartReader::Part &part);
    void finish(bool authFailed, const QString &why, int stopCode = 0, int stopDescription = 0);

    NetworkStream::Request m_request;
    QSharedPointer<QAtomicInt> m_waiting;
    QTcpSocket *m_socket = nullptr;
    QTimer *m_silence = nullptr;
    HttpAnswerHeader m_header{kMaxLine, int(kMaxHeaderBytes)};
    std::unique_ptr<MultipartReader> m_reader;
    std::unique_ptr<AccessUnitDecoder> m_decoder;
    bool m_connected = false; // the header said 200 and a media stream
    bool m_closed = false;    // the peer closed; what the socket holds is still to be read
    bool m_done = false;
    QVariant m_metadata;      // the metadata for the next picture
    bool m_badMetadataTold = false;
};

void NetworkStreamWorker::start()
{
    const QUrl &url = m_request.url;
    const bool tls = url.scheme() == QLatin1String("https");
    if (tls) {
        auto *ssl = new QSslSocket(this);
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        // Media servers of this stand-in live on the loopback network, where no public authority
        // vouches for anyone: the certificates it was told to trust are the only ones that count
        // (and reading the system's whole list for every stream costs more than the stream's first
        // second of decoding).
        if (!m_request.trusted.isEmpty())
            conf.setCaCertificates(m_request.trusted);
        conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
        ssl->setSslConfiguration(conf);
        // Any certificate error ends the stream: none is ever ignored.
        connect(ssl, &QSslSocket::encrypted, this, &NetworkStreamWorker::sendRequest);
        m_socket = ssl;
    } else {
        m_socket = new QTcpSocket(this);
        connect(m_socket, &QTcpSocket::connected, this, &NetworkStreamWorker::sendRequest);
    }
    // Qt stops taking data from the network while its buffer is full: a stream whose owner is
    // behind holds the server back rather than growing.
    m_socket->setReadBufferSize(2 * kMaxPart);
    connect(m_socket, &QTcpSocket::readyRead, this, &NetworkStreamWorker::pump);
    connect(m_socket, &QTcpSocket::disconnected, this, &NetworkStreamWorker::onClosed);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::RemoteHostClosedError)
            return onClosed();
        // errorString() names the address and the TLS failure; it never holds the credentials.
        finish(false, m_socket->errorString());
    });
    m_silence = new QTimer(this);
    m_silence->setSingleShot(true);
    m_silence->setInterval(m_request.timeoutMs);
    connect(m_silence, &QTimer::timeout, this, [this] { finish(false, QStringLiteral("the server fell silent")); });
    m_silence->start();
    const quint16 port = quint16(url.port(tls ? 443 : 80));
    if (auto *ssl = qobject_cast<QSslSocket *>(m_socket))
        ssl->connectToHostEncrypted(url.host(), port);
    else
        m_socket->connectToHost(url.host(), port);
}

void NetworkStreamWorker::sendRequest()
{
    if (m_done)
        return;
    const QUrl &url = m_request.url;
    QByteArray request = "GET " + url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment) +
                         " HTTP/1.1\r\nHost: " + url.host().toUtf8() + ':' + QByteArray::number(url.port()) +
                         "\r\nAuthorization: Basic " +
                         (m_request.username + QLatin1Char(':') + m_request.password).toUtf8().toBase64() + "\r\n";
    if (m_request.directoryAccount)
        request += "X-Auth-Kind: ad\r\n";
    // The metadata parts are read (see the header), so the server may send them.
    request += "Accept: multipart/x-mixed-replace, application/vnd.onvif.metadata+xml\r\nConnection: close\r\n\r\n";
    m_socket->write(request);
    // The credentials are not needed beyond the request.
    request.fill('\0');
    m_request.password.fill(QChar(0));
    m_request.password.clear();
    m_silence->start();
}

bool NetworkStreamWorker::readHeader()
{
    while (!m_done && !m_header.complete()) {
        if (m_socket->bytesAvailable() == 0)
            return false;
        if (!m_header.feed(m_socket->read(qMin(qint64(kMaxLine), m_socket->bytesAvailable())))) {
            finish(false, m_header.error());
            return false;
        }
    }
    if (m_done)
        return false;
    onHeader();
    return !m_done;
}

void NetworkStreamWorker::onHeader()
{
    const int status = m_header.status();
    if (status == 401)
        return finish(true, QStringLiteral("the server refused the credentials"));
    if (status != 200)
        return finish(false, QStringLiteral("the server answered %1").arg(status));
    const QMap<QByteArray, QByteArray> &headers = m_header.headers();
    const QByteArray type = headers.value("content-type");
    const QByteArray boundary = MultipartReader::boundaryOf(type);
    if (!type.startsWith("multipart/x-mixed-replace") || boundary.isEmpty() || headers.contains("transfer-encoding") ||
        headers.contains("content-encoding"))
        return finish(false, QStringLiteral("not a media stream"));
    auto facts = MultipartReader::parameters(headers.value("x-stream"));
    if (headers.contains("x-camera"))
        facts.insert("camera", headers.value("x-camera"));
    m_decoder = std::make_unique<AccessUnitDecoder>();
    QString error;
    if (!m_decoder->open(facts.value("codec", "H264"), &error))
        return finish(false, error);
    m_reader = std::make_unique<MultipartReader>(boundary, kMaxPart, kMaxLine);
    // What came behind the header belongs to the body.
    if (!m_reader->feed(m_header.rest()))
        return finish(false, m_reader->error());
    m_connected = true;
    emit connected(facts);
}

void NetworkStreamWorker::pump()
{
    if (m_done || !m_socket)
        return;
    // Data came, or the owner took pictures: either way the stream is not silent.
    m_silence->start();
    if (!m_connected && !readHeader())
        return m_closed && !m_done ? finish(false, QStringLiteral("the server closed the connection")) : void();
    while (!m_done) {
        // The owner's thread is behind: wait for it (it calls pump again). Its delay is not the
        // server's silence.
        if (m_waiting->loadAcquire() >= NetworkStream::kMaxWaiting) {
            m_silence->stop();
            return;
        }
        if (m_reader->hasPart()) {
            MultipartReader::Part part;
            m_reader->takePart(&part);
            if (!handle(part))
                return;
            continue;
        }
        if (m_reader->ended())
            return finish(false, QStringLiteral("the server ended the stream"));
        if (m_socket->bytesAvailable() == 0)
            break;
        // Asked for what is there only: read(n) sets n bytes aside before it reads.
        if (!m_reader->feed(m_socket->read(qMin(kReadPiece, m_socket->bytesAvailable()))))
            return finish(false, m_reader->error());
    }
    if (!m_done && m_closed)
        finish(false, QStringLiteral("the server closed the stream"));
}

void NetworkStreamWorker::onClosed()
{
    if (m_done || m_closed)
        return;
    m_closed = true;
    // What the socket still holds is read first, as the owner takes the pictures.
    pump();
}

bool NetworkStreamWorker::handle(const MultipartReader::Part &part)
{
    const QByteArray stop = part.headers.value("x-stop");
    if (!stop.isEmpty()) {
        const QList<QByteArray> codes = stop.split(' ');
        finish(false, QStringLiteral("the server ended the recording"), codes.value(0).toInt(), codes.value(1).toInt());
        return false;
    }
    if (part.headers.value("content-type").startsWith("application/vnd.onvif.metadata")) {
        QString why;
        const QVariant tree = XmlTree::parse(part.body, &why);
        if (tree.isValid())
            m_metadata = tree;
        else if (!std::exchange(m_badMetadataTold, true))
            qWarning("analytics metadata of %s left out: %s", qPrintable(m_request.url.toString(QUrl::RemoveUserInfo)),
                     qPrintable(why));
        return true;
    }
    QString error;
    NetworkStream::Frame f;
    f.picture = m_decoder->decode(part.body, &error);
    if (!error.isEmpty()) {
        finish(false, error);
        return false;
    }
    if (!f.picture)
        return true;
    f.serverTime = part.headers.value("x-time").toLongLong();
    f.cameraTime = part.headers.value("x-camera-time", part.headers.value("x-time")).toLongLong();
    f.recordingTime = part.headers.value("x-recording-time").toLongLong();
    f.key = part.headers.value("x-key") == "1";
    f.metadata = std::exchange(m_metadata, QVariant());
    m_waiting->fetchAndAddOrdered(1);
    emit frame(f);
    return true;
}

void NetworkStreamWorker::finish(bool authFailed, const QString &why, int stopCode, int stopDescription)
{
    if (m_done)
        return;
    m_done = true;
    m_silence->stop();
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
    emit ended(authFailed, stopCode, stopDescription, why);
}

NetworkStream::NetworkStream(const Request &request, QObject *parent)
    : QObject(parent), m_url(request.url), m_waiting(QSharedPointer<QAtomicInt>::create(0))
{
    qRegisterMetaType<NetworkStream::Frame>();
    qRegisterMetaType<QMap<QByteArray, QByteArray>>("QMap<QByteArray,QByteArray>");
    m_worker = new NetworkStreamWorker(request, m_waiting);
    m_worker->moveToThread(&m_thread);
    // Queued: they come from the worker's thread, and this object drops what comes after its end.
    connect(m_worker, &NetworkStreamWorker::connected, this, [this](const QMap<QByteArray, QByteArray> &facts) {
        if (!m_done)
            emit connected(facts);
    });
    connect(m_worker, &NetworkStreamWorker::frame, this, [this](const NetworkStream::Frame &f) {
        // Passed on before the count drops, so the worker reads on only once the picture is out.
        if (!m_done)
            emit frame(f);
        if (m_waiting->fetchAndSubOrdered(1) == kMaxWaiting && !m_done)
            QMetaObject::invokeMethod(m_worker, &NetworkStreamWorker::pump, Qt::QueuedConnection);
    });
    connect(m_worker, &NetworkStreamWorker::ended, this,
            [this](bool authFailed, int stopCode, int stopDescription, const QString &why) {
                if (m_done)
                    return;
                m_done = true;
                emit ended(authFailed, stopCode, stopDescription, why);
            });
    m_thread.setObjectName(QStringLiteral("media network"));
    m_thread.start();
    QMetaObject::invokeMethod(m_worker, &NetworkStreamWorker::start, Qt::QueuedConnection);
}

NetworkStream::~NetworkStream()
{
    m_done = true;
    // The worker goes on its own thread (its reply and access manager belong there), then the
    // thread ends; nothing of it outlives this object.
    NetworkStreamWorker *worker = m_worker;
    m_worker = nullptr;
    QMetaObject::invokeMethod(worker, [worker] {
        delete worker;
        QThread::currentThread()->quit();
    }, Qt::QueuedConnection);
    m_thread.wait();
}

QString NetworkStream::where() const
{
    return m_url.toString(QUrl::RemoveUserInfo);
}

QVariantMap NetworkStream::lensFacts(const QMap<QByteArray, QByteArray> &facts)
{
    const QByteArray raw = QByteArray::fromBase64(facts.value("camera"), QByteArray::Base64UrlEncoding);
    const QJsonObject o = QJsonDocument::fromJson(raw).object();
    QVariantMap out;
    for (const char *key : {"fisheyeDewarp", "isStereoCamera", "isMultisensor"})
        if (o.value(QLatin1String(key)).isBool())
            out.insert(QLatin1String(key), o.value(QLatin1String(key)).toBool());
    for (const char *key : {"fisheyeInfo", "stereoCameraInfo", "multisensorInfo", "deviceAngleInfo"})
        if (o.value(QLatin1String(key)).isObject())
            out.insert(QLatin1String(key), o.value(QLatin1String(key)).toObject().toVariantMap());
    if (o.value(QLatin1String("fieldMode")).isDouble())
        out.insert(QStringLiteral("fieldMode"), o.value(QLatin1String("fieldMode")).toInt());
    return out;
}

#include "NetworkStream.moc"
