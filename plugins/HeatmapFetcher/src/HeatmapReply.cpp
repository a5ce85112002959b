#include "HeatmapReply.h"

#include "IHeatmapFetcher.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>
#include <limits>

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

} // namespace

namespace HeatmapReply {

bool ParseJson(const QByteArray& bytes, QVariant& value, int* parseError)
{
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
