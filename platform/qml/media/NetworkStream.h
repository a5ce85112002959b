#pragma once
// One media request of a video item to a media server over HTTP or HTTPS: the answer's parts
// (see MultipartReader) are Annex B access units, decoded here with libavcodec into YUV 4:2:0.
//
// It reports connected() once the server answered 200 (with the stream's facts from X-Stream),
// frame() per decoded part, and ended() exactly once: a refused login (401), any other answer,
// a closed or failed connection, a TLS peer that is not trusted, silence longer than the
// timeout, a part over 8 MiB, a header line over 8 KiB, a malformed part, an access unit that
// does not decode, or the server's own end of a recording (an empty part with X-Stop).
//
// Credentials go in the Authorization header only; neither they nor the header reach a log.
#include <QByteArray>
#include <QMap>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QTimer>
#include <QUrl>

#include <memory>

#include "ClipDecoder.h"
#include "MultipartReader.h"

class QNetworkAccessManager;
class AccessUnitDecoder;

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
        QList<QSslCertificate> trusted; // beside the system's authorities
    };
    struct Frame
    {
        YuvFramePtr picture;
        qint64 serverTime = 0;
        qint64 cameraTime = 0;
        qint64 recordingTime = 0;
        bool key = false; // the first picture of a group of pictures
    };

    // Each stream has its own access manager: a shared one opens at most six connections to a
    // host, and a live stream holds its connection for as long as it plays. Nothing is pooled, so
    // a change of trust applies to the next stream.
    NetworkStream(const Request &request, QObject *parent = nullptr);
    ~NetworkStream() override;

    // The address without credentials, for log lines.
    QString where() const;

signals:
    void connected(const QMap<QByteArray, QByteArray> &facts);
    void frame(const NetworkStream::Frame &frame);
    // stopCode/stopDescription are the server's X-Stop values, 0 when it did not send one.
    void ended(bool authFailed, int stopCode, int stopDescription, const QString &why);

private:
    void onHeaders();
    void onData();
    void onFinished();
    void finish(bool authFailed, const QString &why, int stopCode = 0, int stopDescription = 0);

    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QUrl m_url;
    QTimer m_silence;
    std::unique_ptr<MultipartReader> m_reader;
    std::unique_ptr<AccessUnitDecoder> m_decoder;
    bool m_connected = false;
    bool m_done = false;
};

Q_DECLARE_METATYPE(NetworkStream::Frame)
