#pragma once
// Orvella: the HTTP client over QNetworkAccessManager.
//
//   Orvella http(0);
//   http.Get("10.0.0.7", "/cgi-bin/viewer/video.jpg", 80, IOrvella::Http, user, password,
//            [](int error, const QByteArray& chunk, bool last) { ... }, 10000);
//
// Threading mode 0, the only one this client has: requests are made and delivered on the event loop
// of the thread that created the object. Credentials answer a Basic or Digest challenge once per
// request; they are never put into a URL, never cached between requests and never logged. A refused
// login ends the request with AuthenticationRequiredError, the time-out with TimeoutError, a body over
// the cap with UnknownContentError, a status outside 2xx with Qt's code for it (UnknownServerError
// for statuses Qt accepts, such as redirects, which are not followed). Destroying the client ends every
// request in flight with OperationCanceledError; Get refuses new requests from then on.

#include "IOrvella.h"

#include <QObject>

#include <map>
#include <memory>

class QAuthenticator;
class QNetworkAccessManager;
class QNetworkReply;

class Orvella : public QObject, public IOrvella {
    Q_OBJECT
public:
    static constexpr qint64 DefaultMaxBodyBytes = 128LL * 1024 * 1024;

    explicit Orvella(int threadingMode, QObject* parent = nullptr);
    ~Orvella() override;

    bool Get(const QString& host, const QString& pathAndQuery, quint16 port, int scheme, const QString& user,
             const QString& password, Sink sink, int timeoutMs) override;

    void setMaxBodyBytes(qint64 bytes) { m_maxBodyBytes = bytes; }
    int pendingCount() const { return int(m_requests.size()); }

    // Test hook, process-wide: every request's time-out is cut to at most `ms`; 0 restores them.
    static void setTestTimeoutCap(int ms);

private:
    struct Request;

    void onReadyRead(QNetworkReply* reply);
    void onMetaData(QNetworkReply* reply);
    void onFinished(QNetworkReply* reply);
    void onAuthentication(QNetworkReply* reply, QAuthenticator* authenticator);
    void fail(QNetworkReply* reply, int error);

    std::map<QNetworkReply*, std::shared_ptr<Request>> m_requests;
    qint64 m_maxBodyBytes = DefaultMaxBodyBytes;
    bool m_shuttingDown = false;
};
