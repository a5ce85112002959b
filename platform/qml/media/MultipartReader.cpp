#include "MultipartReader.h"

MultipartReader::MultipartReader(const QByteArray &boundary, qint64 maxPart, int maxLine)
    : m_boundary(boundary), m_open("--" + boundary), m_close("--" + boundary + "--"), m_maxPart(maxPart),
      m_maxLine(maxLine)
{
}

namespace {
// The blanks QByteArray::trimmed() takes off.
bool blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The bytes [from, to) of `line` without the blanks at either end, in one new array.
QByteArray trimmedPart(const QByteArray &line, int from, int to)
{
    while (from < to && blank(line.at(from)))
        ++from;
    while (to > from && blank(line.at(to - 1)))
        --to;
    return QByteArray(line.constData() + from, to - from);
}
} // namespace

bool MultipartReader::fail(const QString &why)
{
    if (m_error.isEmpty())
        m_error = why;
    m_buffer.clear();
    m_pos = 0;
    return false;
}

bool MultipartReader::line(QByteArray *out)
{
    const int end = m_buffer.indexOf('\n', m_pos);
    if (end < 0) {
        if (m_buffer.size() - m_pos > m_maxLine)
            fail(QStringLiteral("header line over %1 bytes").arg(m_maxLine));
        return false;
    }
    if (end - m_pos > m_maxLine) {
        fail(QStringLiteral("header line over %1 bytes").arg(m_maxLine));
        return false;
    }
    *out = m_buffer.mid(m_pos, end - m_pos);
    if (out->endsWith('\r'))
        out->chop(1);
    m_pos = end + 1;
    return true;
}

bool MultipartReader::feed(const QByteArray &data)
{
    if (failed())
        return false;
    if (m_state == State::Ended)
        return true;
    m_buffer += data;
    parse();
    // Consumed bytes go once they are a good share of the buffer, not on every piece.
    if (m_pos > 0 && m_pos >= m_buffer.size() / 2) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    return !failed();
}

void MultipartReader::parse()
{
    QByteArray l;
    while (!failed()) {
        switch (m_state) {
        case State::Boundary:
            if (!line(&l))
                return;
            if (l.isEmpty())
                continue; // the CRLF before a boundary belongs to it
            if (l == m_close) {
                m_state = State::Ended;
                return;
            }
            if (l != m_open) {
                fail(QStringLiteral("expected the boundary"));
                return;
            }
            m_current = Part();
            m_state = State::Headers;
            break;
        case State::Headers: {
            if (!line(&l))
                return;
            if (!l.isEmpty()) {
                const int colon = l.indexOf(':');
                if (colon <= 0) {
                    fail(QStringLiteral("malformed part header"));
                    return;
                }
                if (m_current.headers.size() >= 64) {
                    fail(QStringLiteral("too many part headers"));
                    return;
                }
                // One array for the name and one for the value: a part's few header lines are read for
                // every picture of a stream.
                m_current.headers.insert(trimmedPart(l, 0, colon).toLower(), trimmedPart(l, colon + 1, l.size()));
                break;
            }
            bool ok = false;
            m_length = m_current.headers.value(QByteArrayLiteral("content-length")).toLongLong(&ok);
            if (!ok || m_length < 0) {
                fail(QStringLiteral("part without a length"));
                return;
            }
            if (m_length > m_maxPart) {
                fail(QStringLiteral("part of %1 bytes over the limit").arg(m_length));
                return;
            }
            m_state = State::Body;
            break;
        }
        case State::Body:
            if (m_buffer.size() - m_pos < m_length)
                return;
            m_current.body = m_buffer.mid(m_pos, int(m_length));
            m_pos += int(m_length);
            m_ready.append(std::move(m_current));
            m_current = Part();
            m_state = State::BodyEnd;
            break;
        case State::BodyEnd:
            if (!line(&l))
                return;
            if (!l.isEmpty()) {
                fail(QStringLiteral("part longer than its length"));
                return;
            }
            m_state = State::Boundary;
            break;
        case State::Ended:
            return;
        }
    }
}

bool MultipartReader::takePart(Part *out)
{
    if (m_ready.isEmpty())
        return false;
    *out = m_ready.takeFirst();
    return true;
}

QMap<QByteArray, QByteArray> MultipartReader::parameters(const QByteArray &value)
{
    QMap<QByteArray, QByteArray> out;
    for (const QByteArray &item : value.split(';')) {
        const int eq = item.indexOf('=');
        if (eq > 0)
            out.insert(item.left(eq).trimmed().toLower(), item.mid(eq + 1).trimmed());
    }
    return out;
}

QByteArray MultipartReader::boundaryOf(const QByteArray &contentType)
{
    QByteArray b = parameters(contentType).value("boundary");
    if (b.size() >= 2 && b.startsWith('"') && b.endsWith('"'))
        b = b.mid(1, b.size() - 2);
    return b;
}

HttpAnswerHeader::HttpAnswerHeader(int maxLine, int maxBytes, int maxHeaders)
    : m_maxLine(maxLine), m_maxBytes(maxBytes), m_maxHeaders(maxHeaders)
{
}

bool HttpAnswerHeader::fail(const QString &why)
{
    if (m_error.isEmpty())
        m_error = why;
    m_buffer.clear();
    m_pos = 0;
    return false;
}

bool HttpAnswerHeader::feed(const QByteArray &data)
{
    if (failed())
        return false;
    m_buffer += data;
    if (m_complete)
        return true;
    while (!m_complete) {
        const int end = m_buffer.indexOf('\n', m_pos);
        if (end < 0) {
            if (m_buffer.size() - m_pos > m_maxLine)
                return fail(QStringLiteral("a header line of the answer is over %1 bytes").arg(m_maxLine));
            break;
        }
        if (end - m_pos > m_maxLine)
            return fail(QStringLiteral("a header line of the answer is over %1 bytes").arg(m_maxLine));
        QByteArray line = m_buffer.mid(m_pos, end - m_pos);
        m_pos = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (m_status == 0) {
            // "HTTP/1.1 200 OK"
            const QList<QByteArray> words = line.split(' ');
            bool ok = false;
            const int status = words.value(1).toInt(&ok);
            if (!line.startsWith("HTTP/1.") || !ok || status < 100 || status > 599)
                return fail(QStringLiteral("not an HTTP answer"));
            m_status = status;
            continue;
        }
        if (line.isEmpty()) {
            m_complete = true;
            break;
        }
        const int colon = line.indexOf(':');
        if (colon <= 0)
            return fail(QStringLiteral("malformed answer header"));
        if (m_headers.size() >= m_maxHeaders)
            return fail(QStringLiteral("too many answer headers"));
        m_headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    // However the answer is cut, a header longer than the limit fails, ended or not.
    if (m_pos > m_maxBytes)
        return fail(QStringLiteral("the answer's header does not end"));
    return true;
}
