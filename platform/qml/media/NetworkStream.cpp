#include "NetworkStream.h"

#include <QNetworkAccessManager>
#include <QSslConfiguration>
#include <QSslSocket>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

namespace {
constexpr qint64 kMaxPart = 8 * 1024 * 1024;
constexpr int kMaxLine = 8 * 1024;
// What a reply may hold before its header ends: the longest line we accept, a few times over.
constexpr qint64 kMaxHeaderBytes = 8 * kMaxLine;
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

NetworkStream::NetworkStream(const Request &request, QObject *parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this)), m_url(request.url)
{
    qRegisterMetaType<NetworkStream::Frame>();
    QNetworkRequest r(request.url);
    r.setRawHeader("Authorization",
                   "Basic " + (request.username + QLatin1Char(':') + request.password).toUtf8().toBase64());
    if (request.directoryAccount)
        r.setRawHeader("X-Auth-Kind", "ad");
    if (request.url.scheme() == QLatin1String("https")) {
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setCaCertificates(conf.caCertificates() + request.trusted);
        conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
        r.setSslConfiguration(conf);
    }
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    r.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    m_reply = m_network->get(r);
    // A whole answer is never buffered: at most a few parts wait for us.
    m_reply->setReadBufferSize(2 * kMaxPart);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &NetworkStream::onHeaders);
    connect(m_reply, &QNetworkReply::readyRead, this, &NetworkStream::onData);
    connect(m_reply, &QNetworkReply::finished, this, &NetworkStream::onFinished);
    m_silence.setSingleShot(true);
    m_silence.setInterval(request.timeoutMs);
    connect(&m_silence, &QTimer::timeout, this, [this] { finish(false, QStringLiteral("the server fell silent")); });
    m_silence.start();
}

NetworkStream::~NetworkStream()
{
    m_done = true;
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

QString NetworkStream::where() const
{
    return m_url.toString(QUrl::RemoveUserInfo);
}

void NetworkStream::onHeaders()
{
    if (m_done || m_connected || !m_reply)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0)
        return; // not an answer yet
    if (status == 401)
        return finish(true, QStringLiteral("the server refused the credentials"));
    if (status != 200)
        return finish(false, QStringLiteral("the server answered %1").arg(status));
    const QByteArray type = m_reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    const QByteArray boundary = MultipartReader::boundaryOf(type);
    if (!type.startsWith("multipart/x-mixed-replace") || boundary.isEmpty())
        return finish(false, QStringLiteral("not a media stream"));
    const auto facts = MultipartReader::parameters(m_reply->rawHeader("X-Stream"));
    m_decoder = std::make_unique<AccessUnitDecoder>();
    QString error;
    if (!m_decoder->open(facts.value("codec", "H264"), &error))
        return finish(false, error);
    m_reader = std::make_unique<MultipartReader>(boundary, kMaxPart, kMaxLine);
    m_connected = true;
    m_silence.start();
    emit connected(facts);
}

void NetworkStream::onData()
{
    if (m_done || !m_reply)
        return;
    if (!m_connected) {
        onHeaders();
        if (m_done)
            return;
        if (!m_connected) {
            // Qt keeps reading the header until it ends; an endless one is cut here.
            if (m_reply->bytesAvailable() > kMaxHeaderBytes)
                finish(false, QStringLiteral("the answer's header does not end"));
            return;
        }
    }
    m_silence.start();
    if (!m_reader->feed(m_reply->readAll()))
        return finish(false, m_reader->error());
    MultipartReader::Part part;
    while (!m_done && m_reader->takePart(&part)) {
        const QByteArray stop = part.headers.value("x-stop");
        if (!stop.isEmpty()) {
            const QList<QByteArray> codes = stop.split(' ');
            return finish(false, QStringLiteral("the server ended the recording"), codes.value(0).toInt(),
                          codes.value(1).toInt());
        }
        QString error;
        Frame f;
        f.picture = m_decoder->decode(part.body, &error);
        if (!error.isEmpty())
            return finish(false, error);
        if (!f.picture)
            continue;
        f.serverTime = part.headers.value("x-time").toLongLong();
        f.cameraTime = part.headers.value("x-camera-time", part.headers.value("x-time")).toLongLong();
        f.recordingTime = part.headers.value("x-recording-time").toLongLong();
        f.key = part.headers.value("x-key") == "1";
        emit frame(f);
    }
    if (!m_done && m_reader->ended())
        finish(false, QStringLiteral("the server ended the stream"));
}

void NetworkStream::onFinished()
{
    if (m_done || !m_reply)
        return;
    if (!m_connected)
        onHeaders();
    if (!m_done && m_connected && m_reply->bytesAvailable() > 0)
        onData();
    if (m_done)
        return;
    // errorString() may quote the address; it never holds the credentials, which travel in a header.
    finish(false, m_reply->error() == QNetworkReply::NoError ? QStringLiteral("the server closed the stream")
                                                              : m_reply->errorString());
}

void NetworkStream::finish(bool authFailed, const QString &why, int stopCode, int stopDescription)
{
    if (m_done)
        return;
    m_done = true;
    m_silence.stop();
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
    emit ended(authFailed, stopCode, stopDescription, why);
}
