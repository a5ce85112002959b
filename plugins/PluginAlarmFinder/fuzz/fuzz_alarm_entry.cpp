// Builds a result item from any reply entry the server could send: the input is read as JSON (as the
// host reads reply bodies), and whatever it holds (wrong types, extreme numbers, bad percent escapes,
// bad UTF-8) must give an item without a crash, with date texts either empty or well formed.
#include "AlarmSearchItem.h"
#include "Quodrel.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static const QMap<QString, QString> texts = [] {
        QMap<QString, QString> map;
        CreateTranslateMap(map);
        return map;
    }();
    static const QMap<QString, StationInfo> stations{{QStringLiteral("st1"), StationInfo{"10.0.0.1", "North"}}};

    QVariant entry;
    if (!Quodrel::parse(QString::fromUtf8(reinterpret_cast<const char*>(bytes), int(size)), entry))
        return 0;
    const std::unique_ptr<AlarmSearchItem> item(AlarmSearchItem::FromEntry(entry, stations, texts));
    const QString date = item->getData(AlarmSearchItem::DateStrRole).toString();
    const QString dateTime = item->getData(AlarmSearchItem::DateTimeStrRole).toString();
    if (!dateTime.startsWith(date) || (date.isEmpty() != dateTime.isEmpty()))
        abort();
    for (int role = 257; role <= 275; ++role)
        item->getData(role);
    return 0;
}
