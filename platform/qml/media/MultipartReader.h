#pragma once
// Splits a multipart/x-mixed-replace body, as the media server streams it, into parts:
//
//   --kesl-frame\r\n
//   Content-Type: video/h264\r\n
//   Content-Length: 5\r\n
//   X-Key: 1\r\n
//   \r\n
//   <5 bytes>\r\n
//
// Data comes in pieces of any size; each part needs its Content-Length. The reader is strict
// because the other end is a network peer: a header line without a colon, a line over the line
// limit, a part over the size limit or a wrong boundary puts it in error for good.
// Cost: each byte is looked at once for lines, bodies are copied once.
#include <QByteArray>
#include <QMap>
#include <QString>

class MultipartReader
{
public:
    struct Part
    {
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    explicit MultipartReader(const QByteArray &boundary, qint64 maxPart = 8 * 1024 * 1024, int maxLine = 8 * 1024);

    // False once the stream is malformed; error() says why.
    bool feed(const QByteArray &data);
    // The next whole part, if one is there.
    bool takePart(Part *out);
    // Whole parts wait to be taken.
    bool hasPart() const { return !m_ready.isEmpty(); }
    bool failed() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }
    // The closing boundary came.
    bool ended() const { return m_state == State::Ended; }

    // The boundary parameter of a Content-Type value; empty when it has none.
    static QByteArray boundaryOf(const QByteArray &contentType);
    // The "key=value; key=value" pairs of a header such as X-Stream (keys in lower case).
    static QMap<QByteArray, QByteArray> parameters(const QByteArray &value);

private:
    enum class State { Boundary, Headers, Body, BodyEnd, Ended };
    bool fail(const QString &why);
    // The next line without its CRLF; false when no whole line is buffered.
    bool line(QByteArray *out);
    void parse();

    QByteArray m_boundary;
    QByteArray m_open;  // the line that starts a part
    QByteArray m_close; // the line that ends the stream
    qint64 m_maxPart;
    int m_maxLine;
    QByteArray m_buffer;
    int m_pos = 0;
    State m_state = State::Boundary;
    Part m_current;
    qint64 m_length = 0;
    QList<Part> m_ready;
    QString m_error;
};

// The status line and header of an HTTP/1.1 answer, read as it comes in pieces of any size. Held
// to a line limit and a limit on the whole header, as the other end is a network peer: a longer
// line, a header that does not end, a status line that is not HTTP/1.x or a header line without
// a colon puts it in error for good.
class HttpAnswerHeader
{
public:
    explicit HttpAnswerHeader(int maxLine = 8 * 1024, int maxBytes = 64 * 1024, int maxHeaders = 64);

    // False once the header is malformed; error() says why. Bytes after a complete header are
    // kept as rest().
    bool feed(const QByteArray &data);
    bool complete() const { return m_complete; }
    bool failed() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }
    int status() const { return m_status; }
    const QMap<QByteArray, QByteArray> &headers() const { return m_headers; } // names in lower case
    // What came after the header: the start of the body.
    QByteArray rest() const { return m_complete ? m_buffer.mid(m_pos) : QByteArray(); }

private:
    bool fail(const QString &why);

    int m_maxLine;
    int m_maxBytes;
    int m_maxHeaders;
    QByteArray m_buffer;
    int m_pos = 0;
    int m_status = 0;
    bool m_complete = false;
    QMap<QByteArray, QByteArray> m_headers;
    QString m_error;
};
