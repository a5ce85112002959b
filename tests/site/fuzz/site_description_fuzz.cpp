// A site description from any bytes: loaded, then every answer made from it. The same bytes as a
// topology reply of the management server: the models the topology stand-in makes of it.
#include "SiteDescription.h"
#include "SiteTopology.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    SiteTopology::models(QJsonDocument::fromJson(bytes).object().toVariantMap());
    SiteDescription site;
    if (!site.parse(bytes).isEmpty())
        return 0;
    site.models();
    site.streamFixture();
    for (const SiteDescription::User& u : site.users())
        site.models(u.name);
    return 0;
}
