// Fuzzes the reading of a camera's replies: JSON parsing and every reshaping of a parsed reply. Any
// bytes must give a value or a parse failure, the same as QJsonDocument's (its variant with the same
// types, or its error code); a field of view always has its two integer members.
#include "../src/HeatmapReply.h"
#include "../tests/SameVariant.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QVariantMap>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    HeatmapReply::HasHeatmapFeature(bytes);
    QVariant reply;
    int parseError = 0;
    const bool parsed = HeatmapReply::ParseJson(bytes, reply, &parseError);
    QJsonParseError qtError{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &qtError);
    if (parsed == document.isNull())
        abort();
    if (!parsed) {
        if (parseError == 0 || parseError != int(qtError.error))
            abort();
        return 0;
    }
    if (!SameVariant(reply, document.toVariant()))
        abort();
    const QVariantMap fov = HeatmapReply::Fov(reply).toMap();
    if (fov.size() != 2 || fov.value(QStringLiteral("Width")).userType() != QMetaType::Int ||
        fov.value(QStringLiteral("Height")).userType() != QMetaType::Int)
        abort();
    if (HeatmapReply::CameraHeight(reply).userType() != QMetaType::LongLong)
        abort();
    return 0;
}
