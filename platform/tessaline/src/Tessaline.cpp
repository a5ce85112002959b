#include "Tessaline.h"

#include "TessalineWire.h"

#include <QCryptographicHash>
#include <QNetworkRequest>
#include <QTimerEvent>
#include <QUrl>
#include <QWebSocket>

#include <algorithm>
#include <atomic>
#include <utility>

namespace {
std::atomic<int> g_testSignInTimeoutMs{0};
std::atomic<int> g_testCommandTimeoutCapMs{0};
std::atomic<qint64> g_testMaxIncomingBytes{0};

constexpr int kDefaultCommandTimeoutMs = 60000;
} // namespace

Tessaline::Tessaline(bool /*reserved*/, bool ignoreSslErrors, QObject* parent)
    : QObject(parent), m_ignoreSslErrors(ignoreSslErrors)
{
    qRegisterMetaType<QAbstractSocket::SocketError>("QAbstractSocket::SocketError");
}

Tessaline::~Tessaline()
{
    // Nothing is reported from here: the receivers may be going away with us. Contexts still
    // pending are the caller's to account for.
    dropSocket();
}

void Tessaline::setTestTimeouts(int signInTimeoutMs, int commandTimeoutCapMs)
{
    g_testSignInTimeoutMs = signInTimeoutMs;
    g_testCommandTimeoutCapMs = commandTimeoutCapMs;
}

void Tessaline::setTestMaxIncomingMessageBytes(qint64 bytes)
{
    g_testMaxIncomingBytes = bytes;
}

void Tessaline::setLoginInfo(const QVariantMap& loginInfo)
{
    m_loginInfo = loginInfo;
}

bool Tessaline::connectToServer(const QString& host, const QString& path, quint16 port, bool secure,
                                const QString& /*extra*/)
{
    if (m_state != State::Idle || host.isEmpty() || port == 0)
        return false;
    // Built part by part, strictly: a host text cannot bring a path, a port or user-info with it.
    QUrl url;
    url.setScheme(secure ? QStringLiteral("wss") : QStringLiteral("ws"));
    url.setHost(host, QUrl::StrictMode);
    url.setPort(port);
    url.setPath(path.isEmpty() ? QStringLiteral("/") : path, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() ||
        url.hasFragment() || !url.path().startsWith(QLatin1Char('/')))
        return false;

    m_socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    const qint64 limit = g_testMaxIncomingBytes > 0 ? g_testMaxIncomingBytes.load() : DefaultMaxIncomingMessageBytes;
    m_socket->setMaxAllowedIncomingMessageSize(quint64(limit));
    m_socket->setMaxAllowedIncomingFrameSize(quint64(limit));
    connect(m_socket, &QWebSocket::connected, this, &Tessaline::onSocketConnected);
    connect(m_socket, &QWebSocket::disconnected, this, &Tessaline::onSocketGone);
    connect(m_socket, &QWebSocket::stateChanged, this, [this](QAbstractSocket::SocketState s) {
        if (s == QAbstractSocket::UnconnectedState)
            onSocketGone();
    });
    connect(m_socket, &QWebSocket::textMessageReceived, this, &Tessaline::onTextFrame);
    // Binary frames are not part of the protocol: ignored.
    connect(m_socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            [this](QAbstractSocket::SocketError e) { emit error(e); });
#ifndef QT_NO_SSL
    if (m_ignoreSslErrors) {
        QWebSocket* socket = m_socket;
        connect(m_socket, &QWebSocket::sslErrors, this, [socket](const QList<QSslError>&) {
            socket->ignoreSslErrors();
        });
    }
#endif
    m_state = State::Opening;
    m_nextId = 0;
    emit connecting();
    if (m_socket) // a receiver of connecting() may have ended the attempt already
        m_socket->open(QNetworkRequest(url));
    return true;
}

void Tessaline::disconnectFromServer()
{
    if (m_state == State::Idle)
        return;
    endLink();
}

bool Tessaline::sendCommand(const QString& cmdName, const QString& message, void* context, const QString& relayPath,
                            int timeoutMs)
{
    if (m_state != State::SignedIn || !m_socket || cmdName.isEmpty())
        return false;
    const qint64 id = ++m_nextId;
    int effective = timeoutMs > 0 ? timeoutMs : kDefaultCommandTimeoutMs;
    if (g_testCommandTimeoutCapMs > 0)
        effective = qMin(effective, g_testCommandTimeoutCapMs.load());
    Pending pending;
    pending.name = cmdName;
    pending.context = context;
    pending.timerId = startTimer(effective);
    if (pending.timerId == 0)
        return false;
    m_timerToId.insert(pending.timerId, id);
    m_pending.insert(id, pending);
    m_socket->sendTextMessage(TessalineWire::ComposeCommand(id, cmdName, relayPath, timeoutMs, message));
    return true;
}

void Tessaline::registerEvent(const QString& eventName)
{
    m_events.insert(eventName);
}

void Tessaline::unregisterEvent(const QString& eventName)
{
    m_events.remove(eventName);
}

QString Tessaline::hashedPassword() const
{
    const QString password = m_loginInfo.value(QStringLiteral("password")).toString();
    if (m_loginInfo.value(QStringLiteral("passwordHashed")).toBool())
        return password;
    return QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256).toHex());
}

void Tessaline::onSocketConnected()
{
    if (m_state != State::Opening || !m_socket)
        return;
    m_state = State::SigningIn;
    const int timeout = g_testSignInTimeoutMs > 0 ? g_testSignInTimeoutMs.load() : DefaultSignInTimeoutMs;
    m_signInTimerId = startTimer(timeout);
    m_socket->sendTextMessage(TessalineWire::ComposeLogin(
        m_loginInfo.value(QStringLiteral("user")).toString(), m_loginInfo.value(QStringLiteral("password")).toString(),
        m_loginInfo.value(QStringLiteral("authType")).toString(),
        m_loginInfo.value(QStringLiteral("passwordHashed")).toBool()));
}

void Tessaline::onSocketGone()
{
    QWebSocket* socket = qobject_cast<QWebSocket*>(sender());
    if (!socket || socket != m_socket || m_state == State::Idle)
        return;
    // The socket may report its error right after this; end the link once that is out, so the
    // error comes before disconnected.
    QPointer<QWebSocket> gone(socket);
    QMetaObject::invokeMethod(
        this,
        [this, gone] {
            if (gone && gone == m_socket && m_state != State::Idle)
                endLink();
        },
        Qt::QueuedConnection);
}

void Tessaline::onTextFrame(const QString& frame)
{
    if (sender() != m_socket)
        return;
    TessalineWire::Envelope envelope;
    if (!TessalineWire::ParseEnvelope(frame, envelope))
        return; // not ours: ignored, the link stays
    const QString& kind = envelope.kind;
    if (kind == TessalineWire::Login) {
        if (m_state == State::SigningIn)
            onLoginAnswer(envelope);
    } else if (kind == TessalineWire::Reply) {
        if (m_state == State::SignedIn)
            onReply(envelope);
    } else if (kind == TessalineWire::Event) {
        if (m_state != State::SignedIn)
            return;
        const QString name = envelope.name.toString();
        if (m_events.contains(name))
            emit eventComming(name, envelope.body.toString());
    }
}

void Tessaline::onLoginAnswer(const TessalineWire::Envelope& envelope)
{
    if (m_signInTimerId) {
        killTimer(m_signInTimerId);
        m_signInTimerId = 0;
    }
    if (envelope.ok.toBool()) {
        m_state = State::SignedIn;
        emit connected(QVariant(envelope.status.toInt()));
        return;
    }
    const int reason = envelope.reason.toInt();
    // The refusal first, then the link goes down.
    QPointer<Tessaline> self(this);
    emit authenticationFail(QVariant(reason));
    if (self && m_state == State::SigningIn)
        endLink();
}

void Tessaline::onReply(const TessalineWire::Envelope& envelope)
{
    qint64 id = 0;
    if (!TessalineWire::ReadIdValue(envelope.id, id))
        return;
    auto it = m_pending.find(id);
    if (it == m_pending.end())
        return; // unknown, finished or timed out: dropped
    const bool ok = envelope.ok.toBool();
    // Only a request may be answered in parts; anything else ends with its first reply.
    bool finish = envelope.finish.toBool();
    const QString name = it->name;
    void* context = it->context;
    if (name != QLatin1String("PluginRequest"))
        finish = true;
    if (finish) {
        killTimer(it->timerId);
        m_timerToId.remove(it->timerId);
        m_pending.erase(it); // before reporting: the receiver may free the context
    }
    emit sendCommandResponsed(ok, finish, name, envelope.body.toString(), context);
}

void Tessaline::timerEvent(QTimerEvent* event)
{
    const int timerId = event->timerId();
    if (timerId == m_signInTimerId) {
        killTimer(m_signInTimerId);
        m_signInTimerId = 0;
        if (m_state != State::SigningIn)
            return;
        QPointer<Tessaline> self(this);
        emit authenticationTimeout();
        if (self && m_state == State::SigningIn)
            endLink();
        return;
    }
    const auto t = m_timerToId.find(timerId);
    killTimer(timerId);
    if (t == m_timerToId.end())
        return;
    const qint64 id = t.value();
    m_timerToId.erase(t);
    const auto it = m_pending.find(id);
    if (it == m_pending.end())
        return;
    const Pending pending = it.value();
    m_pending.erase(it);
    emit sendCommandResponsed(false, true, pending.name, QString(), pending.context);
}

void Tessaline::endLink()
{
    // Settle everything first, then report: receivers may call back into this object.
    m_state = State::Idle;
    if (m_signInTimerId) {
        killTimer(m_signInTimerId);
        m_signInTimerId = 0;
    }
    dropSocket();
    const QHash<qint64, Pending> pending = std::exchange(m_pending, {});
    for (auto it = m_timerToId.cbegin(); it != m_timerToId.cend(); ++it)
        killTimer(it.key());
    m_timerToId.clear();
    // In id order, the order the commands were sent.
    QList<qint64> ids = pending.keys();
    std::sort(ids.begin(), ids.end());
    QPointer<Tessaline> self(this);
    for (qint64 id : ids) {
        const Pending& p = pending[id];
        emit sendCommandResponsed(false, true, p.name, QString(), p.context);
        if (!self)
            return;
    }
    emit disconnected();
}

void Tessaline::dropSocket()
{
    if (!m_socket)
        return;
    QWebSocket* socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}
