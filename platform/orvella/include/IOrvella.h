#pragma once
// The HTTP client as its users see it: one GET, its reply delivered in pieces to a sink.

#include <QByteArray>
#include <QString>

#include <functional>

class IOrvella {
public:
    // One delivery: `error` is 0 or a QNetworkReply::NetworkError code, `bytes` one received chunk,
    // `last` marks the final delivery of a request, after which the sink is dropped.
    using Sink = std::function<void(int error, const QByteArray& bytes, bool last)>;

    enum Scheme { Http = 0, Https = 1 };

    virtual ~IOrvella() = default;

    // Starts GET `pathAndQuery` (sent as given) on host:port. `user` and `password` answer the server's
    // authentication challenge. Every received chunk is delivered with error 0 and last false; then
    // exactly one delivery with last true ends the request: error 0 when a complete 2xx body arrived,
    // the failure's code otherwise. False (and the sink is never called) when the request cannot start.
    virtual bool Get(const QString& host, const QString& pathAndQuery, quint16 port, int scheme, const QString& user,
                     const QString& password, Sink sink, int timeoutMs) = 0;
};
