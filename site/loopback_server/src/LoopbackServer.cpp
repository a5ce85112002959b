#include "LoopbackServer.h"

#include "FrameworkMessageParser.h"
#include "TessalineWire.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QWebSocket>
#include <QWebSocketServer>

using namespace FrameworkMessageParserCommon;

const QString LoopbackServer::Path = QStringLiteral("/plgserver.cgi");

LoopbackServer::LoopbackServer(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<LoopbackServer::Command>("LoopbackServer::Command");
}

LoopbackServer::~LoopbackServer()
{
    for (QWebSocket* socket : m_clients.keys()) {
        socket->disconnect(this);
        socket->abort();
        delete socket;
    }
    m_clients.clear();
}

bool LoopbackServer::MakeCertificate(const QString& dir, QSslCertificate& cert, QSslKey& key, QString* error,
                                     const QStringList& addresses)
{
    if (addresses.isEmpty()) {
        if (error)
            *error = QStringLiteral("a certificate needs at least one address");
        return false;
    }
    QStringList names;
    for (const QString& a : addresses)
        names << QStringLiteral("IP:") + a;
    const QString certPath = dir + QStringLiteral("/cert.pem");
    const QString keyPath = dir + QStringLiteral("/key.pem");
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                   keyPath, "-out", certPath, "-days", "2", "-subj", QStringLiteral("/CN=") + addresses.first(), "-addext",
                   QStringLiteral("subjectAltName=") + names.join(QLatin1Char(','))});
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(openssl.readAllStandardError());
        return false;
    }
    QFile c(certPath), k(keyPath);
    if (!c.open(QIODevice::ReadOnly) || !k.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read the certificate files");
        return false;
    }
    cert = QSslCertificate(c.readAll(), QSsl::Pem);
    key = QSslKey(k.readAll(), QSsl::Ec, QSsl::Pem);
    if (cert.isNull() || key.isNull()) {
        if (error)
            *error = QStringLiteral("certificate or key did not load");
        return false;
    }
    return true;
}

bool LoopbackServer::listen(bool secure, quint16 port)
{
    if (m_server)
        return false;
    if (secure) {
        // The key is read into memory: its files go at once, not when the server ends (a server
        // killed by its tests or scripts/run would leave them in the temporary folder).
        QTemporaryDir certDir;
        if (!certDir.isValid() || !MakeCertificate(certDir.path(), m_cert, m_key, &m_error))
            return false;
    }
    m_server = new QWebSocketServer(QStringLiteral("loopback"),
                                    secure ? QWebSocketServer::SecureMode : QWebSocketServer::NonSecureMode, this);
    if (secure) {
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setLocalCertificate(m_cert);
        conf.setPrivateKey(m_key);
        conf.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_server->setSslConfiguration(conf);
    }
    connect(m_server, &QWebSocketServer::newConnection, this, &LoopbackServer::onNewConnection);
    if (!m_server->listen(QHostAddress::LocalHost, port)) {
        m_error = m_server->errorString();
        return false;
    }
    return true;
}

quint16 LoopbackServer::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

void LoopbackServer::setCredentials(const QString& user, const QString& password)
{
    m_user = user;
    m_password = password;
}

void LoopbackServer::setSignIn(SignIn mode, int code)
{
    m_signIn = mode;
    m_signInCode = code;
}

void LoopbackServer::setReply(const QString& requestName, const ReplyScript& script)
{
    m_replies.insert(requestName, script);
}

void LoopbackServer::setDefaultReply(const ReplyScript& script)
{
    m_defaultReply = script;
}

void LoopbackServer::setSubscriptionReplies(ReplyScript::Mode mode)
{
    m_subscriptionMode = mode;
}

int LoopbackServer::clientCount() const
{
    return m_clients.size();
}

int LoopbackServer::signedInCount() const
{
    return signedIn().size();
}

QList<QWebSocket*> LoopbackServer::signedIn() const
{
    QList<QWebSocket*> out;
    for (auto it = m_clients.cbegin(); it != m_clients.cend(); ++it) {
        if (it.value().signedIn)
            out << it.key();
    }
    return out;
}

void LoopbackServer::pushEvent(const QString& eventName, const QString& body)
{
    sendText(TessalineWire::ComposeEvent(eventName, body));
}

void LoopbackServer::sendText(const QString& frame)
{
    for (QWebSocket* socket : signedIn())
        socket->sendTextMessage(frame);
}

void LoopbackServer::sendBinary(const QByteArray& data)
{
    for (QWebSocket* socket : signedIn())
        socket->sendBinaryMessage(data);
}

void LoopbackServer::sendReply(qint64 id, bool ok, bool finish, const QString& body)
{
    sendText(TessalineWire::ComposeReply(id, ok, finish, body));
}

void LoopbackServer::abortAll()
{
    for (QWebSocket* socket : m_clients.keys())
        socket->abort();
}

void LoopbackServer::closeAll()
{
    for (QWebSocket* socket : m_clients.keys())
        socket->close();
}

void LoopbackServer::onNewConnection()
{
    while (QWebSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        if (socket->requestUrl().path() != Path) {
            m_refusedPaths << socket->requestUrl().path();
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("unknown path"));
            socket->deleteLater();
            continue;
        }
        Client client;
        client.index = ++m_nextIndex;
        m_clients.insert(socket, client);
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString& frame) { onText(socket, frame); });
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            if (m_clients.remove(socket)) {
                socket->deleteLater();
                emit clientGone();
            }
        });
        emit clientConnected();
    }
}

void LoopbackServer::onText(QWebSocket* socket, const QString& frame)
{
    auto it = m_clients.find(socket);
    if (it == m_clients.end())
        return;
    QVariantMap envelope;
    QString kind;
    if (!TessalineWire::Parse(frame, envelope, kind))
        return;
    if (kind == TessalineWire::Login && !it->signedIn) {
        m_loginFrames << frame;
        onLogin(socket, *it, envelope);
        return;
    }
    if (kind != TessalineWire::Cmd || !it->signedIn)
        return;
    Command command;
    command.client = it->index;
    if (!TessalineWire::ReadId(envelope, command.id))
        return;
    command.name = envelope.value("name").toString();
    command.relay = envelope.value("relay").toString();
    command.timeoutMs = envelope.value("timeoutMs").toInt();
    command.body = envelope.value("body").toString();
    m_commands << command;
    emit commandReceived(command);
    if (m_clients.contains(socket)) // a receiver may have dropped the link
        onCommand(socket, command);
}

void LoopbackServer::onLogin(QWebSocket* socket, Client& client, const QVariantMap& envelope)
{
    switch (m_signIn) {
    case SignIn::NeverAnswer:
        return;
    case SignIn::Refuse:
        socket->sendTextMessage(TessalineWire::ComposeLoginRefused(m_signInCode));
        socket->close();
        return;
    case SignIn::Check:
        break;
    }
    const QString user = envelope.value("user").toString();
    const QString password = envelope.value("password").toString();
    const bool hashed = envelope.value("passwordHashed").toBool();
    const QString expected =
        hashed ? QString::fromLatin1(QCryptographicHash::hash(m_password.toUtf8(), QCryptographicHash::Sha256).toHex())
               : m_password;
    const bool right = m_accountCheck ? m_accountCheck(user, password, hashed) : user == m_user && password == expected;
    if (!right) {
        socket->sendTextMessage(TessalineWire::ComposeLoginRefused(0));
        socket->close();
        return;
    }
    client.signedIn = true;
    client.user = user;
    socket->sendTextMessage(TessalineWire::ComposeLoginAccepted(m_signInCode));
    emit clientSignedIn();
}

QString LoopbackServer::userOf(QWebSocket* socket) const
{
    return m_clients.value(socket).user;
}

void LoopbackServer::onCommand(QWebSocket* socket, const Command& command)
{
    if (command.name == PluginRequest) {
        answerRequest(socket, command);
        return;
    }
    const bool subscribe = command.name == PluginSubscribeEventBlock;
    if (!subscribe && command.name != PluginUnsubscribeEventBlock) {
        socket->sendTextMessage(TessalineWire::ComposeReply(command.id, false, true, QString()));
        return;
    }
    switch (m_subscriptionMode) {
    case ReplyScript::NoReply:
        return;
    case ReplyScript::NotOk:
        socket->sendTextMessage(TessalineWire::ComposeReply(command.id, false, true, QString()));
        return;
    case ReplyScript::MalformedBody:
        socket->sendTextMessage(TessalineWire::ComposeReply(command.id, true, true, QStringLiteral("{SID")));
        return;
    case ReplyScript::Normal:
        break;
    }
    // The reply carries the client's own SID: the client routes events by the id it made.
    QString body;
    bool ok = false;
    if (subscribe) {
        QString pluginID, sid, eventType;
        QVariant info;
        ok = FrameworkMessageParser::ParseSubscribeEvent(command.body, pluginID, sid, eventType, info) &&
             FrameworkMessageParser::ComposeSubscribeEventResponse(pluginID, sid, "0", QString(), QVariant(), body);
    } else {
        QString sid;
        QVariant info;
        ok = FrameworkMessageParser::ParseUnsubscribeEvent(command.body, sid, info) &&
             FrameworkMessageParser::ComposeUnsubscribeEventResponse(sid, "0", QString(), QVariant(), body);
    }
    socket->sendTextMessage(TessalineWire::ComposeReply(command.id, ok, true, body));
}

void LoopbackServer::answerRequest(QWebSocket* socket, const Command& command)
{
    QString pluginID, requestName;
    QVariant payload;
    bool block = false;
    if (!FrameworkMessageParser::ParseDoRequest(command.body, pluginID, requestName, payload, block)) {
        socket->sendTextMessage(TessalineWire::ComposeReply(command.id, false, true, QString()));
        return;
    }
    if (m_unanswered.contains(requestName) || m_unanswered.contains(pluginID + QLatin1Char('.') + requestName))
        return;
    if (m_handler) {
        Request request{command.client, userOf(socket), pluginID, requestName, payload};
        QVariant reply;
        QString retCode = QStringLiteral("0");
        if (m_handler(request, &reply, &retCode)) {
            QString body;
            FrameworkMessageParser::ComposeDoRequestResponse(pluginID, requestName, retCode, QString(), reply, body);
            socket->sendTextMessage(TessalineWire::ComposeReply(command.id, true, true, body));
            return;
        }
    }
    const ReplyScript script = m_replies.value(requestName, m_defaultReply);
    switch (script.mode) {
    case ReplyScript::NoReply:
        return;
    case ReplyScript::NotOk:
        socket->sendTextMessage(TessalineWire::ComposeReply(command.id, false, true, QString()));
        return;
    case ReplyScript::MalformedBody:
        socket->sendTextMessage(TessalineWire::ComposeReply(command.id, true, true, QStringLiteral("{\"RetCode\":")));
        return;
    case ReplyScript::Normal:
        break;
    }
    const QVariant replyPayload = script.echoPayload ? payload : script.payload;
    for (int part = 0; part <= script.partials; ++part) {
        QString body;
        FrameworkMessageParser::ComposeDoRequestResponse(pluginID, requestName, script.retCode, script.retCodeDesc,
                                                         replyPayload, body);
        socket->sendTextMessage(TessalineWire::ComposeReply(command.id, true, part == script.partials, body));
    }
}
