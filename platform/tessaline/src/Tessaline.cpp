#include "Tessaline.h"

#include "TessalineWire.h"

#include <QCryptographicHash>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QTimerEvent>
#include <QUrl>
#include <QWebSocket>

#include <algorithm>
#include <atomic>
#include <memory>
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
    if (m_ioThread) {
        // Once the thread has ended nothing posts to this object any more; what it posted before is
        // discarded with the object. The socket goes with its thread's context object.
        m_ioThread->quit();
        m_ioThread->wait();
        delete m_io;
        delete m_ioThread;
    }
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

    m_state = State::Opening;
    m_nextId = 0;
    const quint64 link = ++m_link;
    emit connecting();
    if (m_state != State::Opening || link != m_link)
        return true; // a receiver of connecting() ended the attempt already
    openOnIoThread(link, url);
    return true;
}

void Tessaline::openOnIoThread(quint64 link, const QUrl& url)
{
    if (!m_ioThread) {
        m_ioThread = new QThread;
        m_ioThread->setObjectName(QStringLiteral("Tessaline link"));
        m_io = new QObject;
        m_io->moveToThread(m_ioThread);
        m_ioThread->start();
    }
    const qint64 limit = g_testMaxIncomingBytes > 0 ? g_testMaxIncomingBytes.load() : DefaultMaxIncomingMessageBytes;
    const bool ignoreSslErrors = m_ignoreSslErrors;
    QObject* io = m_io;
    // The socket lives on the link's thread: it reads a large frame there (Qt's socket waits for the
    // rest of a frame where it reads it) and the frame is decoded and read there too. What this
    // object hears of it comes through its inbox (report), in the order it happened, tagged with
    // the link.
    // This object outlives the thread's work: its destructor waits for the thread to end.
    QMetaObject::invokeMethod(
        io,
        [this, io, link, url, limit, ignoreSslErrors] {
            delete io->findChild<QWebSocket*>(QString(), Qt::FindDirectChildrenOnly); // an earlier link's
            auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, io);
            socket->setMaxAllowedIncomingMessageSize(quint64(limit));
            socket->setMaxAllowedIncomingFrameSize(quint64(limit));
            connect(socket, &QWebSocket::connected, io, [this, link] {
                Report r;
                r.call = [this, link] { onSocketConnected(link); };
                report(std::move(r));
            });
            connect(socket, &QWebSocket::textMessageReceived, io, [this, link](const QString& frame) {
                Report r;
                r.link = link;
                r.ok = TessalineWire::ParseEnvelope(frame, r.envelope);
                report(std::move(r));
            });
            // Binary frames are not part of the protocol: ignored.
            connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), io,
                    [this, link](QAbstractSocket::SocketError e) {
                        Report r;
                        r.call = [this, link, e] {
                            if (link == m_link && m_state != State::Idle)
                                emit error(e);
                        };
                        report(std::move(r));
                    });
            auto reported = std::make_shared<bool>(false);
            auto gone = [this, io, socket, link, reported] {
                if (*reported)
                    return;
                *reported = true;
                // The socket may report its error right after this: the end goes out after it.
                QPointer<QWebSocket> s(socket);
                QMetaObject::invokeMethod(
                    io,
                    [this, s, link] {
                        const QString problem = s ? endReason(*s) : QString();
                        Report r;
                        r.call = [this, link, problem] { onSocketGone(link, problem); };
                        report(std::move(r));
                    },
                    Qt::QueuedConnection);
            };
            connect(socket, &QWebSocket::disconnected, io, gone);
            connect(socket, &QWebSocket::stateChanged, io, [gone](QAbstractSocket::SocketState state) {
                if (state == QAbstractSocket::UnconnectedState)
                    gone();
            });
#ifndef QT_NO_SSL
            if (ignoreSslErrors)
                connect(socket, &QWebSocket::sslErrors, io,
                        [socket](const QList<QSslError>&) { socket->ignoreSslErrors(); });
#endif
            socket->open(QNetworkRequest(url));
        },
        Qt::QueuedConnection);
}

void Tessaline::report(Report&& r)
{
    bool wake = false;
    {
        std::lock_guard<std::mutex> hold(m_inbox.lock);
        m_inbox.reports.push_back(std::move(r));
        wake = !m_inbox.woken;
        m_inbox.woken = true;
    }
    if (wake)
        QMetaObject::invokeMethod(this, [this] { takeReports(); }, Qt::QueuedConnection);
}

void Tessaline::takeReports()
{
    {
        std::lock_guard<std::mutex> hold(m_inbox.lock);
        m_inbox.woken = false; // this wake-up is being served
    }
    QPointer<Tessaline> self(this);
    for (int n = 0; n < InboxBatch; ++n) {
        Report r;
        bool wake = false;
        {
            std::lock_guard<std::mutex> hold(m_inbox.lock);
            if (m_inbox.reports.empty())
                return;
            r = std::move(m_inbox.reports.front());
            m_inbox.reports.pop_front();
            // While reports wait, a wake-up for them is always on its way: it serves them after this
            // batch, and also in an event loop that a receiver of this report may run (a wait for a
            // reply, a dialog); reports are taken one at a time, so the order holds either way.
            if (!m_inbox.reports.empty() && !m_inbox.woken) {
                m_inbox.woken = true;
                wake = true;
            }
        }
        if (wake)
            QMetaObject::invokeMethod(this, [this] { takeReports(); }, Qt::QueuedConnection);
        if (r.call)
            r.call();
        else
            onFrame(r.link, r.ok, r.envelope);
        if (!self)
            return; // a receiver destroyed this object
    }
}

QString Tessaline::endReason(const QWebSocket& socket)
{
    // Why the link ended, unless it was a normal close: the socket's own words.
    const QWebSocketProtocol::CloseCode code = socket.closeCode();
    const QAbstractSocket::SocketError socketError = socket.error();
    const bool normalClose = code == QWebSocketProtocol::CloseCodeNormal;
    const bool socketFine =
        socketError == QAbstractSocket::UnknownSocketError || socketError == QAbstractSocket::RemoteHostClosedError;
    if (normalClose && socketFine)
        return QString();
    QString text = QStringLiteral("link to %1 ended: close code %2")
                       .arg(socket.requestUrl().toString(QUrl::RemoveUserInfo), QString::number(int(code)));
    if (!socket.closeReason().isEmpty())
        text += QStringLiteral(" (%1)").arg(socket.closeReason());
    if (!socketFine)
        text += QStringLiteral(", socket error %1 (%2)").arg(int(socketError)).arg(socket.errorString());
    return text;
}

void Tessaline::sendOnIoThread(const QString& text)
{
    if (!m_io)
        return;
    bool wake = false;
    {
        QMutexLocker lock(&m_outboxMutex);
        wake = m_outbox.empty();
        m_outbox.push_back(text);
    }
    // The link's thread is woken once this thread is back in its event loop, so that the commands
    // sent meanwhile go out together. A flush already asked for takes this text too.
    if (wake)
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_io)
                    QMetaObject::invokeMethod(m_io, [this] { flushOutbox(); }, Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
}

void Tessaline::flushOutbox()
{
    std::vector<QString> texts;
    {
        QMutexLocker lock(&m_outboxMutex);
        texts.swap(m_outbox);
    }
    auto* socket = m_io->findChild<QWebSocket*>(QString(), Qt::FindDirectChildrenOnly);
    if (!socket)
        return;
    for (const QString& text : texts)
        socket->sendTextMessage(text);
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
    if (m_state != State::SignedIn || cmdName.isEmpty())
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
    sendOnIoThread(TessalineWire::ComposeCommand(id, cmdName, relayPath, timeoutMs, message));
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

void Tessaline::onSocketConnected(quint64 link)
{
    if (link != m_link || m_state != State::Opening)
        return;
    m_state = State::SigningIn;
    const int timeout = g_testSignInTimeoutMs > 0 ? g_testSignInTimeoutMs.load() : DefaultSignInTimeoutMs;
    m_signInTimerId = startTimer(timeout);
    sendOnIoThread(TessalineWire::ComposeLogin(
        m_loginInfo.value(QStringLiteral("user")).toString(), m_loginInfo.value(QStringLiteral("password")).toString(),
        m_loginInfo.value(QStringLiteral("authType")).toString(),
        m_loginInfo.value(QStringLiteral("passwordHashed")).toBool()));
}

void Tessaline::onSocketGone(quint64 link, const QString& problem)
{
    if (link != m_link || m_state == State::Idle)
        return;
    if (!problem.isEmpty()) {
        QPointer<Tessaline> self(this);
        emit linkProblem(problem);
        if (!self || link != m_link || m_state == State::Idle)
            return;
    }
    endLink();
}

void Tessaline::onFrame(quint64 link, bool ok, const TessalineWire::Envelope& envelope)
{
    if (link != m_link || m_state == State::Idle)
        return; // a frame of a link that has ended
    dispatch(ok, envelope);
}

void Tessaline::dispatch(bool ok, const TessalineWire::Envelope& envelope)
{
    if (!ok) {
        emit frameProblem(QStringLiteral("frame dropped: not a JSON object with a text member \"t\""));
        return; // not ours: ignored, the link stays
    }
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
    } else {
        emit frameProblem(QStringLiteral("frame dropped: unknown kind \"%1\"").arg(kind.left(40)));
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
    // Whatever the link's thread still reports of this link is dropped from now on.
    ++m_link;
    if (!m_io)
        return;
    QObject* io = m_io;
    QMetaObject::invokeMethod(
        io,
        [this, io] {
            flushOutbox(); // what was sent on this link goes to its socket, ahead of its end
            if (auto* socket = io->findChild<QWebSocket*>(QString(), Qt::FindDirectChildrenOnly)) {
                socket->disconnect(io);
                socket->abort();
                delete socket;
            }
        },
        Qt::QueuedConnection);
}
