#include "MediaBackend.h"

#include "MediaSource.h"

MediaBackend *MediaBackend::instance()
{
    static MediaBackend *self = new MediaBackend; // lives as long as the program: items outlive engines
    return self;
}

bool MediaBackend::trustCertificate(const QString &pem)
{
    const QList<QSslCertificate> certs = QSslCertificate::fromData(pem.toLatin1(), QSsl::Pem);
    if (certs.isEmpty())
        return false;
    m_trusted += certs;
    return true;
}

QStringList MediaBackend::frameSizes(const QString &nodeId) const
{
    const MediaSource *source = MediaSource::current();
    return source ? source->frameSizes(nodeId) : QStringList();
}

void MediaBackend::resetNetwork()
{
    m_trusted.clear();
    m_networkTimeout = 10000;
}
