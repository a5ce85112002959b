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
// Replies with unknown or finished ids, malformed and binary frames are ignored (a malformed frame
// or one of an unknown kind is reported through frameProblem); frames over the size limit are
// refused by the socket (the link closes, and linkProblem says why). Events are reported only for
// names registered with registerEvent. All of it runs on the thread the object lives in, except
// the socket: it reads, decodes and reads out frames on a thread of its own, so that a frame of
// many megabytes does not hold up the object's thread (a window's); frames are handled in the order
// they came all the same, and the end of a link after them.

#include <QAbstractSocket>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "TessalineWire.h"

class QThread;
class QUrl;
class QWebSocket;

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
    // Diagnostics for the caller's log, never part of the link's course: why the link ended when it
    // was not a normal close (a protocol error, invalid UTF-8, a frame over the limit, a socket
    // error), and a frame that was dropped (not JSON, not an envelope, an unknown kind).
    void linkProblem(const QString& text);
    void frameProblem(const QString& text);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    enum class State { Idle, Opening, SigningIn, SignedIn };
    struct Pending {
        QString name;
        void* context = nullptr;
        int timerId = 0;
    };

    // What the link's thread reports to this object: a frame, or anything else as a call. Reports
    // wait in one queue, in the order they happened; the object's thread is woken once for a run of
    // them and works through up to InboxBatch before it lets its other events in, so a burst of
    // small frames does not pay an event (two allocations and a wake-up) each.
    struct Report {
        quint64 link = 0;
        bool ok = false;
        TessalineWire::Envelope envelope;
        std::function<void()> call; // set for anything but a frame
    };
    struct Inbox {
        std::mutex lock;
        std::deque<Report> reports; // under lock
        bool woken = false;         // under lock: a wake-up is posted and not yet served
    };
    static constexpr int InboxBatch = 64;
    // On the link's thread: queues a report and wakes this object's thread when it was idle.
    void report(Report&& r);
    // On this object's thread: handles the queued reports, in order.
    void takeReports();

    // Runs on the link's thread: makes the socket of link `link` and opens it.
    void openOnIoThread(quint64 link, const QUrl& url);
    void sendOnIoThread(const QString& text);
    // Runs on the link's thread: writes every text queued by sendOnIoThread, in order.
    void flushOutbox();
    // Why a socket's link ended, empty for a normal close.
    static QString endReason(const QWebSocket& socket);
    // What the link's thread reports, for link `link` (dropped when that link has ended).
    void onSocketConnected(quint64 link);
    void onSocketGone(quint64 link, const QString& problem);
    void onFrame(quint64 link, bool ok, const TessalineWire::Envelope& envelope);
    void dispatch(bool ok, const TessalineWire::Envelope& envelope);
    void onLoginAnswer(const TessalineWire::Envelope& envelope);
    void onReply(const TessalineWire::Envelope& envelope);
    void endLink();
    void dropSocket();

    bool m_ignoreSslErrors = false;
    QVariantMap m_loginInfo;
    QSet<QString> m_events;
    State m_state = State::Idle;
    int m_signInTimerId = 0;
    qint64 m_nextId = 0;
    QHash<qint64, Pending> m_pending;
    QHash<int, qint64> m_timerToId;

    // The socket lives on a thread of its own (m_io is its context there), made with the first link.
    QThread* m_ioThread = nullptr;
    QObject* m_io = nullptr;
    // Counts links: what the link's thread reports of an earlier one is dropped.
    quint64 m_link = 0;
    Inbox m_inbox;
    // The texts to send wait here, in order, so that a run of commands costs the link's thread one
    // wake-up: this thread wakes it when it is back in its event loop after filling an empty outbox.
    QMutex m_outboxMutex;
    std::vector<QString> m_outbox;
};
