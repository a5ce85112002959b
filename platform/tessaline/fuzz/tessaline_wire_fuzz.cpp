// Fuzzes the reading of server frames: the envelope parser, its member-by-member form and the id
// reader. Whatever is accepted must carry a text kind, both forms must agree on every frame, and an
// accepted id is never negative.
#include "TessalineWire.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString frame = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    QVariantMap envelope;
    QString kind;
    TessalineWire::Envelope lean;
    const bool accepted = TessalineWire::Parse(frame, envelope, kind);
    if (TessalineWire::ParseEnvelope(frame, lean) != accepted)
        abort();
    if (!accepted)
        return 0;
    if (envelope.value(QStringLiteral("t")).toString() != kind || lean.kind != kind)
        abort();
    for (const char* member : {"id", "ok", "finish", "status", "reason", "name", "body"}) {
        const QVariant& v = member[0] == 'i'   ? lean.id
                            : member[0] == 'o' ? lean.ok
                            : member[0] == 'f' ? lean.finish
                            : member[0] == 's' ? lean.status
                            : member[0] == 'r' ? lean.reason
                            : member[0] == 'n' ? lean.name
                                               : lean.body;
        if (!(v == envelope.value(QString::fromLatin1(member))))
            abort();
    }
    qint64 id = -1;
    if (TessalineWire::ReadId(envelope, id) && id < 0)
        abort();
    return 0;
}
