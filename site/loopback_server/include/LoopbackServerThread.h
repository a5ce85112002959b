#pragma once
// A LoopbackServer on a thread of its own, for tests whose client must not share a thread with the
// server: a client socket reading a large frame waits for the rest of it on its own thread, which
// a server on that thread could then never send.
#include "LoopbackServer.h"

#include <QThread>

#include <functional>

class LoopbackServerThread {
public:
    // Starts the thread and makes the server there; `setUp` scripts it before it listens.
    explicit LoopbackServerThread(const std::function<void(LoopbackServer&)>& setUp = {})
    {
        m_side.moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(
            &m_side,
            [&] {
                m_server = new LoopbackServer;
                if (setUp)
                    setUp(*m_server);
                if (m_server->listen())
                    m_port = m_server->port();
            },
            Qt::BlockingQueuedConnection);
    }
    ~LoopbackServerThread()
    {
        QMetaObject::invokeMethod(&m_side, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    // The port it listens on, 0 when it could not listen.
    quint16 port() const { return m_port; }
    // Runs `call` on the server's thread and waits for it.
    void call(const std::function<void(LoopbackServer&)>& call)
    {
        QMetaObject::invokeMethod(&m_side, [this, call] { call(*m_server); }, Qt::BlockingQueuedConnection);
    }
    // Runs `call` on the server's thread without waiting.
    void post(const std::function<void(LoopbackServer&)>& call)
    {
        QMetaObject::invokeMethod(&m_side, [this, call] { call(*m_server); }, Qt::QueuedConnection);
    }

private:
    QThread m_thread;
    QObject m_side;
    LoopbackServer* m_server = nullptr;
    quint16 m_port = 0;
};
