#pragma once
// A scriptable management server on 127.0.0.1 for tests and end-to-end runs: a real WebSocket
// server (ws, or wss with a self-signed certificate made at run time) speaking the Tessaline wire
// format and the plug-in protocol, whose bodies it reads and builds with FrameworkMessageParser.
//
// Script it before or while a client talks to it: how it answers the sign-in, how it answers each
// request name, whether it answers subscriptions. It records every command, and it can push events,
// raw or binary frames and replies of its own, and drop or close every link at any point.

#include <QHash>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class QWebSocket;
class QWebSocketServer;

class LoopbackServer : public QObject {
    Q_OBJECT
public:
    enum class SignIn {
        Check,       // accept the right credentials with the status code, refuse others with reason 0
        Refuse,      // refuse everyone with the reason code
        NeverAnswer, // keep quiet
    };

    struct ReplyScript {
        enum Mode {
            Normal,        // `partials` replies with finish false, then the final one
            NoReply,       // never answer
            NotOk,         // one reply with ok false
            MalformedBody, // one reply, ok true, whose body is not JSON
        };
        Mode mode = Normal;
        QString retCode = QStringLiteral("0");
        QString retCodeDesc;
        QVariant payload;
        bool echoPayload = false; // answer with the request's own payload
        int partials = 0;
    };

    struct Command {
        int client = 0; // 1 for the first connection, then 2, ...
        qint64 id = 0;
        QString name;
        QString relay;
        int timeoutMs = 0;
        QString body;
    };

    // A plug-in request as a handler sees it: who asked (the signed-in user of the link) and what.
    struct Request {
        int client = 0;
        QString user;
        QString pluginID;
        QString name;
        QVariant payload;
    };
    // Answers a request: true with the reply's payload and return code, false to leave it to the
    // reply scripts.
    using RequestHandler = std::function<bool(const Request&, QVariant* reply, QString* retCode)>;
    // Whether a user's password is right (`hashed`: the SHA-256 hex a client keeps).
    using AccountCheck = std::function<bool(const QString& user, const QString& password, bool hashed)>;

    static const QString Path; // "/plgserver.cgi"

    explicit LoopbackServer(QObject* parent = nullptr);
    ~LoopbackServer() override;

    // Listens on 127.0.0.1 (port 0: any free port). `secure` makes a certificate for this run.
    bool listen(bool secure = false, quint16 port = 0);
    quint16 port() const;
    QSslCertificate certificate() const { return m_cert; }
    QString lastError() const { return m_error; }

    void setCredentials(const QString& user, const QString& password);
    // Several accounts: replaces the one of setCredentials.
    void setAccountCheck(AccountCheck check) { m_accountCheck = std::move(check); }
    void setRequestHandler(RequestHandler handler) { m_handler = std::move(handler); }
    void setSignIn(SignIn mode, int code = 0);
    void setReply(const QString& requestName, const ReplyScript& script);
    void setDefaultReply(const ReplyScript& script);
    void setSubscriptionReplies(ReplyScript::Mode mode);
    // Requests never answered, whatever would answer them otherwise (the site's handler too), as a
    // server that took a request and went silent: each a request's name ("SiteTourChange") or its
    // plug-in and name ("SitePlugin.SiteTourChange").
    void setUnanswered(const QStringList& requests) { m_unanswered = requests; }

    QList<Command> commands() const { return m_commands; }
    void clearCommands() { m_commands.clear(); }
    QStringList loginFrames() const { return m_loginFrames; }
    QStringList refusedPaths() const { return m_refusedPaths; }
    int clientCount() const;
    int signedInCount() const;

    // To every signed-in client.
    void pushEvent(const QString& eventName, const QString& body);
    void sendText(const QString& frame);
    void sendBinary(const QByteArray& data);
    void sendReply(qint64 id, bool ok, bool finish, const QString& body);
    void abortAll();
    void closeAll();

    // A self-signed certificate and its key, made with the openssl tool in `dir`, valid for each of
    // `addresses` (its subject alternative names; the first is also the common name).
    static bool MakeCertificate(const QString& dir, QSslCertificate& cert, QSslKey& key, QString* error,
                                const QStringList& addresses = {QStringLiteral("127.0.0.1")});

signals:
    void clientConnected();
    void clientSignedIn();
    void clientGone();
    void commandReceived(const LoopbackServer::Command& command);

private:
    struct Client {
        int index = 0;
        bool signedIn = false;
        QString user;
    };

    void onNewConnection();
    void onText(QWebSocket* socket, const QString& frame);
    void onLogin(QWebSocket* socket, Client& client, const QVariantMap& envelope);
    void onCommand(QWebSocket* socket, const Command& command);
    void answerRequest(QWebSocket* socket, const Command& command);
    QString userOf(QWebSocket* socket) const;
    QList<QWebSocket*> signedIn() const;

    QWebSocketServer* m_server = nullptr;
    QSslCertificate m_cert;
    QSslKey m_key;
    QString m_error;
    QString m_user = QStringLiteral("admin");
    QString m_password = QStringLiteral("secret");
    SignIn m_signIn = SignIn::Check;
    int m_signInCode = 0;
    AccountCheck m_accountCheck;
    RequestHandler m_handler;
    QHash<QString, ReplyScript> m_replies;
    ReplyScript m_defaultReply;
    QStringList m_unanswered;
    ReplyScript::Mode m_subscriptionMode = ReplyScript::Normal;
    QHash<QWebSocket*, Client> m_clients;
    int m_nextIndex = 0;
    QList<Command> m_commands;
    QStringList m_loginFrames;
    QStringList m_refusedPaths;
};

Q_DECLARE_METATYPE(LoopbackServer::Command)
