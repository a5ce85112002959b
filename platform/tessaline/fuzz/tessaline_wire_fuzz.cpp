// Fuzzes the reading of server frames: the envelope parser and the id reader. Whatever it accepts
// must carry a text kind, and an accepted id is never negative.
#include "TessalineWire.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString frame = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    QVariantMap envelope;
    QString kind;
    if (!TessalineWire::Parse(frame, envelope, kind))
        return 0;
    if (envelope.value(QStringLiteral("t")).toString() != kind)
        abort();
    qint64 id = -1;
    if (TessalineWire::ReadId(envelope, id) && id < 0)
        abort();
    return 0;
}
