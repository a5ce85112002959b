// The site server's searches over everything it keeps: the event search views' search of the
// recorder's storage, and the list of every bookmark (SiteProtocol.h). A request that cannot be
// searched is refused whole, with one line saying why, before the storage is read.
#include "SiteServer.h"

#include "SiteProtocol.h"
#include "SiteServerLimits.h"

#include <QDateTime>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <iterator>

namespace {

// The event type ids of the search views, the timeline's code of each (0: the site's cameras raise
// none of that type) and the name a result row carries.
struct SearchType
{
    // The id is the text a request sends, compared exactly with its case; the code is what the
    // storage is asked for and what each stored event carries back.
    const char *id;
    int code;
    const char *name;
};
// Ids and non-zero codes must each stay unique, because both lookups below return the first row
// that fits. The code 0 stands on several rows, so it identifies none of them.
constexpr SearchType kSearchTypes[] = {
    {"MO", 1, "Motion detection"},
    {"DI", 2, "Camera DI"},
    {"VSig", 4, "Video Server"},
    {"PIR", 6, "PIR (Passive infrared)"},
    {"Tampering", 7, "Tampering detection"},
    {"Temperature", 8, "Temperature"},
    {"IR", 9, "IR (infrared)"},
    {"PPTZTrigger", 10, "PPTZ"},
    {"SmartSD", 0, "Smart SD card"},
    {"AudioDetection", 0, "Audio detection"},
    {"ShockDetection", 0, "Shock detection"},
    {"LineDetection", 11, "Line crossing detection"},
    {"FieldDetection", 12, "Intrusion detection"},
    {"Loitering", 13, "Loitering detection"},
    {"CrowdDetection", 14, "Crowd detection"},
    {"MissingObject", 15, "Missing object detection"},
    {"AbandonObject", 16, "Unattended object detection"},
    {"FaceDetection", 17, "Face detection"},
};

// Null means the text is no known id, which eventSearch turns into a refusal. The pointer is into
// the constant table, so it stays valid and nobody frees it.
const SearchType *searchType(const QString &id)
{
    for (const SearchType &t : kSearchTypes)
        if (id == QLatin1String(t.id))
            return &t;
    return nullptr;
}

// The way back from a stored event to its display name. A lookup of 0 would give the first row
// with that code, "Smart SD card"; eventSearch keeps 0 out of the codes it asks the storage for.
const SearchType *searchTypeOfCode(int code)
{
    for (const SearchType &t : kSearchTypes)
        if (t.code == code)
            return &t;
    return nullptr;
}

// A device list longer than this many ids is no selection of a device tree.
constexpr int kMostDevices = 1000;
// Shared by eventSearch and securityEventSearch; alarmSearch has its own, larger limit.
constexpr int kMostRules = 3;
// Bounds a rule's pattern in eventSearch and each single tag in securityEventSearch, counted in
// QString's UTF-16 units.
constexpr int kLongestPattern = 1024;
// The product is 31,622,400,000, beyond 32 bits, so the first factor is widened before anything is
// multiplied. A window of exactly this length still passes, as the tests use "greater than".
constexpr qint64 kLongestSearchMs = qint64(366) * 86400 * 1000;

} // namespace

// Bookmarks keep the order of m_bookmarks, and those of cameras the user may not view are left out
// silently. The server's time zone name goes along with the rows, "UTC" if the site's description
// gives no text for it.
QVariantMap SiteServer::allBookmarks(const QString &user) const
{
    QVariantList rows;
    for (const Bookmark &b : m_bookmarks) {
        if (!mayView(user, b.camera))
            continue;
        // A bookmark can name a camera that the site's description does not hold; its row then
        // shows the camera's id in place of a name.
        const SiteDescription::Camera *camera = m_site.camera(b.camera);
        rows.append(bookmarkRow(b, camera ? camera->facts.value(QLatin1String("name")).toString() : b.camera));
    }
    return QVariantMap{{QStringLiteral("bookmarks"), rows},
                       {QStringLiteral("timeZone"), m_site.server().value(QLatin1String("timeZone")).toString(QStringLiteral("UTC"))}};
}

// Turns the ids picked in a device tree into camera ids. An id may be a camera's own or a
// station's, and a station stands for all of its cameras that the user may view. Unknown ids and
// cameras out of the user's reach drop out without an error.
QStringList SiteServer::searchedCameras(const QString &user, const QVariantList &devices) const
{
    // A set, so repeated ids cost nothing and each camera is tested with a quick lookup.
    QSet<QString> asked;
    for (const QVariant &d : devices)
        asked.insert(d.toString());
    // Walking the site's cameras rather than the request gives each camera once, even if both it
    // and its station were asked for, and in the site's order, which eventSearch uses to break
    // ties. The test for an empty station keeps an empty id in the request from selecting the
    // cameras that belong to no station.
    QStringList out;
    for (const SiteDescription::Camera &c : m_site.cameras())
        if ((asked.contains(c.nodeId) || (!c.station.isEmpty() && asked.contains(c.station))) && mayView(user, c.nodeId))
            out.append(c.nodeId);
    return out;
}

// The checks that eventSearch and securityEventSearch share. An empty text means the scope is
// good; any other text is the reason for refusal. Both times may already be written when a refusal
// comes back, so callers use them only after an empty answer.
QString SiteServer::searchScopeOf(const QVariantMap &query, qint64 *start, qint64 *end)
{
    // An empty device list passes: it is a valid search that finds nothing, since searchedCameras
    // then selects no camera.
    const QVariant devices = query.value(QStringLiteral("devices"));
    if (devices.userType() != QMetaType::QVariantList)
        return QStringLiteral("\"devices\" is not a list");
    if (devices.toList().size() > kMostDevices)
        return QStringLiteral("more than %1 devices").arg(kMostDevices);
    *start = timeOf(query.value(QStringLiteral("start")));
    *end = timeOf(query.value(QStringLiteral("end")));
    // A negative result of timeOf counts as a time that could not be read. This test comes first,
    // so the subtraction below works on two non-negative numbers in order and cannot overflow.
    if (*start < 0 || *end < 0)
        return QStringLiteral("the window's start and end are not whole milliseconds from 0");
    // Start and end may be equal, which asks for a single millisecond, as the searches count both
    // ends as inside the window.
    if (*end < *start)
        return QStringLiteral("the window ends before it starts");
    if (*end - *start > kLongestSearchMs)
        return QStringLiteral("the window is longer than 366 days");
    // Only the presence of types is checked here. What a type may be differs between the two
    // searches (a text id or a number from 0 to 2), so each of them checks the entries itself.
    const QVariant types = query.value(QStringLiteral("types"));
    if (types.userType() != QMetaType::QVariantList || types.toList().isEmpty())
        return QStringLiteral("no event types asked for");
    return QString();
}

// Checks scope, types and rules in turn, then reads the storage camera by camera, filters the
// events, sorts all the hits and cuts the list to kMostResults. The reply has the same four keys
// whatever happens, and an empty "error" marks success.
QVariantMap SiteServer::eventSearch(const QString &user, const QVariantMap &query) const
{
    QVariantMap reply{{QStringLiteral("searchID"), query.value(QStringLiteral("searchID"))},
                      {QStringLiteral("events"), QVariantList()},
                      {QStringLiteral("truncated"), false},
                      {QStringLiteral("error"), QString()}};
    // Captures the reply by reference, so a refusal still carries the caller's searchID and an
    // empty event list.
    const auto refused = [&reply](const QString &why) {
        reply.insert(QStringLiteral("error"), why);
        return reply;
    };
    qint64 start = 0, end = 0;
    const QString badScope = searchScopeOf(query, &start, &end);
    if (!badScope.isEmpty())
        return refused(badScope);

    const QVariant typeList = query.value(QStringLiteral("types"));
    QVector<int> codes;
    // True exactly when codes is not empty. For ["MO", "SmartSD", "MO"] codes becomes {1} and this
    // is true; for ["SmartSD"] codes stays empty and this stays false.
    bool anyOfTheSites = false;
    for (const QVariant &t : typeList.toList()) {
        // Only a text is looked up, so a number is refused even where it equals one of the codes.
        // The refusal quotes at most 40 characters of what was sent.
        const SearchType *type = t.userType() == QMetaType::QString ? searchType(t.toString()) : nullptr;
        if (!type)
            return refused(QStringLiteral("\"%1\" is no event type").arg(t.toString().left(40)));
        if (type->code != 0 && !codes.contains(type->code))
            codes.append(type->code);
        anyOfTheSites = anyOfTheSites || type->code != 0;
    }

    // The rules are optional: a missing or null value counts as no rules, while any other value
    // that is no list is refused.
    QVector<QRegularExpression> patterns;
    const QVariant rules = query.value(QStringLiteral("rules"));
    if (rules.isValid() && !rules.isNull() && rules.userType() != QMetaType::QVariantList)
        return refused(QStringLiteral("\"rules\" is not a list"));
    if (rules.toList().size() > kMostRules)
        return refused(QStringLiteral("more than %1 rules").arg(kMostRules));
    for (const QVariant &r : rules.toList()) {
        const QVariantMap rule = r.toMap();
        // Each accepted rule adds one pattern, so this is the rule's position counted from 1, for
        // the messages.
        const int n = patterns.size() + 1;
        if (rule.value(QStringLiteral("type")).toString() != QLatin1String("Description"))
            return refused(QStringLiteral("rule %1 is not of the type \"Description\"").arg(n));
        const QVariant tags = rule.value(QStringLiteral("tagList"));
        // Matching ignores case. An empty text is a valid pattern and matches every description.
        const QRegularExpression pattern(tags.toString(), QRegularExpression::CaseInsensitiveOption);
        // The order of the tests matters: type and length come first, so a text over the limit is
        // turned away before isValid looks at it as a pattern.
        if (tags.userType() != QMetaType::QString || tags.toString().size() > kLongestPattern || !pattern.isValid())
            return refused(QStringLiteral("rule %1: \"tagList\" is no pattern of at most %2 characters")
                               .arg(n)
                               .arg(kLongestPattern));
        patterns.append(pattern);
    }

    // A valid search for types the cameras do not raise gets an empty, successful reply. Returning
    // here also means the storage is not asked with an empty list of codes. The test stands after
    // the rule checks, so a bad rule is reported even when there is no storage.
    if (!m_storage || !anyOfTheSites)
        return reply;
    // "UTC" steps in when the site names no zone. A name that QTimeZone does not know gives an
    // invalid zone instead, which is why validity is tested again where a time is formatted.
    const QTimeZone zone(m_site.server().value(QLatin1String("timeZone")).toString(QStringLiteral("UTC")).toUtf8());
    struct Found
    {
        // The sort keys are kept beside the finished row, so that sorting need not read them back
        // out of the variant map.
        qint64 start;
        // The camera's position in the searched list, not an id; it decides between events that
        // start in the same millisecond.
        int camera;
        QVariantMap row;
    };
    QVector<Found> found;
    const QStringList cameras = searchedCameras(user, query.value(QStringLiteral("devices")).toList());
    for (int i = 0; i < cameras.size(); ++i) {
        const SiteDescription::Camera *camera = m_site.camera(cameras[i]);
        if (!camera)
            continue; // an inserted camera: the recorder has none of its events
        const QString deviceName = camera->facts.value(QLatin1String("name")).toString();
        const SiteDescription::Station *station = m_site.station(camera->station);
        // A camera without a known station is listed under the server's own name.
        const QString stationName = station ? station->facts.value(QLatin1String("name")).toString()
                                            : m_site.server().value(QLatin1String("name")).toString();
        QString error; // a camera the recorder never recorded has no location: no events
        for (const SiteEvent &e : m_storage->events(cameras[i], start, end, codes, &error)) {
            const SearchType *type = searchTypeOfCode(e.type);
            // The window applies to an event's start, with both ends included. An event that began
            // before the window is left out even if it runs on into it. An event whose code has no
            // row in kSearchTypes has no name to show and is left out too.
            if (e.startMs < start || e.startMs > end || !type)
                continue;
            // The text the rules are matched against as well as a column of the row. A motion
            // event from 1000 to 3500 ms on a camera named Door reads "Motion detection on Door
            // (2.5 s)". A change to this wording changes which events a client's patterns find.
            const QString description = QStringLiteral("%1 on %2 (%3 s)")
                                            .arg(QLatin1String(type->name), deviceName)
                                            .arg((e.endMs - e.startMs) / 1000.0);
            // An event must satisfy all patterns, each of which may match anywhere in the
            // description. Without rules, all_of over an empty range is true and the event stays.
            if (!std::all_of(patterns.cbegin(), patterns.cend(),
                             [&](const QRegularExpression &p) { return p.match(description).hasMatch(); }))
                continue;
            // The "time" text is in the server's zone; "timestamp" carries the same moment as
            // plain milliseconds, free of any zone.
            const QDateTime local = QDateTime::fromMSecsSinceEpoch(e.startMs, zone.isValid() ? zone : QTimeZone::utc());
            found.append({e.startMs, i,
                          QVariantMap{{QStringLiteral("stationName"), stationName},
                                      {QStringLiteral("deviceName"), deviceName},
                                      {QStringLiteral("eventType"), QLatin1String(type->name)},
                                      {QStringLiteral("time"), local.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"))},
                                      {QStringLiteral("description"), description},
                                      {QStringLiteral("deviceID"), cameras[i]},
                                      {QStringLiteral("timestamp"), e.startMs},
                                      {QStringLiteral("type"), e.type}}});
        }
    }
    // The oldest first; of two starting together, the site's camera order.
    std::stable_sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        // The sort is stable, so events of one camera with the same start keep the order in which
        // the storage gave them.
        return a.start != b.start ? a.start < b.start : a.camera < b.camera;
    });
    QVariantList rows;
    // The cut comes after the sort, so the rows kept are the oldest across all cameras, not those
    // of the cameras read first.
    for (int i = 0; i < found.size() && i < kMostResults; ++i)
        rows.append(found[i].row);
    reply.insert(QStringLiteral("events"), rows);
    // Compares the full number of hits, so exactly kMostResults hits are not reported as
    // truncated.
    reply.insert(QStringLiteral("truncated"), found.size() > kMostResults);
    return reply;
}

// ---- security events -----------------------------------------------------------------------------

namespace {
// The security events the agents on the site's cameras reported: minutes before the server started,
// the camera, the type (0 brute-force attack, 1 cyber attack, 2 quarantine event) and the record.
struct SecurityRecord
{
    // Subtracted from m_securityBase at search time, so a record's moment moves with that base and
    // is not a fixed date.
    int minutesAgo;
    const char *camera;
    int type;
    // The initialisers in the table below are positional and the fields here share one type, so a
    // swapped pair would still compile and show up only as wrong columns.
    const char *messageType, *seqNum, *ruleId, *peerIP, *deviceIP, *originatorIP, *direction, *deviceRole, *peerPath,
        *peerPort;
};
const SecurityRecord kSecurityRecords[] = {
    {50, "C_1", 0, "Login failure", "1001", "BF-22", "203.0.113.7", "192.168.10.11", "203.0.113.7", "Inbound",
     "Server", "203.0.113.7:51522/login", "203.0.113.7:80"},
    {40, "C_1", 0, "Login failure", "1002", "BF-22", "203.0.113.7", "192.168.10.11", "203.0.113.7", "Inbound",
     "Server", "203.0.113.7:51530/login", "203.0.113.7:80"},
    {30, "C_2", 1, "Exploit attempt", "2001", "CA-105", "198.51.100.23", "192.168.10.12", "198.51.100.23",
     "Inbound", "Server", "198.51.100.23:40112/cgi-bin/admin", "198.51.100.23:443"},
    {20, "C_1", 2, "File quarantined", "3001", "QT-7", "192.0.2.45", "192.168.10.11", "192.168.10.11", "Outbound",
     "Client", "update.example.net:443/fw.bin", "192.0.2.45:443"},
};
// The keys of a result row. Three lists share one index: this one, kSecurityRuleTypes and the
// values built in securityEventSearch. Index 2, for instance, is "ruleId", "RuleId" and
// record.ruleId. A new field must go into the same place in all three.
const char *const kSecurityFields[] = {"messageType", "seqNum", "ruleId", "peerIPAddress", "deviceIPAddress",
                                       "originatorIPAddress", "direction", "deviceRole", "domainPeerAndPortPath",
                                       "peerIPAndServerPort"};
// The rule types naming a field, in the order of kSecurityFields.
const char *const kSecurityRuleTypes[] = {"MessageType", "SeqNum", "RuleId", "PeerIPAddress", "DeviceIPAddress",
                                          "OriginatorIPAddress", "Direction", "DeviceRole", "DomainPeerAndPortPath",
                                          "PeerIPAndServerPort"};
constexpr int kMostTags = 3;
} // namespace

// Has the same frame as eventSearch but reads the table above instead of the storage. Types are
// numbers, rules are plain tags looked for in chosen fields, and the reply has no "truncated" key,
// as the rows are not cut to a limit.
QVariantMap SiteServer::securityEventSearch(const QString &user, const QVariantMap &query) const
{
    QVariantMap reply{{QStringLiteral("searchID"), query.value(QStringLiteral("searchID"))},
                      {QStringLiteral("events"), QVariantList()},
                      {QStringLiteral("error"), QString()}};
    const auto refused = [&reply](const QString &why) {
        reply.insert(QStringLiteral("error"), why);
        return reply;
    };
    qint64 start = 0, end = 0;
    const QString badScope = searchScopeOf(query, &start, &end);
    if (!badScope.isEmpty())
        return refused(badScope);

    const QVariant typeList = query.value(QStringLiteral("types"));
    QVector<int> types;
    for (const QVariant &t : typeList.toList()) {
        bool number = false;
        // Read as a floating-point number so that a fraction is caught rather than cut off: 1.5
        // becomes 1 as an int, the two differ, and the type is refused. A text such as "2"
        // converts and is accepted.
        const double value = t.toDouble(&number);
        const int type = int(value);
        if (!number || value != type || type < 0 || type > 2)
            return refused(QStringLiteral("\"%1\" is no security event type").arg(t.toString().left(40)));
        types.append(type);
    }

    // Each rule: the fields it looks in (indexes of kSecurityFields) and its tags.
    struct Rule
    {
        QVector<int> fields;
        QStringList tags;
    };
    // Filled completely before any record is looked at, so a bad last rule refuses the search just
    // as a bad first one does.
    QVector<Rule> rules;
    const QVariant ruleList = query.value(QStringLiteral("rules"));
    if (ruleList.isValid() && !ruleList.isNull() && ruleList.userType() != QMetaType::QVariantList)
        return refused(QStringLiteral("\"rules\" is not a list"));
    if (ruleList.toList().size() > kMostRules)
        return refused(QStringLiteral("more than %1 rules").arg(kMostRules));
    for (const QVariant &r : ruleList.toList()) {
        const QVariantMap rule = r.toMap();
        const int n = rules.size() + 1;
        const QVariant type = rule.value(QStringLiteral("type"));
        Rule made;
        // Three cases: a text other than "All" must be the exact name of one field; "All" or the
        // number 0 looks in all fields; anything else is refused. The text "0" falls under the
        // first case and is refused, as no field has that name.
        if (type.userType() == QMetaType::QString && type.toString() != QLatin1String("All")) {
            for (int f = 0; f < int(std::size(kSecurityRuleTypes)); ++f)
                if (type.toString() == QLatin1String(kSecurityRuleTypes[f]))
                    made.fields.append(f);
            if (made.fields.isEmpty())
                return refused(QStringLiteral("rule %1 names no field of a security event").arg(n));
        } else if (type.userType() == QMetaType::QString || (type.canConvert<int>() && type.toInt() == 0 && type.toDouble() == 0)) {
            // Lists all the indexes, so that matching below needs no special case for "All".
            for (int f = 0; f < int(std::size(kSecurityFields)); ++f)
                made.fields.append(f);
        } else {
            return refused(QStringLiteral("rule %1 names no field of a security event").arg(n));
        }
        const QVariant tags = rule.value(QStringLiteral("tagList"));
        const QVariantList tagList = tags.toList();
        // Collects the verdict on the list and its tags, so one message covers a value that is no
        // list, too many tags, a tag that is no text and a tag that is too long. A missing
        // "tagList" fails here too, while an empty list passes.
        bool texts = (tags.userType() == QMetaType::QVariantList || tags.userType() == QMetaType::QStringList)
                     && tagList.size() <= kMostTags;
        for (const QVariant &t : tagList) {
            texts = texts && t.userType() == QMetaType::QString && t.toString().size() <= kLongestPattern;
            made.tags.append(t.toString());
        }
        if (!texts)
            return refused(QStringLiteral("rule %1: \"tagList\" is no list of at most %2 texts of at most %3 characters")
                               .arg(n)
                               .arg(kMostTags)
                               .arg(kLongestPattern));
        rules.append(made);
    }

    const QTimeZone zone(m_site.server().value(QLatin1String("timeZone")).toString(QStringLiteral("UTC")).toUtf8());
    const QStringList cameras = searchedCameras(user, query.value(QStringLiteral("devices")).toList());
    struct Found
    {
        qint64 at;
        QVariantMap row;
    };
    QVector<Found> found;
    for (const SecurityRecord &record : kSecurityRecords) {
        // The table counts in minutes: 50 of them put the record 3,000,000 ms before
        // m_securityBase. The factor is widened to 64 bits before it is multiplied.
        const qint64 at = m_securityBase - qint64(record.minutesAgo) * 60000;
        const QString nodeId = QLatin1String(record.camera);
        // Both ends of the window count as inside. The camera must be among those searchedCameras
        // returned, which covers the user's selection and the user's right to view in one test.
        if (at < start || at > end || !types.contains(record.type) || !cameras.contains(nodeId))
            continue;
        // Must follow the order of kSecurityFields: the rules index this list with their field
        // numbers, and the row below takes its columns from it.
        const QStringList values{QLatin1String(record.messageType), QLatin1String(record.seqNum),
                                 QLatin1String(record.ruleId), QLatin1String(record.peerIP),
                                 QLatin1String(record.deviceIP), QLatin1String(record.originatorIP),
                                 QLatin1String(record.direction), QLatin1String(record.deviceRole),
                                 QLatin1String(record.peerPath), QLatin1String(record.peerPort)};
        // All rules must hold; within one rule a single tag in a single field is enough. A rule
        // for "All" with the tags "login" and "exploit" therefore keeps records holding either
        // word anywhere, while two rules with one tag each need both words.
        const bool matches = std::all_of(rules.cbegin(), rules.cend(), [&values](const Rule &rule) {
            // A rule without tags sets no condition. Without this early return the loops would
            // find nothing and the rule would drop all records.
            if (rule.tags.isEmpty())
                return true;
            for (int f : rule.fields)
                for (const QString &tag : rule.tags)
                    if (values[f].contains(tag, Qt::CaseInsensitive))
                        return true;
            return false;
        });
        if (!matches)
            continue;
        const SiteDescription::Camera *camera = m_site.camera(nodeId);
        const SiteDescription::Station *station = camera ? m_site.station(camera->station) : nullptr;
        // Unlike in eventSearch, "eventType" is the number itself and not a name.
        QVariantMap row{
            {QStringLiteral("stationName"), station ? station->facts.value(QLatin1String("name")).toString()
                                                    : m_site.server().value(QLatin1String("name")).toString()},
            {QStringLiteral("deviceName"), camera ? camera->facts.value(QLatin1String("name")).toString() : nodeId},
            {QStringLiteral("eventType"), record.type},
            {QStringLiteral("time"), QDateTime::fromMSecsSinceEpoch(at, zone.isValid() ? zone : QTimeZone::utc())
                                         .toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"))},
            {QStringLiteral("deviceID"), nodeId},
            {QStringLiteral("timestamp"), at}};
        for (int f = 0; f < int(std::size(kSecurityFields)); ++f)
            row.insert(QLatin1String(kSecurityFields[f]), values[f]);
        found.append({at, row});
    }
    // Oldest first. Records at the same moment keep their order in the table, as the sort is
    // stable.
    std::stable_sort(found.begin(), found.end(), [](const Found &a, const Found &b) { return a.at < b.at; });
    QVariantList rows;
    for (const Found &f : qAsConst(found))
        rows.append(f.row);
    reply.insert(QStringLiteral("events"), rows);
    return reply;
}

// ---- alarms --------------------------------------------------------------------------------------

namespace {
// A status travels as its index here in requests and as its text in an alarm. Index 0 is the state
// that alarms() lists and that leaves a sounding alarm sounding, so the order of the list is part
// of its meaning.
const QStringList kAlarmStatuses{QStringLiteral("New"), QStringLiteral("In progress"), QStringLiteral("False alarm"),
                                 QStringLiteral("Close")};
constexpr int kMaxAlarmIds = 5000;
constexpr int kMaxAlarmComment = 1024;
} // namespace

// One camera the user may not view hides the whole alarm. An alarm with no cameras is visible, as
// all_of over an empty list is true. The alarm-operation right is a separate test that the callers
// make first.
bool SiteServer::mayViewAlarm(const QString &user, const Alarm &a) const
{
    return std::all_of(a.cameras.begin(), a.cameras.end(), [&](const QString &c) { return mayView(user, c); });
}

// An empty text means that no alarm has this id. The lookup takes no user, so viewing rights play
// no part in it.
QString SiteServer::alarmStatus(const QString &alarmId) const
{
    for (const Alarm &a : m_alarms)
        if (a.id == alarmId)
            return a.status;
    return QString();
}

// Gives the same zone, fallback to UTC and format as the "time" column of the searches, so that
// times in an alarm's history read alike.
QString SiteServer::serverTimeText(qint64 utcMs) const
{
    const QTimeZone zone(m_site.server().value(QLatin1String("timeZone")).toString(QStringLiteral("UTC")).toUtf8());
    return QDateTime::fromMSecsSinceEpoch(utcMs, zone.isValid() ? zone : QTimeZone::utc())
        .toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
}

// The one form in which an alarm goes out, for both alarms() and alarmSearch. The search also
// matches its criteria against this record, so what a user sees is what the tags are compared
// with.
QVariantMap SiteServer::alarmRecord(const Alarm &a) const
{
    const SiteDescription::Camera *source = m_site.camera(a.source);
    // Stays empty for a source the site does not know as a camera; the record then shows the
    // source's id, as it does for a camera with an empty name.
    const QString sourceName = source ? source->facts.value(QLatin1String("name")).toString() : QString();
    return {{QStringLiteral("alarmId"), a.id},
            {QStringLiteral("name"), a.name},
            {QStringLiteral("source"), a.source},
            {QStringLiteral("sourceName"), sourceName.isEmpty() ? a.source : sourceName},
            {QStringLiteral("eventType"), a.eventType},
            {QStringLiteral("time"), a.time},
            {QStringLiteral("atMs"), a.atMs},
            {QStringLiteral("status"), a.status},
            {QStringLiteral("sounding"), a.sounding},
            {QStringLiteral("cameras"), a.cameras},
            {QStringLiteral("timecardId"), a.timecard}};
}

// Lists the alarms nobody has taken up yet, those whose status is still "New". A user without the
// alarm-operation right gets an empty list and no error, unlike in the other alarm requests.
QVariantMap SiteServer::alarms(const QString &user) const
{
    QVariantList list;
    if (may(user, kAlarmOperation)) {
        for (const Alarm &a : m_alarms) {
            if (a.status != kAlarmStatuses[0] || !mayViewAlarm(user, a))
                continue;
            list.append(alarmRecord(a));
        }
    }
    return {{QStringLiteral("alarms"), list}};
}

// Works in two passes: the first checks the whole request, the second changes the alarms. Nothing
// may be changed before the last check, or a refusal would leave some of the alarms altered.
QVariantMap SiteServer::updateAlarms(const QString &user, const QVariantMap &change)
{
    const auto refuse = [](const QString &why) {
        return QVariantMap{{QStringLiteral("results"), QVariantList()}, {QStringLiteral("error"), why}};
    };
    if (!may(user, kAlarmOperation))
        return refuse(QStringLiteral("no alarm-operation right"));
    const QVariant ids = change.value(QStringLiteral("alarmIds"));
    if (ids.userType() != QMetaType::QVariantList && ids.userType() != QMetaType::QStringList)
        return refuse(QStringLiteral("alarmIds is no list"));
    const QVariantList idList = ids.toList();
    if (idList.isEmpty())
        return refuse(QStringLiteral("no alarm named"));
    if (idList.size() > kMaxAlarmIds)
        return refuse(QStringLiteral("more than %1 alarms").arg(kMaxAlarmIds));
    bool ok = false;
    // A missing status does not convert and is refused, so a request cannot slip through as 0,
    // "New". The upper limit follows the length of kAlarmStatuses.
    const int status = change.value(QStringLiteral("status")).toInt(&ok);
    if (!ok || status < 0 || status >= kAlarmStatuses.size())
        return refuse(QStringLiteral("no such status"));
    if (change.value(QStringLiteral("comment")).toString().size() > kMaxAlarmComment)
        return refuse(QStringLiteral("comment too long"));
    // a list naming what is no alarm the user may see (a mistyped or forged id) changes none
    for (const QVariant &id : idList) {
        const QString alarmId = id.toString();
        if (std::none_of(m_alarms.begin(), m_alarms.end(),
                         [&](const Alarm &a) { return a.id == alarmId && mayViewAlarm(user, a); }))
            return refuse(QStringLiteral("no such alarm: \"%1\"")
                              .arg(alarmId.size() > 64 ? alarmId.left(64) + QStringLiteral("...") : alarmId));
    }
    QVariantList results;
    // An id named twice is handled twice: the alarm gets two history entries and the reply two
    // results.
    for (const QVariant &id : idList) {
        for (Alarm &a : m_alarms) {
            // The first pass is content with one visible alarm of this id; testing again here
            // holds the right to view to each alarm that is actually changed.
            if (a.id != id.toString() || !mayViewAlarm(user, a))
                continue;
            a.status = kAlarmStatuses[status];
            // Any status but "New" silences the alarm. Setting it back to "New" does not start the
            // sound again, it leaves the flag as it is.
            if (status != 0)
                a.sounding = false;
            // Each change is kept with who made it, when, the new status and the comment, which is
            // empty if none was sent. alarmHistory hands these entries out.
            a.history.append({{QStringLiteral("modifier"), user},
                              {QStringLiteral("time"), serverTimeText(QDateTime::currentMSecsSinceEpoch())},
                              {QStringLiteral("status"), a.status},
                              {QStringLiteral("comment"), change.value(QStringLiteral("comment")).toString()}});
            results.append(QVariantMap{{QStringLiteral("alarmId"), a.id}, {QStringLiteral("status"), a.status}});
        }
    }
    return {{QStringLiteral("results"), results}, {QStringLiteral("error"), QString()}};
}

namespace {
// A search names at most this many stations, criteria and tags of a criterion.
constexpr int kMostRelayPaths = 1000;
constexpr int kMostAlarmRules = 20;
constexpr int kMostAlarmTags = 20;
constexpr int kLongestTag = 1024;

// The ids of a list of "0" .. "<count - 1>" texts (or numbers): false for anything else or none.
bool idsOf(const QVariant &list, int count, QVector<bool> *chosen)
{
    // Both list types are taken, since a list made only of texts can arrive as a QStringList.
    if (list.userType() != QMetaType::QVariantList && list.userType() != QMetaType::QStringList)
        return false;
    // Sizes the result to count flags, so the caller can index it with any valid id. With count 3,
    // the list ["0", "2", "2"] gives true, false, true.
    chosen->fill(false, count);
    for (const QVariant &v : list.toList()) {
        bool number = false;
        // Going through the text lets 1 and "1" count alike, while 1.5 becomes "1.5", fails to
        // parse and refuses the list.
        const int id = v.toString().toInt(&number);
        if (!number || id < 0 || id >= count)
            return false;
        (*chosen)[id] = true;
    }
    // An empty list chooses nothing and counts as an error, not as a choice of everything.
    return !list.toList().isEmpty();
}
} // namespace

// Checks the whole request before the first alarm is looked at, then filters by trigger, status,
// window, right to view and criteria. It has its own window checks because its request carries
// neither devices nor event types, which searchScopeOf insists on.
QVariantMap SiteServer::alarmSearch(const QString &user, const QVariantMap &query) const
{
    QVariantMap reply{{QStringLiteral("alarms"), QVariantList()}, {QStringLiteral("error"), QString()}};
    const auto refused = [&reply](const QString &why) {
        reply.insert(QStringLiteral("error"), why);
        return reply;
    };
    if (!may(user, kAlarmOperation))
        return refused(QStringLiteral("no alarm-operation right"));
    QVector<bool> triggers, statuses;
    if (!idsOf(query.value(QStringLiteral("triggerTypes")), 3, &triggers))
        return refused(QStringLiteral("the trigger types are no list of 0 to 2"));
    if (!idsOf(query.value(QStringLiteral("statuses")), kAlarmStatuses.size(), &statuses))
        return refused(QStringLiteral("the statuses are no list of 0 to 3"));
    const qint64 start = timeOf(query.value(QStringLiteral("start"))), end = timeOf(query.value(QStringLiteral("end")));
    if (start < 0 || end < 0)
        return refused(QStringLiteral("the window's start and end are not whole milliseconds from 0"));
    if (end < start)
        return refused(QStringLiteral("the window ends before it starts"));
    if (end - start > kLongestSearchMs)
        return refused(QStringLiteral("the window is longer than 366 days"));
    // The list must be present, but it may be empty; the search then succeeds with no alarms.
    const QVariant relayPaths = query.value(QStringLiteral("relayPaths"));
    if (relayPaths.userType() != QMetaType::QVariantList && relayPaths.userType() != QMetaType::QStringList)
        return refused(QStringLiteral("\"relayPaths\" is not a list"));
    if (relayPaths.toList().size() > kMostRelayPaths)
        return refused(QStringLiteral("more than %1 stations").arg(kMostRelayPaths));

    // each criterion: 0 the alarm's name, 1 its trigger source; its tags, one of which the field holds
    QVector<QPair<int, QStringList>> rules;
    const QVariant ruleList = query.value(QStringLiteral("rules"));
    if (ruleList.isValid() && !ruleList.isNull() && ruleList.userType() != QMetaType::QVariantList)
        return refused(QStringLiteral("\"rules\" is not a list"));
    if (ruleList.toList().size() > kMostAlarmRules)
        return refused(QStringLiteral("more than %1 criteria").arg(kMostAlarmRules));
    for (const QVariant &r : ruleList.toList()) {
        const QVariantMap rule = r.toMap();
        const int n = rules.size() + 1;
        bool number = false;
        // Read through its text like the ids above, so both 1 and "1" are accepted.
        const int type = rule.value(QStringLiteral("type")).toString().toInt(&number);
        if (!number || (type != 0 && type != 1))
            return refused(QStringLiteral("criterion %1 is neither of a name nor of a trigger source").arg(n));
        const QVariant tags = rule.value(QStringLiteral("tagList"));
        if (tags.userType() != QMetaType::QVariantList && tags.userType() != QMetaType::QStringList)
            return refused(QStringLiteral("criterion %1 has no tag list").arg(n));
        const QStringList tagList = tags.toStringList();
        if (tagList.size() > kMostAlarmTags)
            return refused(QStringLiteral("criterion %1 has more than %2 tags").arg(n).arg(kMostAlarmTags));
        for (const QString &t : tagList)
            if (t.size() > kLongestTag)
                return refused(QStringLiteral("a tag of criterion %1 is over %2 characters").arg(n).arg(kLongestTag));
        // A criterion without tags must not be kept: any_of over no tags is false, so it would
        // reject every alarm instead of setting no condition.
        if (!tagList.isEmpty())
            rules.append({type, tagList});
    }

    // the site's alarms are all the local server's (relay path "")
    if (!relayPaths.toStringList().contains(QString()))
        return reply;
    // Holds pointers into m_alarms, which is sound because this const method does not change that
    // container while they are in use.
    QVector<const Alarm *> found;
    for (const Alarm &a : m_alarms) {
        // Turns the stored text back into its index. A text outside kAlarmStatuses gives -1, which
        // is tested below before statuses is indexed.
        const int status = kAlarmStatuses.indexOf(a.status);
        // The range tests must stay in front of the lookups they guard, since triggers and
        // statuses hold just the flags that idsOf sized.
        if (a.trigger < 0 || a.trigger >= triggers.size() || !triggers[a.trigger] || status < 0 || !statuses[status]
            || a.atMs < start || a.atMs > end || !mayViewAlarm(user, a))
            continue;
        const QVariantMap record = alarmRecord(a);
        // Criteria are joined by "and", the tags of one criterion by "or". A name criterion with
        // "door" and "gate" plus a source criterion with "lobby" finds alarms whose name holds
        // either word and whose source name holds the third.
        const bool matches = std::all_of(rules.begin(), rules.end(), [&](const QPair<int, QStringList> &rule) {
            const QString field = record.value(rule.first == 0 ? QStringLiteral("name") : QStringLiteral("sourceName")).toString();
            return std::any_of(rule.second.begin(), rule.second.end(),
                               [&](const QString &tag) { return field.contains(tag, Qt::CaseInsensitive); });
        });
        if (matches)
            found.append(&a);
    }
    // Newest first, the reverse of the event searches. Alarms of the same moment keep their order
    // in m_alarms.
    std::stable_sort(found.begin(), found.end(), [](const Alarm *a, const Alarm *b) { return a->atMs > b->atMs; });
    QVariantList list;
    for (const Alarm *a : found)
        list.append(alarmRecord(*a));
    reply.insert(QStringLiteral("alarms"), list);
    return reply;
}

// Gives the same answer, "no such alarm", for an unknown id and for an alarm the user may not
// view, so the reply does not reveal which it was.
QVariantMap SiteServer::alarmHistory(const QString &user, const QString &alarmId) const
{
    QVariantMap reply{{QStringLiteral("alarmId"), alarmId}, {QStringLiteral("changeLogs"), QVariantList()},
                      {QStringLiteral("error"), QString()}};
    if (!may(user, kAlarmOperation)) {
        reply.insert(QStringLiteral("error"), QStringLiteral("no alarm-operation right"));
        return reply;
    }
    for (const Alarm &a : m_alarms) {
        if (a.id != alarmId || !mayViewAlarm(user, a))
            continue;
        QVariantList logs;
        // The entries keep their stored order, and updateAlarms appends, so a later change stands
        // after an earlier one.
        for (const QVariantMap &h : a.history)
            logs.append(h);
        reply.insert(QStringLiteral("changeLogs"), logs);
        return reply;
    }
    reply.insert(QStringLiteral("error"), QStringLiteral("no such alarm"));
    return reply;
}

// With the last entry at 1000, a second one in the same millisecond gets 1001; if the clock is
// then set back to 900, the next gets 1002. Under a burst or a corrected clock the times can thus
// run ahead of the real time.
void SiteServer::addLog(int type, const QString &typeName, const QString &user, const QString &description)
{
    // The category is not set here. logSearch filters on it, so the value a LogRecord starts with
    // decides which category masks find the entry.
    LogRecord r;
    // one a millisecond at least, so that the order of the log is its order in time
    r.time = std::max(QDateTime::currentMSecsSinceEpoch(), m_logs.isEmpty() ? qint64(0) : m_logs.last().time + 1);
    r.type = type;
    r.typeName = typeName;
    r.severity = QStringLiteral("Low");
    r.status = QStringLiteral("Success");
    r.user = user;
    r.description = description;
    // Appended before the trimming below, so the entry just written is among those that stay.
    m_logs.append(r);
    // the oldest go first: a long run of clients must not grow the log without end
    if (m_logs.size() > kMostLogs)
        m_logs.remove(0, m_logs.size() - kMostLogs);
}

namespace {
// The operations the clients record, and the log type each belongs to.
struct Operation
{
    // Must be exactly the name a client sends; it also opens the entry's description.
    const char *name;
    // The number that logSearch compares with its "type" filter. The value 0 means "any type"
    // there, so an operation with that number could not be searched for on its own.
    int type;
    const char *typeName;
};
constexpr Operation kOperations[] = {
    {"AddMonitorCamera", 18, "Live"},           {"UpdMonitorCamera", 18, "Live"},
    {"DelMonitorCamera", 18, "Live"},           {"AddEMap", 23, "E-Map"},
    {"UpdEMap", 23, "E-Map"},                   {"DelEMap", 23, "E-Map"},
    {"ShowData", 19, "Data brennix"},           {"PPTZControl", 22, "PPTZ"},
    {"StopAlarmSound", 8, "Alarm management"},  {"CloseAlarmNotificationPanel", 8, "Alarm management"},
};
constexpr int kMostParams = 16;
constexpr int kLongestParam = 1024;

// One parameter of an operation as text: a text, number or flag, alone or as the "param" of a
// record whose "type" is a short text; empty (and why) for anything else.
QString paramText(const QVariant &v, QString *why)
{
    // On failure the returned text is empty, but an empty parameter is valid too. The caller must
    // therefore tell the two apart by whether the reason was filled in.
    QVariant value = v;
    if (v.userType() == QMetaType::QVariantMap) {
        const QVariantMap record = v.toMap();
        const QVariant type = record.value(QStringLiteral("type"));
        // The type is optional and is only checked; it does not become part of the logged text.
        if (type.isValid() && !type.isNull() && (type.userType() != QMetaType::QString || type.toString().size() > 32)) {
            *why = QStringLiteral("a parameter's type is no short text");
            return QString();
        }
        // Tested apart from the value, so a record lacking the key gets its own message, while a
        // null "param" is refused further down as no text, number or flag.
        if (!record.contains(QStringLiteral("param"))) {
            *why = QStringLiteral("a parameter record has no \"param\"");
            return QString();
        }
        // Just one level is unwrapped. A record inside "param" falls to the default case below and
        // is refused.
        value = record.value(QStringLiteral("param"));
    }
    QString text;
    switch (value.userType()) {
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        text = value.toString();
        break;
    default:
        *why = QStringLiteral("a parameter is no text, number or flag");
        return QString();
    }
    if (text.size() > kLongestParam) {
        *why = QStringLiteral("a parameter is longer than %1 characters").arg(kLongestParam);
        return QString();
    }
    // Refuses line breaks and tabs among others, so a parameter cannot break an entry's
    // description into several lines.
    if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; })) {
        *why = QStringLiteral("a parameter holds a control character");
        return QString();
    }
    return text;
}
} // namespace

// Accepts only the operations in kOperations and writes one log entry for each accepted request.
// Any refusal returns before addLog, so a request with one bad parameter among good ones leaves no
// trace in the log.
QVariantMap SiteServer::operationLog(const QString &user, const QVariantMap &request)
{
    const QVariant nameValue = request.value(QStringLiteral("name"));
    // A name that is no text becomes empty, matches no operation and is refused like an unknown
    // one. The reply repeats at most 64 characters of it.
    const QString name = nameValue.userType() == QMetaType::QString ? nameValue.toString() : QString();
    QVariantMap reply{{QStringLiteral("name"), name.left(64)}, {QStringLiteral("accepted"), false}};
    const auto refused = [&reply](const QString &why) {
        reply.insert(QStringLiteral("error"), why);
        return reply;
    };
    const Operation *operation = nullptr;
    for (const Operation &o : kOperations)
        if (name == QLatin1String(o.name))
            operation = &o;
    if (!operation)
        return refused(QStringLiteral("\"%1\" is no operation the log keeps").arg(name.left(64)));
    // Parameters may be missing or null; the entry then reads as the name with empty brackets.
    const QVariant params = request.value(QStringLiteral("params"));
    if (params.isValid() && !params.isNull() && params.userType() != QMetaType::QVariantList)
        return refused(QStringLiteral("the parameters are no list"));
    const QVariantList list = params.toList();
    if (list.size() > kMostParams)
        return refused(QStringLiteral("more than %1 parameters").arg(kMostParams));
    QStringList texts;
    for (const QVariant &p : list) {
        QString why;
        const QString text = paramText(p, &why);
        // Tests the reason and not the text, because an empty text is a valid parameter.
        if (!why.isEmpty())
            return refused(why);
        texts.append(text);
    }
    // "AddEMap" with the parameters 3 and "Hall" is logged as "AddEMap(3; Hall)".
    const QString description = name + QLatin1Char('(') + texts.join(QStringLiteral("; ")) + QLatin1Char(')');
    // The entry is written before the signal goes out, so a receiver that reads the log on
    // operationLogged already finds it.
    addLog(operation->type, QLatin1String(operation->typeName), user, description);
    emit operationLogged(user, description);
    reply.insert(QStringLiteral("accepted"), true);
    reply.insert(QStringLiteral("error"), QString());
    return reply;
}

// Rows come in the order of m_logs, which addLog keeps in order of time. Times are given as
// milliseconds with the server's zone name beside them, leaving the formatting to the receiver.
QVariantMap SiteServer::logSearch(const QVariantMap &query) const
{
    const QVariant id = query.value(QStringLiteral("searchID"));
    bool startOk = false;
    bool endOk = false;
    const qint64 start = query.value(QStringLiteral("start")).toLongLong(&startOk);
    const qint64 end = query.value(QStringLiteral("end")).toLongLong(&endOk);
    // Only missing or unreadable times are an error. A window that ends before it starts simply
    // finds nothing, as no entry can pass both comparisons.
    if (!startOk || !endOk)
        return QVariantMap{{QStringLiteral("searchID"), id},
                           {QStringLiteral("logs"), QVariantList()},
                           {QStringLiteral("error"), QStringLiteral("a log search needs a start and an end time")}};
    // A bit mask: the default 7 is 1 + 2 + 4 and covers the three lowest bits. It applies when the
    // key is missing; a category of 0 shares no bit with any entry and finds none.
    const int category = query.value(QStringLiteral("category"), 7).toInt();
    // A missing type reads as 0, which leaves entries of all types in.
    const int type = query.value(QStringLiteral("type")).toInt();
    QVariantList logs;
    for (const LogRecord &r : m_logs) {
        // A mask of 6 (2 + 4) keeps an entry of category 2, as 2 & 6 is 2, and drops one of
        // category 1, as 1 & 6 is 0. Both ends of the window are included.
        if (!(r.category & category) || (type != 0 && r.type != type) || r.time < start || r.time > end)
            continue;
        logs.append(QVariantMap{{QStringLiteral("Time"), r.time},
                                {QStringLiteral("Category"), QStringLiteral("Operation")},
                                {QStringLiteral("Type"), r.typeName},
                                {QStringLiteral("Severity"), r.severity},
                                {QStringLiteral("Status"), r.status},
                                {QStringLiteral("User"), r.user},
                                {QStringLiteral("Description"), r.description}});
    }
    return QVariantMap{{QStringLiteral("searchID"), id}, {QStringLiteral("logs"), logs},
                       {QStringLiteral("timeZone"), m_site.server().value(QLatin1String("timeZone")).toString(QStringLiteral("UTC"))}};
}
