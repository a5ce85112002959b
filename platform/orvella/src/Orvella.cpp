#include "Orvella.h"

#include <QAuthenticator>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <atomic>

namespace {
std::atomic<int> g_testTimeoutCap{0};
}

struct Orvella::Request {
    // Each request has a manager of its own, so that no connection or credential cache carries one
    // camera login over to another request.
    QNetworkAccessManager* nam = nullptr;
    Sink sink;
    QString user;
    QString password;
    qint64 received = 0;
    int challenges = 0;
    int failure = 0; // set when the client itself ended the request (time-out, cap)
};

Orvella::Orvella(int, QObject* parent) : QObject(parent) {}

Orvella::~Orvella()
{
    m_shuttingDown = true;
    auto requests = std::move(m_requests);
    m_requests.clear();
    for (auto& [reply, request] : requests) {
        request->nam->disconnect(this);
        reply->disconnect(this);
        reply->abort();
        // A sink may drop this client from inside a reply's own signal: the reply and its manager
        // must outlive that signal, so they go through the event loop.
        request->nam->deleteLater();
    }
    for (auto& entry : requests) {
        Sink sink = std::move(entry.second->sink);
        sink(QNetworkReply::OperationCanceledError, QByteArray(), true);
    }
}

void Orvella::setTestTimeoutCap(int ms)
{
    g_testTimeoutCap = ms > 0 ? ms : 0;
}

bool Orvella::Get(const QString& host, const QString& pathAndQuery, quint16 port, int scheme, const QString& user,
                  const QString& password, Sink sink, int timeoutMs)
{
    if (m_shuttingDown || host.isEmpty() || port == 0 || !sink)
        return false;
    if (scheme != Http && scheme != Https)
        return false;
    if (!pathAndQuery.startsWith(QLatin1Char('/')) || pathAndQuery.startsWith(QLatin1String("//")) ||
        pathAndQuery.contains(QLatin1Char('#')))
        return false;

    // Host and path are checked part by part, so that neither can carry another part of the URL
    // (a user, a port, a second host).
    QUrl url;
    url.setScheme(scheme == Https ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(host, QUrl::StrictMode);
    if (url.host().isEmpty())
        return false;
    url.setPort(port);
    const int q = pathAndQuery.indexOf(QLatin1Char('?'));
    url.setPath(q < 0 ? pathAndQuery : pathAndQuery.left(q), QUrl::StrictMode);
    if (q >= 0)
        url.setQuery(pathAndQuery.mid(q + 1), QUrl::StrictMode);
    if (!url.isValid())
        return false;

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    auto state = std::make_shared<Request>();
    state->sink = std::move(sink);
    state->user = user;
    state->password = password;

    state->nam = new QNetworkAccessManager();
    connect(state->nam, &QNetworkAccessManager::authenticationRequired, this, &Orvella::onAuthentication);
    QNetworkReply* reply = state->nam->get(request);
    m_requests.emplace(reply, state);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] { onMetaData(reply); });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { onReadyRead(reply); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onFinished(reply); });

    const int cap = g_testTimeoutCap;
    const int timeout = cap > 0 && (timeoutMs <= 0 || timeoutMs > cap) ? cap : timeoutMs;
    if (timeout > 0) {
        auto* timer = new QTimer(reply);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, reply] { fail(reply, QNetworkReply::TimeoutError); });
        timer->start(timeout);
    }
    return true;
}

void Orvella::fail(QNetworkReply* reply, int error)
{
    auto it = m_requests.find(reply);
    if (it == m_requests.end() || it->second->failure)
        return;
    it->second->failure = error;
    reply->abort(); // finishes the request through onFinished
}

void Orvella::onMetaData(QNetworkReply* reply)
{
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > m_maxBodyBytes)
        fail(reply, QNetworkReply::UnknownContentError);
}

void Orvella::onReadyRead(QNetworkReply* reply)
{
    auto it = m_requests.find(reply);
    if (it == m_requests.end())
        return;
    std::shared_ptr<Request> request = it->second; // the sink may end this client
    const QByteArray chunk = reply->readAll();
    if (chunk.isEmpty())
        return;
    request->received += chunk.size();
    if (request->received > m_maxBodyBytes) {
        fail(reply, QNetworkReply::UnknownContentError);
        return;
    }
    request->sink(0, chunk, false);
}

void Orvella::onFinished(QNetworkReply* reply)
{
    if (!m_requests.count(reply))
        return;
    if (reply->bytesAvailable() > 0) {
        // Whatever arrived with the end of the reply is still a chunk of it.
        QPointer<Orvella> self(this);
        onReadyRead(reply);
        if (!self)
            return;
    }
    auto it = m_requests.find(reply);
    if (it == m_requests.end())
        return;
    std::shared_ptr<Request> request = std::move(it->second);
    m_requests.erase(it);
    request->nam->deleteLater(); // and the reply with it

    int error = request->failure ? request->failure : int(reply->error());
    if (!error) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status < 200 || status > 299)
            error = QNetworkReply::UnknownServerError;
    }
    Sink sink = std::move(request->sink);
    request.reset();
    sink(error, QByteArray(), true);
}

void Orvella::onAuthentication(QNetworkReply* reply, QAuthenticator* authenticator)
{
    auto it = m_requests.find(reply);
    if (it == m_requests.end())
        return;
    Request& request = *it->second;
    // One answer per request: a second challenge means the server refused these credentials, and
    // leaving the authenticator empty ends the request with AuthenticationRequiredError.
    if (request.challenges++ > 0 || request.user.isEmpty())
        return;
    authenticator->setUser(request.user);
    authenticator->setPassword(request.password);
}
