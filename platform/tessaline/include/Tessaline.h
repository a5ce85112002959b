#pragma once
// Tessaline: the WebSocket transport between the host and the management server.
//
// One link at a time. After the socket opens, the first frame signs in; commands are refused until
// the server accepted the sign-in. Each accepted command gets a per-connection numeric id on the
// wire and is reported back through sendCommandResponsed with the name and context it was given:
//   - a "PluginRequest" may be answered in several reports; exactly one of them has finish true,
//     also when the command times out or the link drops;
//   - any other command (subscriptions, unsubscriptions) is reported exactly once, finish true;
//   - after its last report a context is never reported again, so the caller may free it then.
// Replies with unknown or finished ids, malformed and binary frames are ignored; frames over the
// size limit are refused by the socket (the link closes). Events are reported only for names
// registered with registerEvent. All of it runs on the thread the object lives in.

#include <QAbstractSocket>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class QWebSocket;
namespace TessalineWire {
struct Envelope;
}

class Tessaline : public QObject {
    Q_OBJECT
public:
    // The first flag is reserved and unused; the second makes wss links accept any certificate.
    Tessaline(bool reserved, bool ignoreSslErrors, QObject* parent = nullptr);
    ~Tessaline() override;

    // "user", "password", "authType" (texts) and "passwordHashed" (bool), used by the next connection.
    virtual void setLoginInfo(const QVariantMap& loginInfo);
    // Starts a connection to ws(s)://host:port/path. False when a link is already open or starting,
    // or when host, port or path do not make a valid URL.
    virtual bool connectToServer(const QString& host, const QString& path, quint16 port, bool secure,
                                 const QString& extra);
    // Ends the link at once: every pending command gets its failed final report, then disconnected.
    virtual void disconnectFromServer();
    virtual bool sendCommand(const QString& cmdName, const QString& message, void* context,
                             const QString& relayPath, int timeoutMs);
    virtual void registerEvent(const QString& eventName);
    virtual void unregisterEvent(const QString& eventName);
    // The password as the server keeps it: its SHA-256 in hex, or the password itself when it was
    // given hashed already.
    virtual QString hashedPassword() const;

    // Time allowed for the server's answer to the sign-in.
    static constexpr int DefaultSignInTimeoutMs = 15000;
    // Largest frame accepted from the server.
    static constexpr qint64 DefaultMaxIncomingMessageBytes = 64LL * 1024 * 1024;

    // Test hooks, process-wide: a shorter sign-in time-out, a cap on every command's time-out, and a
    // smaller frame limit. 0 restores the default.
    static void setTestTimeouts(int signInTimeoutMs, int commandTimeoutCapMs);
    static void setTestMaxIncomingMessageBytes(qint64 bytes);

    // The number of commands waiting for their last report (for tests and diagnostics).
    int pendingCount() const { return m_pending.size(); }

signals:
    void sendCommandResponsed(bool success, bool finish, const QString& cmdName, const QString& respData,
                              void* pvContext);
    void eventComming(const QString& eventName, const QString& eventData);
    void connected(const QVariant& status);
    void disconnected();
    void connecting();
    void authenticationTimeout();
    void authenticationFail(const QVariant& reason);
    void error(QAbstractSocket::SocketError error);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    enum class State { Idle, Opening, SigningIn, SignedIn };
    struct Pending {
        QString name;
        void* context = nullptr;
        int timerId = 0;
    };

    void onSocketConnected();
    void onSocketGone();
    void onTextFrame(const QString& frame);
    void onLoginAnswer(const TessalineWire::Envelope& envelope);
    void onReply(const TessalineWire::Envelope& envelope);
    void endLink();
    void dropSocket();

    bool m_ignoreSslErrors = false;
    QVariantMap m_loginInfo;
    QSet<QString> m_events;
    QWebSocket* m_socket = nullptr;
    State m_state = State::Idle;
    int m_signInTimerId = 0;
    qint64 m_nextId = 0;
    QHash<qint64, Pending> m_pending;
    QHash<int, qint64> m_timerToId;
};
