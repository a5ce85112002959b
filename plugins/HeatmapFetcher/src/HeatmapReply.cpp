#include "HeatmapReply.h"

#include "IHeatmapFetcher.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>
#include <limits>
#include <utility>

namespace {

// A JSON number as an integer of type T; 0 when it is missing, not a number or outside T's range
// (a double outside the range must not reach an integer conversion).
template <typename T>
T ToInteger(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::Double: {
        const double d = value.toDouble();
        if (!std::isfinite(d) || d < double(std::numeric_limits<T>::min()) ||
            d >= -double(std::numeric_limits<T>::min()))
            return 0;
        return static_cast<T>(d);
    }
    case QMetaType::LongLong:
    case QMetaType::Int: {
        const qint64 n = value.toLongLong();
        return n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max() ? 0 : static_cast<T>(n);
    }
    default:
        return 0;
    }
}

// Reads the common replies straight into their variant: objects, arrays, integers of up to 15 digits,
// true, false, null and strings of printable ASCII without escapes (a heat-map is a grid of counts).
// Qt's document for a grid holds 16 bytes a number beside the variant's 40, on top of the reply's 4,
// and the conversion keeps both alive at once. Whatever this reader does not take (fractions,
// exponents, longer integers, escapes, other characters, deep nesting and every malformed reply) goes
// to QJsonDocument, whose variant and error codes stay the reference; what it does take, Qt reads
// to the same variant, types included.
class PlainJsonReader {
public:
    explicit PlainJsonReader(const QByteArray& bytes)
        : m_at(bytes.constData()),
          m_end(bytes.constData() + bytes.size())
    {
    }

    // False, with `value` left as it was, when the reply is not one plain object or array.
    bool read(QVariant& value)
    {
        skipBlanks();
        if (m_at == m_end || (*m_at != '{' && *m_at != '['))
            return false;
        QVariant read;
        if (!readValue(read, 0))
            return false;
        skipBlanks();
        if (m_at != m_end)
            return false;
        value = std::move(read);
        return true;
    }

private:
    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxDigits = 15; // below 2^53: an integer either way

    void skipBlanks()
    {
        while (m_at != m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
            ++m_at;
    }

    bool readValue(QVariant& value, int depth)
    {
        if (m_at == m_end)
            return false;
        switch (*m_at) {
        case '{':
            return depth < kMaxDepth && readObject(value, depth + 1);
        case '[':
            return depth < kMaxDepth && readArray(value, depth + 1);
        case '"': {
            QString text;
            if (!readString(text))
                return false;
            value = text;
            return true;
        }
        case 't':
            return readLiteral("true", QVariant(true), value);
        case 'f':
            return readLiteral("false", QVariant(false), value);
        case 'n':
            return readLiteral("null", QVariant::fromValue(nullptr), value);
        default:
            return readInteger(value);
        }
    }

    bool readArray(QVariant& value, int depth)
    {
        ++m_at;
        QVariantList items;
        skipBlanks();
        if (m_at != m_end && *m_at == ']') {
            ++m_at;
            value = items;
            return true;
        }
        for (;;) {
            skipBlanks();
            QVariant item;
            if (!readValue(item, depth))
                return false;
            items.append(item);
            skipBlanks();
            if (m_at == m_end)
                return false;
            if (*m_at++ == ']')
                break;
            if (m_at[-1] != ',')
                return false;
        }
        value = items;
        return true;
    }

    bool readObject(QVariant& value, int depth)
    {
        ++m_at;
        QVariantMap members;
        skipBlanks();
        if (m_at != m_end && *m_at == '}') {
            ++m_at;
            value = members;
            return true;
        }
        for (;;) {
            skipBlanks();
            QString key;
            if (m_at == m_end || *m_at != '"' || !readString(key))
                return false;
            skipBlanks();
            if (m_at == m_end || *m_at++ != ':')
                return false;
            skipBlanks();
            QVariant member;
            if (!readValue(member, depth))
                return false;
            members.insert(key, member); // a repeated key keeps its last value, as Qt's reader does
            skipBlanks();
            if (m_at == m_end)
                return false;
            if (*m_at++ == '}')
                break;
            if (m_at[-1] != ',')
                return false;
        }
        value = members;
        return true;
    }

    bool readString(QString& text)
    {
        const char* start = ++m_at;
        while (m_at != m_end && *m_at != '"') {
            const unsigned char c = static_cast<unsigned char>(*m_at);
            if (c < 0x20 || c > 0x7e || c == '\\')
                return false;
            ++m_at;
        }
        if (m_at == m_end)
            return false;
        text = QString::fromLatin1(start, int(m_at - start));
        ++m_at;
        return true;
    }

    bool readLiteral(const char* word, const QVariant& literal, QVariant& value)
    {
        const qsizetype length = qsizetype(qstrlen(word));
        if (m_end - m_at < length || qstrncmp(m_at, word, uint(length)) != 0)
            return false;
        m_at += length;
        value = literal;
        return true;
    }

    bool readInteger(QVariant& value)
    {
        const bool negative = *m_at == '-';
        if (negative)
            ++m_at;
        const char* digits = m_at;
        qint64 n = 0;
        while (m_at != m_end && *m_at >= '0' && *m_at <= '9') {
            if (m_at - digits == kMaxDigits)
                return false;
            n = n * 10 + (*m_at++ - '0');
        }
        const qsizetype count = qsizetype(m_at - digits);
        // A fraction or an exponent stops the number at a character no container takes after a
        // value: the reply goes to Qt.
        if (count == 0 || (count > 1 && *digits == '0'))
            return false;
        value = QVariant(qlonglong(negative ? -n : n));
        return true;
    }

    const char* m_at;
    const char* const m_end;
};

} // namespace

namespace HeatmapReply {

bool ParseJson(const QByteArray& bytes, QVariant& value, int* parseError)
{
    if (PlainJsonReader(bytes).read(value))
        return true;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || document.isNull()) {
        if (parseError)
            *parseError = error.error != QJsonParseError::NoError ? int(error.error) : int(QJsonParseError::IllegalValue);
        return false;
    }
    value = document.toVariant();
    return true;
}

QVariant Fov(const QVariant& reply)
{
    const QVariantMap members = reply.toMap();
    return QVariantMap{{QString::fromLatin1(HeatmapCommon::ARG_WIDTH), ToInteger<int>(members.value(QStringLiteral("w")))},
                       {QString::fromLatin1(HeatmapCommon::ARG_HEIGHT), ToInteger<int>(members.value(QStringLiteral("h")))}};
}

QVariant CameraHeight(const QVariant& reply)
{
    const QVariant height = reply.toMap().value(QStringLiteral("Data")).toMap().value(QStringLiteral("CameraHeight"));
    return QVariant::fromValue<qint64>(ToInteger<qint64>(height));
}

bool HasHeatmapFeature(const QByteArray& reply)
{
    return reply.trimmed() == "package_vca_capability_feature='Heatmap'";
}

} // namespace HeatmapReply
