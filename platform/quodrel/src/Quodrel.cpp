#include "Quodrel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QStringList>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// ---------------------------------------------------------------------------------------------
// Reading

class Reader {
public:
    Reader(const QChar* begin, const QChar* end) : m_p(begin), m_end(end) {}

    bool document(QVariant& out)
    {
        skipSpace();
        if (!value(out, 0))
            return false;
        skipSpace();
        return m_p == m_end; // nothing but white space may follow the value
    }

    // A whole text that is one object, its members handed to `visit` in document order; a member
    // `wanted` refuses is checked but not built.
    bool members(const Quodrel::MemberFilter& wanted, const Quodrel::MemberVisitor& visit)
    {
        skipSpace();
        if (atEnd() || peek() != '{')
            return false;
        const bool ok = sequence(1, '}', [&] {
            QString name;
            if (!memberHead(name))
                return false;
            if (wanted && !wanted(name))
                return skipValue(1);
            QVariant v;
            return value(v, 1) && visit(name, v);
        });
        if (!ok)
            return false;
        skipSpace();
        return m_p == m_end;
    }

private:
    const QChar* m_p;
    const QChar* m_end;
    // Short string values seen lately on this thread, by a hash of their units: a document listing
    // many records repeats some values (the group a record belongs to, a maker's name), and so do
    // the small messages of one kind that follow each other (an event's type), and each repeat then
    // shares the text instead of allocating its own. A slot holds the last value that hashed to it,
    // so the table stays this size whatever the texts. It is kept per thread rather than per text:
    // making and dropping its slots for every text cost a small message more than they saved.
    static constexpr int ValueSlots = 256;
    static constexpr int ShortValue = 24;

    bool atEnd() const { return m_p >= m_end; }
    ushort peek() const { return m_p->unicode(); }

    void skipSpace()
    {
        while (!atEnd()) {
            const ushort c = peek();
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                break;
            ++m_p;
        }
    }

    bool literal(const char* word)
    {
        for (const char* w = word; *w; ++w, ++m_p) {
            if (atEnd() || peek() != static_cast<ushort>(*w))
                return false;
        }
        return true;
    }

    bool value(QVariant& out, int depth)
    {
        if (atEnd())
            return false;
        switch (peek()) {
        case '{':
            return object(out, depth + 1);
        case '[':
            return array(out, depth + 1);
        case '"': {
            QString s;
            if (!valueString(s))
                return false;
            out = QVariant(s);
            return true;
        }
        case 't':
            if (!literal("true"))
                return false;
            out = QVariant(true);
            return true;
        case 'f':
            if (!literal("false"))
                return false;
            out = QVariant(false);
            return true;
        case 'n':
            if (!literal("null"))
                return false;
            out = QVariant::fromValue(nullptr);
            return true;
        default:
            return number(out);
        }
    }

    // Checks one value as `value` reads it, without making anything of it: a member nobody reads
    // may be a large array, and building it only to drop it costs time and memory in proportion.
    // Numbers are checked for their form only.
    bool skipValue(int depth)
    {
        if (atEnd())
            return false;
        switch (peek()) {
        case '{':
            return sequence(depth + 1, '}', [&] {
                return !atEnd() && peek() == '"' && skipString() && colon() && skipValue(depth + 1);
            });
        case '[':
            return sequence(depth + 1, ']', [&] { return skipValue(depth + 1); });
        case '"':
            return skipString();
        case 't':
            return literal("true");
        case 'f':
            return literal("false");
        case 'n':
            return literal("null");
        default:
            return skipNumber();
        }
    }

    bool skipString()
    {
        ++m_p; // opening quote
        for (;;) {
            const QChar* scan = plainRunEnd(m_p, m_end);
            if (scan >= m_end)
                return false;
            const ushort c = scan->unicode();
            if (c == '"') {
                m_p = scan + 1;
                return true;
            }
            if (c < 0x20 || m_end - scan < 2)
                return false;
            m_p = scan + 2;
            switch (scan[1].unicode()) {
            case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't':
                break;
            case 'u':
                if (m_end - m_p < 4)
                    return false;
                for (int i = 0; i < 4; ++i)
                    if (hexDigit(m_p[i].unicode()) < 0)
                        return false;
                m_p += 4;
                break;
            default:
                return false;
            }
        }
    }

    // A number passed over is read all the same and dropped: one that no double can hold (1e400) is
    // refused as a read one is, so that a text is JSON to every reader alike.
    bool skipNumber()
    {
        QVariant ignored;
        return number(ignored);
    }

    // The members of an object or the items of an array, from the opening bracket to `close`:
    // `item` reads one (after white space), then a ',' or the closing bracket must follow.
    template <typename Item>
    bool sequence(int depth, ushort close, Item item)
    {
        if (depth > Quodrel::MaxDepth)
            return false;
        ++m_p; // the opening bracket
        skipSpace();
        if (!atEnd() && peek() == close) {
            ++m_p;
            return true;
        }
        for (;;) {
            skipSpace();
            if (!item())
                return false;
            skipSpace();
            if (atEnd())
                return false;
            if (peek() == ',') {
                ++m_p;
                continue;
            }
            if (peek() == close) {
                ++m_p;
                return true;
            }
            return false;
        }
    }

    // The colon after a member's name, with the white space around it.
    bool colon()
    {
        skipSpace();
        if (atEnd() || peek() != ':')
            return false;
        ++m_p;
        skipSpace();
        return true;
    }

    // A member's name and the colon after it.
    bool memberHead(QString& name)
    {
        return !atEnd() && peek() == '"' && memberName(name) && colon();
    }

    // One member of an object: its name, a colon and its value.
    bool member(int depth, QString& name, QVariant& out)
    {
        return memberHead(name) && value(out, depth);
    }

    bool object(QVariant& out, int depth)
    {
        QVariantMap map;
        const bool ok = sequence(depth, '}', [&] {
            QString name;
            QVariant v;
            if (!member(depth, name, v))
                return false;
            map.insert(name, v); // a repeated name keeps its last value
            return true;
        });
        if (ok)
            out = map;
        return ok;
    }

    bool array(QVariant& out, int depth)
    {
        QVariantList list;
        const bool ok = sequence(depth, ']', [&] {
            QVariant item;
            if (!value(item, depth))
                return false;
            list.append(item);
            return true;
        });
        if (ok)
            out = list;
        return ok;
    }

    static int hexDigit(ushort c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // The first character from `p` on that a string cannot hold as it is: a quote, a backslash or a
    // control character; `end` when there is none. Eight at a time where the processor allows.
    static const QChar* plainRunEnd(const QChar* p, const QChar* end)
    {
#ifdef __SSE2__
        const __m128i quote = _mm_set1_epi16('"');
        const __m128i backslash = _mm_set1_epi16('\\');
        const __m128i space = _mm_set1_epi16(0x20);
        while (end - p >= 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            // The comparison is signed: units from 0x8000 up count as "below space" here and are
            // sorted out one by one below.
            const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, quote), _mm_cmpeq_epi16(v, backslash)),
                                             _mm_cmplt_epi16(v, space));
            if (_mm_movemask_epi8(hit) != 0)
                break;
            p += 8;
        }
#endif
        for (; p < end; ++p) {
            const ushort c = p->unicode();
            if (c == '"' || c == '\\' || c < 0x20)
                return p;
        }
        return end;
    }

    // A member name. Documents of one kind repeat the same few names: short plain ones are shared
    // from a small per-thread table instead of being allocated for every object.
    bool memberName(QString& out)
    {
        const QChar* begin = m_p + 1;
        const QChar* end = plainRunEnd(begin, m_end);
        const int length = int(end - begin);
        if (end >= m_end || end->unicode() != '"' || length > 32)
            return string(out);
        thread_local QString names[64];
        thread_local int count = 0;
        for (int i = 0; i < count; ++i) {
            const QString& n = names[i];
            if (n.size() == length && std::memcmp(n.constData(), begin, size_t(length) * sizeof(QChar)) == 0) {
                out = n;
                m_p = end + 1;
                return true;
            }
        }
        out = QString(begin, length);
        if (count < 64)
            names[count++] = out;
        m_p = end + 1;
        return true;
    }

    // A string value: a short plain one that came before is shared (see ValueSlots).
    bool valueString(QString& out)
    {
        const QChar* begin = m_p + 1;
        const QChar* end = plainRunEnd(begin, m_end);
        const int length = int(end - begin);
        if (end >= m_end || end->unicode() != '"' || length == 0)
            return string(out); // escapes, or no end: read as any text; "" is empty, not null
        if (length > ShortValue) {
            out = QString(begin, length);
            m_p = end + 1;
            return true;
        }
        quint32 hash = 2166136261u;
        for (const QChar* q = begin; q < end; ++q)
            hash = (hash ^ q->unicode()) * 16777619u;
        thread_local QString values[ValueSlots];
        QString& slot = values[(hash ^ (hash >> 16)) & (ValueSlots - 1)];
        if (slot.size() != length || std::memcmp(slot.constData(), begin, size_t(length) * sizeof(QChar)) != 0)
            slot = QString(begin, length);
        out = slot;
        m_p = end + 1;
        return true;
    }

    bool string(QString& out)
    {
        ++m_p; // opening quote
        // Find the closing quote first: the text is at most that long, so it is made in one piece
        // (JSON carried inside JSON is mostly escapes, and growing a string per escape costs).
        const QChar* scan = m_p;
        bool escaped = false;
        for (;;) {
            scan = plainRunEnd(scan, m_end);
            if (scan >= m_end)
                return false;
            const ushort c = scan->unicode();
            if (c == '"')
                break;
            if (c < 0x20)
                return false; // control characters must be escaped
            escaped = true; // a backslash: the next unit is escaped, whatever it is
            scan += 2;
            if (scan >= m_end)
                return false;
        }
        if (!escaped) {
            out = QString(m_p, int(scan - m_p));
            m_p = scan + 1;
            return true;
        }
        QString s(int(scan - m_p), Qt::Uninitialized);
        QChar* w = s.data();
        for (;;) {
            // Only backslashes stop a run here: the scan above refused control characters, and a
            // quote before `scan` is an escaped one. Runs between escapes are short in JSON carried
            // inside JSON, so eight units are copied before looking at them (the text written is
            // never longer than the text read, so eight units fit wherever eight are left to read).
#ifdef __SSE2__
            const __m128i backslash = _mm_set1_epi16('\\');
            while (scan - m_p >= 8) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_p));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(w), v);
                const int hit = _mm_movemask_epi8(_mm_cmpeq_epi16(v, backslash));
                if (hit == 0) {
                    m_p += 8;
                    w += 8;
                    continue;
                }
                const int kept = __builtin_ctz(unsigned(hit)) / 2;
                m_p += kept;
                w += kept;
                break;
            }
#endif
            while (m_p < scan && m_p->unicode() != '\\')
                *w++ = *m_p++;
            if (m_p == scan) {
                ++m_p;
                s.truncate(int(w - s.constData()));
                out = s;
                return true;
            }
            ++m_p; // backslash; the escaped unit lies before the closing quote
            const ushort e = peek();
            ++m_p;
            switch (e) {
            case '"': *w++ = QLatin1Char('"'); break;
            case '\\': *w++ = QLatin1Char('\\'); break;
            case '/': *w++ = QLatin1Char('/'); break;
            case 'b': *w++ = QLatin1Char('\b'); break;
            case 'f': *w++ = QLatin1Char('\f'); break;
            case 'n': *w++ = QLatin1Char('\n'); break;
            case 'r': *w++ = QLatin1Char('\r'); break;
            case 't': *w++ = QLatin1Char('\t'); break;
            case 'u': {
                if (scan - m_p < 4)
                    return false;
                ushort code = 0;
                for (int i = 0; i < 4; ++i) {
                    const int d = hexDigit(m_p[i].unicode());
                    if (d < 0)
                        return false;
                    code = ushort((code << 4) | d);
                }
                m_p += 4;
                // UTF-16 code units are kept as given: an escaped surrogate pair becomes the pair.
                *w++ = QChar(code);
                break;
            }
            default:
                return false;
            }
        }
    }

    bool digits(int& count)
    {
        count = 0;
        while (!atEnd() && peek() >= '0' && peek() <= '9') {
            ++m_p;
            ++count;
        }
        return count > 0;
    }

    bool number(QVariant& out)
    {
        const QChar* start = m_p;
        bool negative = false;
        if (!atEnd() && peek() == '-') {
            negative = true;
            ++m_p;
        }
        const QChar* intStart = m_p;
        int intDigits = 0;
        if (atEnd())
            return false;
        if (peek() == '0') {
            ++m_p;
            intDigits = 1;
        } else if (!digits(intDigits)) {
            return false;
        }
        const QChar* intEnd = m_p;
        bool isInteger = true;
        if (!atEnd() && peek() == '.') {
            ++m_p;
            int n;
            if (!digits(n))
                return false;
            isInteger = false;
        }
        if (!atEnd() && (peek() == 'e' || peek() == 'E')) {
            ++m_p;
            if (!atEnd() && (peek() == '+' || peek() == '-'))
                ++m_p;
            int n;
            if (!digits(n))
                return false;
            isInteger = false;
        }

        if (isInteger) {
            // Exact integer reading: int when it fits, else qlonglong, else qulonglong.
            quint64 magnitude = 0;
            bool overflow = false;
            for (const QChar* q = intStart; q < intEnd; ++q) {
                const quint64 d = q->unicode() - '0';
                if (magnitude > (std::numeric_limits<quint64>::max() - d) / 10) {
                    overflow = true;
                    break;
                }
                magnitude = magnitude * 10 + d;
            }
            if (!overflow) {
                if (negative) {
                    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + 1;
                    if (magnitude <= limit) {
                        const qint64 v = magnitude == limit ? std::numeric_limits<qint64>::min()
                                                            : -qint64(magnitude);
                        if (v >= std::numeric_limits<int>::min())
                            out = QVariant(int(v));
                        else
                            out = QVariant(qlonglong(v));
                        return true;
                    }
                } else {
                    if (magnitude <= quint64(std::numeric_limits<int>::max()))
                        out = QVariant(int(magnitude));
                    else if (magnitude <= quint64(std::numeric_limits<qint64>::max()))
                        out = QVariant(qlonglong(magnitude));
                    else
                        out = QVariant(qulonglong(magnitude));
                    return true;
                }
            }
            // Too large for 64 bits: read it as a double below.
        }
        return toDouble(start, m_p, out);
    }

    static bool toDouble(const QChar* begin, const QChar* end, QVariant& out)
    {
        // The text is plain ASCII (checked by the grammar above); from_chars does not depend on
        // the process locale, unlike strtod.
        QByteArray ascii;
        ascii.reserve(int(end - begin));
        for (const QChar* q = begin; q < end; ++q)
            ascii.append(char(q->unicode()));
        double d = 0;
        const auto r = std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), d);
        if (r.ec == std::errc::result_out_of_range) {
            // Either too small (reads as zero) or too large (refused: it has no finite value).
            if (!tiny(ascii))
                return false;
            d = ascii.startsWith('-') ? -0.0 : 0.0;
        } else if (r.ec != std::errc() || r.ptr != ascii.constData() + ascii.size()) {
            return false;
        }
        if (!std::isfinite(d))
            return false;
        out = QVariant(d);
        return true;
    }

    // Whether a number text that does not fit a double is below the smallest one rather than above
    // the largest: its decimal exponent, counted from its first non-zero digit, is negative.
    static bool tiny(const QByteArray& text)
    {
        const int ePos = qMax(text.indexOf('e'), text.indexOf('E'));
        const QByteArray mantissa = ePos >= 0 ? text.left(ePos) : text;
        long long exponent = 0;
        if (ePos >= 0) {
            const QByteArray e = text.mid(ePos + 1);
            // A huge exponent saturates; the sign is all that matters then.
            bool neg = e.startsWith('-');
            for (char c : e) {
                if (c >= '0' && c <= '9') {
                    exponent = exponent * 10 + (c - '0');
                    if (exponent > 1000000000LL)
                        break;
                }
            }
            if (neg)
                exponent = -exponent;
        }
        // Position of the first non-zero digit relative to the decimal point.
        long long position = 0; // digits before the point, counted from the first non-zero one
        bool seenPoint = false, seenNonZero = false;
        long long leadingFractionZeros = 0;
        for (char c : mantissa) {
            if (c == '.') {
                seenPoint = true;
                continue;
            }
            if (c < '0' || c > '9')
                continue;
            if (!seenPoint) {
                if (seenNonZero || c != '0') {
                    seenNonZero = true;
                    ++position;
                }
            } else if (!seenNonZero) {
                if (c == '0')
                    ++leadingFractionZeros;
                else
                    seenNonZero = true;
            }
        }
        const long long magnitude = position > 0 ? position + exponent : exponent - leadingFractionZeros;
        return magnitude < 0;
    }
};

// ---------------------------------------------------------------------------------------------
// Writing

class Writer {
public:
    explicit Writer(QString& out) : m_out(out) {}

    bool value(const QVariant& v, int depth)
    {
        const int type = v.userType();
        switch (type) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            m_out += QLatin1String("null");
            return true;
        case QMetaType::Bool:
            m_out += v.toBool() ? QLatin1String("true") : QLatin1String("false");
            return true;
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Char:
        case QMetaType::SChar:
            m_out += QString::number(v.toLongLong());
            return true;
        case QMetaType::UInt:
        case QMetaType::UShort:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::UChar:
            m_out += QString::number(v.toULongLong());
            return true;
        case QMetaType::Double:
        case QMetaType::Float:
            return real(type == QMetaType::Float ? double(v.value<float>()) : v.toDouble());
        case QMetaType::QString:
            string(v.toString());
            return true;
        case QMetaType::QChar:
            string(QString(v.toChar()));
            return true;
        case QMetaType::QStringList: {
            const QStringList texts = v.toStringList();
            return bracketed(depth + 1, '[', ']', texts.cbegin(), texts.cend(), [&](QStringList::const_iterator it) {
                string(*it);
                return true;
            });
        }
        case QMetaType::QVariantList:
            return list(*reinterpret_cast<const QVariantList*>(v.constData()), depth + 1);
        case QMetaType::QVariantMap:
            return map(*reinterpret_cast<const QVariantMap*>(v.constData()), depth + 1);
        case QMetaType::QVariantHash: {
            // Written in key order, like a map, so the text does not depend on hashing.
            const QVariantHash& hash = *reinterpret_cast<const QVariantHash*>(v.constData());
            QVariantMap ordered;
            for (auto it = hash.cbegin(); it != hash.cend(); ++it)
                ordered.insert(it.key(), it.value());
            return map(ordered, depth + 1);
        }
        case QMetaType::QJsonValue:
            return value(v.value<QJsonValue>().toVariant(), depth);
        case QMetaType::QJsonObject:
            return map(v.value<QJsonObject>().toVariantMap(), depth + 1);
        case QMetaType::QJsonArray:
            return list(v.value<QJsonArray>().toVariantList(), depth + 1);
        case QMetaType::QJsonDocument:
            return value(v.value<QJsonDocument>().toVariant(), depth);
        default:
            // Byte arrays, dates, times, URLs and user types have no agreed JSON form.
            return false;
        }
    }

private:
    QString& m_out;

    bool real(double d)
    {
        if (!std::isfinite(d))
            return false;
        QString text = QString::number(d, 'g', QLocale::FloatingPointShortest);
        // Keep a fraction or exponent so the number reads back as a double.
        if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
            text += QLatin1String(".0");
        m_out += text;
        return true;
    }

    // `open`, the elements from `begin` to `end` written by `write` and separated by commas, `close`.
    template <typename It, typename Write>
    bool bracketed(int depth, char open, char close, It begin, It end, Write write)
    {
        if (depth > Quodrel::MaxDepth)
            return false;
        m_out += QLatin1Char(open);
        for (It it = begin; it != end; ++it) {
            if (it != begin)
                m_out += QLatin1Char(',');
            if (!write(it))
                return false;
        }
        m_out += QLatin1Char(close);
        return true;
    }

    bool list(const QVariantList& items, int depth)
    {
        return bracketed(depth, '[', ']', items.cbegin(), items.cend(),
                         [&](QVariantList::const_iterator it) { return value(*it, depth); });
    }

    bool map(const QVariantMap& members, int depth)
    {
        return bracketed(depth, '{', '}', members.cbegin(), members.cend(), [&](QVariantMap::const_iterator it) {
            string(it.key());
            m_out += QLatin1Char(':');
            return value(it.value(), depth);
        });
    }

    static bool plain(ushort c)
    {
        return c >= 0x20 && c != '"' && c != '\\' && !(c >= 0xD800 && c <= 0xDFFF) && c != 0x2028 && c != 0x2029;
    }

    void string(const QString& s)
    {
        static const char hex[] = "0123456789abcdef";
        const QChar* p = s.constData();
        const int n = s.size();
        m_out.reserve(m_out.size() + n + 2);
        m_out += QLatin1Char('"');
        int i = 0;
        while (i < n) {
            // Copy the longest run that needs no escaping in one go.
            const int runStart = i;
            while (i < n && plain(p[i].unicode()))
                ++i;
            if (i > runStart)
                m_out.append(p + runStart, i - runStart);
            if (i >= n)
                break;
            const ushort c = p[i].unicode();
            switch (c) {
            case '"': m_out += QLatin1String("\\\""); ++i; continue;
            case '\\': m_out += QLatin1String("\\\\"); ++i; continue;
            case '\b': m_out += QLatin1String("\\b"); ++i; continue;
            case '\f': m_out += QLatin1String("\\f"); ++i; continue;
            case '\n': m_out += QLatin1String("\\n"); ++i; continue;
            case '\r': m_out += QLatin1String("\\r"); ++i; continue;
            case '\t': m_out += QLatin1String("\\t"); ++i; continue;
            default: break;
            }
            if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1].unicode())) {
                m_out.append(p + i, 2); // a whole pair is written as it is
                i += 2;
                continue;
            }
            // Other control characters, U+2028/2029 and a lone half of a pair (not valid text on
            // its own) go out as \u escapes.
            const char buf[7] = {'\\', 'u', hex[(c >> 12) & 0xF], hex[(c >> 8) & 0xF], hex[(c >> 4) & 0xF],
                                 hex[c & 0xF], 0};
            m_out += QLatin1String(buf);
            ++i;
        }
        m_out += QLatin1Char('"');
    }
};

} // namespace

bool Quodrel::parse(const QString& text, QVariant& out)
{
    QVariant result;
    Reader reader(text.constData(), text.constData() + text.size());
    if (!reader.document(result))
        return false;
    out = result;
    return true;
}

bool Quodrel::parseMembers(const QString& text, const MemberVisitor& visit)
{
    return parseMembers(text, MemberFilter(), visit);
}

bool Quodrel::parseMembers(const QString& text, const MemberFilter& wanted, const MemberVisitor& visit)
{
    Reader reader(text.constData(), text.constData() + text.size());
    return reader.members(wanted, visit);
}

bool Quodrel::serialize(const QVariant& value, QString& out)
{
    QString text;
    Writer writer(text);
    if (!writer.value(value, 0))
        return false;
    out = text;
    return true;
}
