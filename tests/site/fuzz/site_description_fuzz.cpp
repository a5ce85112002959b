// A site description from any bytes: loaded, then every answer made from it.
#include "SiteDescription.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SiteDescription site;
    if (!site.parse(QByteArray(reinterpret_cast<const char*>(data), int(size))).isEmpty())
        return 0;
    site.models();
    site.streamFixture();
    for (const SiteDescription::User& u : site.users())
        site.models(u.name);
    return 0;
}
