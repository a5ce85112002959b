// A site description from any bytes (the cameras' event schedules included): loaded, then every
// answer made from it. The same bytes as a topology reply of the management server: the models the
// topology stand-in makes of it, and as the payload of the requests that change the found devices,
// the recording groups, the cameras, their schedules, the bookmarks and the custom layouts, and of
// the recording, event, bookmark, layout, point-of-sale and PTZ queries, of the event search and of
// the alarm list, its status changes, search and history.
#include "SiteDescription.h"
#include "SiteProtocol.h"
#include "SiteServer.h"
#include "SiteTopology.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const QVariantMap asMap = QJsonDocument::fromJson(bytes).object().toVariantMap();
    SiteTopology::models(asMap);
    SiteDescription site;
    if (!site.parse(bytes).isEmpty())
        return 0;
    LoopbackServer loopback;
    SiteServer server(site, &loopback);
    QVariant reply;
    for (const QString &name : {SiteProtocol::AddDevice, SiteProtocol::AuthorizeDevice, SiteProtocol::FoundDevices,
                                SiteProtocol::RecordingGroupChange, SiteProtocol::InsertCamera, SiteProtocol::SetSchedule,
                                SiteProtocol::RecordingGroups, SiteProtocol::Topology, SiteProtocol::NeighbourRecording,
                                SiteProtocol::RecordedDays, SiteProtocol::Events, SiteProtocol::Bookmarks,
                                SiteProtocol::BookmarkChange, SiteProtocol::LayoutChange, SiteProtocol::Layouts,
                                SiteProtocol::PosMachines, SiteProtocol::PosSearch, SiteProtocol::EventSearch,
                                SiteProtocol::AllBookmarks, SiteProtocol::PtzPresets, SiteProtocol::PtzPatrols,
                                SiteProtocol::PtzSettings, SiteProtocol::PtzCommand, SiteProtocol::MotionSearch,
                                SiteProtocol::SecurityEventSearch, SiteProtocol::Alarms, SiteProtocol::AlarmUpdate,
                                SiteProtocol::AlarmSearch, SiteProtocol::AlarmHistory, SiteProtocol::Tours,
                                SiteProtocol::TourChange})
        server.answer({1, QStringLiteral("admin"), QString(), name, asMap}, &reply);
    site.models();
    site.streamFixture();
    for (const SiteDescription::User& u : site.users())
        site.models(u.name);
    return 0;
}
