// Fuzzes Quodrel::parse with arbitrary text. Whatever parses must serialise again, and the text
// written must read back to the same value and be written again identically.
#include "Quodrel.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    QVariant value;
    if (!Quodrel::parse(text, value))
        return 0;
    QString written;
    if (!Quodrel::serialize(value, written))
        abort();
    QVariant back;
    if (!Quodrel::parse(written, back) || !(back == value))
        abort();
    QString again;
    if (!Quodrel::serialize(back, again) || again != written)
        abort();
    return 0;
}
