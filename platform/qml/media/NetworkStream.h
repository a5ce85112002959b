#pragma once
// One media request of a video item to a media server over HTTP or HTTPS: the answer's parts
// (see MultipartReader) are Annex B access units, decoded here with libavcodec into YUV 4:2:0.
// A part of type application/vnd.onvif.metadata+xml (asked for in the request's Accept; a server
// sends it to no reader that did not ask) is the camera's analytics metadata of the picture that
// follows it: read into an object tree here and handed on with that picture. Metadata
// that does not read is left out with a warning (the pictures go on).
//
// It reports connected() once the server answered 200 (with the stream's facts from X-Stream),
// frame() per decoded part, and ended() exactly once: a refused login (401), any other answer,
// a closed or failed connection, a TLS peer that is not trusted, silence longer than the
// timeout, a part over 8 MiB, a header line over 8 KiB, a malformed part, an access unit that
// does not decode, or the server's own end of a recording (an empty part with X-Stop).
//
// Credentials go in the Authorization header only; neither they nor the header reach a log.
//
// The reading, the part splitting and the decoding run on a thread of the stream's own, so a
// tile's network and decoder never hold up the thread that paints (and sixteen tiles decode side
// by side). The signals reach the object's own thread; none comes after ended() or after the
// object is gone. At most a few decoded pictures wait for that thread: beyond them the stream
// stops reading, and TCP holds the server back.
#include <QAtomicInt>
#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QSslCertificate>
#include <QThread>
#include <QUrl>
#include <QVariant>

#include <memory>

#include "ClipDecoder.h"

class NetworkStreamWorker;

class NetworkStream : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QUrl url;
        QString username;
        QString password;
        bool directoryAccount = false;
        int timeoutMs = 10000;
        QList<QSslCertificate> trusted; // when set, the only authorities
    };
    struct Frame
    {
        YuvFramePtr picture;
        qint64 serverTime = 0;
        qint64 cameraTime = 0;
        qint64 recordingTime = 0;
        bool key = false; // the first picture of a group of pictures
        // The analytics metadata the stream sent for this picture (the object tree of its XML, see
        // XmlTree); invalid when none came since the last picture.
        QVariant metadata;
    };

    // Each stream has its own connection: a live stream holds it for as long as it plays, so a
    // shared pool (six per host) would leave tiles waiting. Nothing is pooled, so a change of
    // trust applies to the next stream.
    NetworkStream(const Request &request, QObject *parent = nullptr);
    ~NetworkStream() override;

    // The camera's lens and sensor facts the answer carried (X-Camera: base64 of a JSON object,
    // "camera" in the connected facts); only the known keys, each of the expected kind. An
    // unreadable header gives none.
    static QVariantMap lensFacts(const QMap<QByteArray, QByteArray> &facts);

    // The address without credentials, for log lines.
    QString where() const;

    // Decoded pictures that may wait for this object's thread before the stream stops reading.
    static constexpr int kMaxWaiting = 6;

signals:
    void connected(const QMap<QByteArray, QByteArray> &facts);
    void frame(const NetworkStream::Frame &frame);
    // stopCode/stopDescription are the server's X-Stop values, 0 when it did not send one.
    void ended(bool authFailed, int stopCode, int stopDescription, const QString &why);

private:
    QUrl m_url;
    QThread m_thread;
    NetworkStreamWorker *m_worker = nullptr; // lives on m_thread
    // Pictures sent and not yet passed on. A Qt shared pointer: its count block has no virtual
    // table, which two modules of one process that both carry this class would each bring.
    QSharedPointer<QAtomicInt> m_waiting;
    bool m_done = false;
};

Q_DECLARE_METATYPE(NetworkStream::Frame)
