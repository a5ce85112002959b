#pragma once
// How the video items reach the media servers (QML: the MediaBackend singleton of
// KExtension.ViewCell): the certificates a TLS peer may present besides the system's
// authorities, how long a silent stream is waited for, and what the cameras offer.
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QStringList>

class MediaBackend : public QObject
{
    Q_OBJECT

public:
    static MediaBackend *instance();

    // TLS peers are checked against the system's authorities and the certificates given here
    // (PEM text; false when it holds none). Certificate errors are never ignored.
    Q_INVOKABLE bool trustCertificate(const QString &pem);
    // How long a network stream may stay silent (no answer, no part) before it ends.
    Q_INVOKABLE void networkTimeout(int ms) { m_networkTimeout = qMax(1, ms); }
    // The frame sizes a camera's streams offer, "<width>x<height>", smallest first; [] when no
    // source tells. nodeId: the topology node id ("C_1", "S_2/C_7").
    Q_INVOKABLE QStringList frameSizes(const QString &nodeId) const;
    // The defaults: the system's authorities alone, 10 s.
    Q_INVOKABLE void resetNetwork();

    QList<QSslCertificate> trusted() const { return m_trusted; }
    int networkTimeoutMs() const { return m_networkTimeout; }

private:
    MediaBackend() = default;
    QList<QSslCertificate> m_trusted;
    int m_networkTimeout = 10000;
};
