// The site server's recording groups, the cameras inserted from the found devices and the
// schedules they record by (SiteProtocol.h). Every request is checked before anything changes: a
// refused one changes nothing and its answer says why.
#include "SiteServer.h"

#include "SiteProtocol.h"

#include <algorithm>

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The permission numbers of the user-management plug-in that these changes need.
constexpr int kDeviceSettings = 17;
constexpr int kRecordingOptionsSettings = 18;

// The path kinds of a recording path (the views' RecordingPathType).
enum PathType { LocalPath = 0, NetHostPath = 1, NetDomainPath = 2 };

// The schedule kinds a setter applies (the views' RecordingScheduleType).
enum ScheduleType { Continuous = 0, Event = 1, Customize = 2, NotRecording = 5 };

// Longer paths than the server's file system takes are refused.
constexpr int kMaxPathLength = 260;

// Backslashes for slashes, each run of them one (but the two that start a network path), none at
// the end.
QString normalisedPath(QString path)
{
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const bool network = path.startsWith(QLatin1String("\\\\"));
    QString out;
    for (const QChar c : qAsConst(path)) {
        if (c == QLatin1Char('\\') && out.endsWith(QLatin1Char('\\')) && !(network && out.size() == 1))
            continue;
        out += c;
    }
    while (out.size() > 2 && out.endsWith(QLatin1Char('\\')))
        out.chop(1);
    return out;
}

// The folders below a volume's root: none empty, "." or "..", and no character a folder name cannot
// hold.
bool foldersAreNames(const QString &rest)
{
    for (const QString &folder : rest.split(QLatin1Char('\\'))) {
        if (folder.isEmpty() || folder == QLatin1String(".") || folder == QLatin1String(".."))
            return false;
        for (const QChar c : folder)
            if (c.unicode() < 0x20 || QStringLiteral("<>:\"|?*").contains(c))
                return false;
    }
    return true;
}

QVariantMap groupAnswer(const QString &op, bool success, const QString &groupId, const QString &error)
{
    return QVariantMap{{QStringLiteral("op"), op},
                       {QStringLiteral("success"), success},
                       {QStringLiteral("groupID"), groupId},
                       {QStringLiteral("error"), error}};
}

} // namespace

bool SiteServer::may(const QString &user, int permission) const
{
    const SiteDescription::User *u = m_site.user(user);
    return u && u->permissions.contains(QJsonValue(permission));
}

bool SiteServer::mayView(const QString &user, const QString &nodeId) const
{
    if (m_site.mayView(user, nodeId))
        return true;
    // An inserted camera is the user's when the user sees every camera of the site.
    const SiteDescription::User *u = m_site.user(user);
    if (!user.isEmpty() && !(u && u->allCameras))
        return false;
    for (const QVariantMap &c : m_inserted)
        if (c.value(QStringLiteral("nodeID")).toString() == nodeId)
            return true;
    return false;
}

QVariantList SiteServer::insertedCameras(const QString &user) const
{
    // Nothing but the server records them: they record while their schedule is continuous.
    QVariantList out;
    for (QVariantMap c : m_inserted) {
        const QString nodeId = c.value(QStringLiteral("nodeID")).toString();
        if (!mayView(user, nodeId))
            continue;
        c.insert(QStringLiteral("recording"), m_schedules.value(nodeId).value(QStringLiteral("type"), -1).toInt() == Continuous);
        out.append(c);
    }
    return out;
}

int SiteServer::groupIndex(const QVariant &id) const
{
    const QString text = id.toString();
    for (int i = 0; i < m_groups.size(); ++i)
        if (!text.isEmpty() && m_groups[i].id == text)
            return i;
    return -1;
}

QVariantMap SiteServer::recordingGroups(const QString &user) const
{
    QVariantList groups;
    for (const RecordingGroup &g : m_groups) {
        QStringList cameras;
        for (const QString &c : g.cameras)
            if (mayView(user, c))
                cameras.append(c);
        groups.append(QVariantMap{{QStringLiteral("idRole"), g.id},
                                  {QStringLiteral("pathListRole"), g.paths},
                                  {QStringLiteral("nodeIdListRole"), cameras}});
    }
    return QVariantMap{{QStringLiteral("groups"), groups}};
}

QString SiteServer::recordingPath(const QVariant &pathValue, const QVariant &typeValue, QString *error) const
{
    bool typeOk = false;
    const int type = typeValue.toInt(&typeOk);
    const QString path = normalisedPath(pathValue.toString().trimmed());
    if (!typeOk || (type != LocalPath && type != NetHostPath && type != NetDomainPath)) {
        *error = QStringLiteral("unknown path type");
        return QString();
    }
    if (path.isEmpty() || path.size() > kMaxPathLength) {
        *error = QStringLiteral("no path, or a path too long");
        return QString();
    }
    // A local path is a folder under a drive of the server's own volumes; a network path is a
    // network volume's share or a folder in it.
    for (const QJsonValue &v : qAsConst(m_volumes)) {
        const QJsonObject volume = v.toObject();
        const bool nas = volume.value(QLatin1String("isNASRole")).toBool();
        const QString root = normalisedPath(volume.value(QLatin1String("rootPathRole")).toString());
        if (root.isEmpty() || nas != (type != LocalPath))
            continue;
        if (nas && path.compare(root, Qt::CaseInsensitive) == 0)
            return path;
        const QString prefix = root + QLatin1Char('\\');
        if (path.startsWith(prefix, Qt::CaseInsensitive) && foldersAreNames(path.mid(prefix.size())))
            return path;
    }
    *error = QStringLiteral("\"%1\" is no folder of the server's %2 volumes")
                 .arg(path, type == LocalPath ? QStringLiteral("local") : QStringLiteral("network"));
    return QString();
}

QVariantMap SiteServer::changeRecordingGroups(const QString &user, const QVariantMap &change)
{
    const QString op = change.value(QStringLiteral("op")).toString();
    if (!may(user, kRecordingOptionsSettings))
        return groupAnswer(op, false, QString(), QStringLiteral("not allowed to change recording groups"));
    QString error;
    if (op == QLatin1String("add")) {
        const QString name = change.value(QStringLiteral("name")).toString().trimmed();
        const QString path = recordingPath(change.value(QStringLiteral("path")), change.value(QStringLiteral("pathType")), &error);
        if (name.isEmpty())
            return groupAnswer(op, false, QString(), QStringLiteral("a group needs a name"));
        if (path.isEmpty())
            return groupAnswer(op, false, QString(), error);
        const QString id = QString::number(++m_lastGroupNumber);
        m_groups.append({id, name, {path}, {}});
        return groupAnswer(op, true, id, QString());
    }
    if (op == QLatin1String("addPath")) {
        const int at = groupIndex(change.value(QStringLiteral("groupID")));
        const QString id = change.value(QStringLiteral("groupID")).toString();
        if (at < 0)
            return groupAnswer(op, false, id, QStringLiteral("no such group"));
        const QString path = recordingPath(change.value(QStringLiteral("path")), change.value(QStringLiteral("pathType")), &error);
        if (path.isEmpty())
            return groupAnswer(op, false, id, error);
        if (!m_groups[at].paths.contains(path, Qt::CaseInsensitive))
            m_groups[at].paths.append(path);
        return groupAnswer(op, true, id, QString());
    }
    if (op == QLatin1String("removePaths")) {
        // Every pair is checked before any path goes; a path the group no longer has is gone already.
        const QVariantList ids = change.value(QStringLiteral("groupIDs")).toList();
        const QVariantList paths = change.value(QStringLiteral("paths")).toList();
        if (ids.isEmpty() || ids.size() != paths.size())
            return groupAnswer(op, false, QString(), QStringLiteral("groups and paths do not pair up"));
        QVector<int> at;
        for (const QVariant &id : ids) {
            at.append(groupIndex(id));
            if (at.constLast() < 0)
                return groupAnswer(op, false, id.toString(), QStringLiteral("no such group"));
        }
        for (int i = 0; i < at.size(); ++i) {
            QStringList &kept = m_groups[at[i]].paths;
            const QString path = normalisedPath(paths[i].toString().trimmed());
            for (int k = kept.size() - 1; k >= 0; --k)
                if (kept[k].compare(path, Qt::CaseInsensitive) == 0)
                    kept.removeAt(k);
        }
        return groupAnswer(op, true, QString(), QString());
    }
    return groupAnswer(op, false, QString(), QStringLiteral("unknown change"));
}

// A channel of a found device becomes a camera of the site. The server reaches the device with the
// credentials its authorisation accepted, so the device's status decides: an authorised device is
// added connected, an offline one whose credentials were kept only when the request says so.
QVariantMap SiteServer::insertCamera(const QString &user, const QVariantMap &request)
{
    const bool byUrl = request.value(QStringLiteral("byUrl")).toBool();
    const QString ip = request.value(QStringLiteral("ip")).toString().trimmed();
    const QString channelText = byUrl ? QStringLiteral("1") : request.value(QStringLiteral("channel")).toString();
    const QVariant portValue = request.value(QStringLiteral("port"));
    auto answer = [&](const QString &code, const QString &camId = QString()) {
        return QVariantMap{{QStringLiteral("returnCode"), code},
                           {QStringLiteral("camID"), camId},
                           {QStringLiteral("camIP"), ip},
                           {QStringLiteral("camPort"), portValue},
                           {QStringLiteral("channel"), channelText}};
    };
    bool portOk = false, channelOk = false;
    const int port = portValue.toInt(&portOk);
    const int channel = channelText.toInt(&channelOk);
    const QString name = request.value(QStringLiteral("name")).toString().trimmed();
    const int group = groupIndex(request.value(QStringLiteral("groupID")));
    if (!may(user, kDeviceSettings) || name.isEmpty() || ip.isEmpty() || !portOk || port < 1 || port > 65535
        || !channelOk || channel < 1 || group < 0)
        return answer(SiteProtocol::InsertCode::Refused);
    QJsonObject device;
    for (const QJsonValue &v : qAsConst(m_found)) {
        const QJsonObject d = v.toObject();
        if (d.value(QLatin1String("ipRole")).toString() == ip && d.value(QLatin1String("portRole")).toInt() == port)
            device = d;
    }
    if (device.isEmpty())
        return answer(SiteProtocol::InsertCode::Unreachable);
    if (channel > qMax(1, device.value(QLatin1String("channelNumRole")).toInt(1)))
        return answer(SiteProtocol::InsertCode::Refused);
    const int status = device.value(QLatin1String("statusRole")).toInt();
    const bool offline = status == OfflineAuthed && request.value(QStringLiteral("offlineAuthed")).toBool();
    if (status == Disconnected || (status == OfflineAuthed && !offline))
        return answer(SiteProtocol::InsertCode::Unreachable);
    if (status != AuthSuccess && !offline)
        return answer(SiteProtocol::InsertCode::NotAuthorised);
    for (const QVariantMap &c : qAsConst(m_inserted))
        if (c.value(QStringLiteral("ip")).toString() == ip && c.value(QStringLiteral("port")).toInt() == port
            && c.value(QStringLiteral("channel")).toInt() == channel)
            return answer(SiteProtocol::InsertCode::AlreadyAdded);
    const QString nodeId = QStringLiteral("C_%1").arg(++m_lastCameraNumber);
    m_inserted.append(QVariantMap{{QStringLiteral("nodeID"), nodeId},
                                  {QStringLiteral("station"), QString()},
                                  {QStringLiteral("name"), name},
                                  {QStringLiteral("type"), 1},
                                  {QStringLiteral("connected"), !offline},
                                  {QStringLiteral("ip"), ip},
                                  {QStringLiteral("brand"), device.value(QLatin1String("brandNameRole")).toString().toUpper()},
                                  {QStringLiteral("port"), port},
                                  {QStringLiteral("channel"), channel}});
    m_groups[group].cameras.append(nodeId);
    m_topologies.clear(); // every user's topology that lists it
    return answer(QStringLiteral("0"), nodeId);
}

QVariantMap SiteServer::setSchedule(const QString &user, const QVariantMap &request)
{
    bool typeOk = false;
    const int type = request.value(QStringLiteral("type")).toInt(&typeOk);
    const QString content = request.value(QStringLiteral("content")).toString();
    auto refused = [&](const QString &error) {
        return QVariantMap{{QStringLiteral("type"), request.value(QStringLiteral("type"))},
                           {QStringLiteral("success"), false},
                           {QStringLiteral("error"), error}};
    };
    if (!may(user, kRecordingOptionsSettings))
        return refused(QStringLiteral("not allowed to change schedules"));
    if (!typeOk || (type != Continuous && type != Event && type != Customize && type != NotRecording))
        return refused(QStringLiteral("unknown schedule type"));
    if (type == Customize) {
        const QJsonDocument weekly = QJsonDocument::fromJson(content.toUtf8());
        if (weekly.isNull() || weekly.isEmpty())
            return refused(QStringLiteral("a customised schedule needs its weekly schedule"));
    }
    QStringList cameras;
    for (const QVariant &v : request.value(QStringLiteral("pairs")).toList()) {
        const QVariantMap pair = v.toMap();
        const int group = groupIndex(pair.value(QStringLiteral("GrpID")));
        const QString camera = pair.value(QStringLiteral("Name")).toString();
        if (group < 0 || !m_groups[group].cameras.contains(camera) || !mayView(user, camera))
            return refused(QStringLiteral("camera \"%1\" is not in recording group \"%2\"")
                               .arg(camera, pair.value(QStringLiteral("GrpID")).toString()));
        cameras.append(camera);
    }
    const QVariantMap schedule{{QStringLiteral("type"), type},
                               {QStringLiteral("content"), type == Customize ? content : QString()}};
    for (const QString &camera : qAsConst(cameras))
        m_schedules.insert(camera, schedule);
    m_currentSchedule = schedule;
    m_topologies.clear(); // an inserted camera's recording follows its schedule
    return QVariantMap{{QStringLiteral("type"), type}, {QStringLiteral("success"), true}, {QStringLiteral("error"), QString()}};
}

// ---- network storage -----------------------------------------------------------------------------

namespace {
// The answers of the NAS requests (the views' NASResultCode).
enum NasResult { NasOk = 0, NasLogonFailed = 1, NasServerExists = 2, NasDirFailed = 3, NasCapacityFailed = 4 };

// "\\host\a\b" as its host and its folder under the share's root ("a\b"; "" for the root); false for
// a path of another form.
bool splitNasPath(const QString &path, QString *host, QString *folder)
{
    if (!path.startsWith(QLatin1String("\\\\")))
        return false;
    const QStringList parts = path.mid(2).split(QLatin1Char('\\'));
    if (parts.isEmpty() || parts.first().isEmpty() || parts.mid(1).contains(QString()))
        return false;
    *host = parts.first();
    *folder = parts.mid(1).join(QLatin1Char('\\'));
    return true;
}
} // namespace

// The NAS servers kept, as the server lists them: their logons without the passwords, which it
// keeps to itself.
QVariantList SiteServer::nasServers() const
{
    QVariantList out;
    for (const QJsonValue &v : m_nasServers) {
        QVariantMap server = v.toObject().toVariantMap();
        server.insert(QStringLiteral("passwordRole"), QString());
        out.append(server);
    }
    return out;
}

// The network storage at that host of the site's network that takes the logon (the domain and the
// user name without case, the password as it is; no password: the one kept with a NAS server of
// that host and user); empty when none does.
QJsonObject SiteServer::nasLogon(const QString &host, QVariantMap logon) const
{
    if (logon.value(QStringLiteral("password")).toString().isEmpty()) {
        for (const QJsonValue &v : m_nasServers) {
            const QJsonObject kept = v.toObject();
            if (kept.value(QLatin1String("nameRole")).toString().compare(host, Qt::CaseInsensitive) == 0
                && kept.value(QLatin1String("userNameRole")).toString().compare(
                       logon.value(QStringLiteral("user")).toString(), Qt::CaseInsensitive) == 0)
                logon.insert(QStringLiteral("password"), kept.value(QLatin1String("passwordRole")).toString());
        }
    }
    for (const QJsonValue &v : m_site.section("networkStorage").toArray()) {
        const QJsonObject nas = v.toObject();
        const QJsonObject account = nas.value(QLatin1String("account")).toObject();
        if (nas.value(QLatin1String("host")).toString().compare(host, Qt::CaseInsensitive) == 0
            && account.value(QLatin1String("logonDomain")).toString().compare(
                   logon.value(QStringLiteral("logonDomain")).toString(), Qt::CaseInsensitive) == 0
            && account.value(QLatin1String("user")).toString().compare(logon.value(QStringLiteral("user")).toString(),
                                                                      Qt::CaseInsensitive) == 0
            && account.value(QLatin1String("password")).toString() == logon.value(QStringLiteral("password")).toString())
            return nas;
    }
    return QJsonObject();
}

// A NAS server the server keeps for its recording paths, once its logon is taken; one already kept
// (by its host) is refused.
QVariantMap SiteServer::addNasServer(const QString &user, const QVariantMap &request)
{
    const QString host = request.value(QStringLiteral("host")).toString().trimmed();
    auto answer = [this](int result, const QString &id) {
        return QVariantMap{{QStringLiteral("result"), result},
                           {QStringLiteral("srvId"), id},
                           {QStringLiteral("servers"), nasServers()}};
    };
    if (!may(user, kRecordingOptionsSettings))
        return answer(NasLogonFailed, QString());
    for (const QJsonValue &v : qAsConst(m_nasServers))
        if (v.toObject().value(QLatin1String("nameRole")).toString().compare(host, Qt::CaseInsensitive) == 0)
            return answer(NasServerExists, QString());
    if (host.isEmpty() || request.value(QStringLiteral("password")).toString().isEmpty()
        || nasLogon(host, request).isEmpty())
        return answer(NasLogonFailed, QString());
    const QString id = QStringLiteral("NAS_%1").arg(++m_lastNasNumber);
    m_nasServers.append(QJsonObject{{QStringLiteral("idRole"), id},
                                    {QStringLiteral("nameRole"), host},
                                    {QStringLiteral("logonDomainRole"), request.value(QStringLiteral("logonDomain")).toString()},
                                    {QStringLiteral("userNameRole"), request.value(QStringLiteral("user")).toString()},
                                    {QStringLiteral("passwordRole"), request.value(QStringLiteral("password")).toString()}});
    return answer(NasOk, id);
}

// The folders in a folder of a network storage (its "folders", paths under the share's root), in
// the order the storage lists them.
QVariantMap SiteServer::nasDir(const QVariantMap &request) const
{
    const QString path = request.value(QStringLiteral("path")).toString();
    QString host, folder;
    QVariantList folders;
    const QJsonObject nas = splitNasPath(path, &host, &folder) ? nasLogon(host, request) : QJsonObject();
    bool found = !nas.isEmpty() && folder.isEmpty();
    for (const QJsonValue &v : nas.value(QLatin1String("folders")).toArray()) {
        const QString f = v.toString();
        found = found || f.compare(folder, Qt::CaseInsensitive) == 0;
        const int cut = f.lastIndexOf(QLatin1Char('\\'));
        if ((cut < 0 ? QString() : f.left(cut)).compare(folder, Qt::CaseInsensitive) == 0)
            folders.append(f.mid(cut + 1));
    }
    return QVariantMap{{QStringLiteral("result"), found ? NasOk : NasDirFailed},
                       {QStringLiteral("path"), path},
                       {QStringLiteral("folders"), found ? folders : QVariantList()}};
}

// The size of the storage a path lies on and what of it is used (kilobytes).
QVariantMap SiteServer::nasCapacity(const QVariantMap &request) const
{
    const QString path = request.value(QStringLiteral("path")).toString();
    QString host, folder;
    const QJsonObject nas = splitNasPath(path, &host, &folder) ? nasLogon(host, request) : QJsonObject();
    const double total = nas.value(QLatin1String("sizeKb")).toDouble();
    const double available = nas.value(QLatin1String("availableKb")).toDouble();
    return QVariantMap{{QStringLiteral("result"), nas.isEmpty() ? NasCapacityFailed : NasOk},
                       {QStringLiteral("path"), path},
                       {QStringLiteral("total"), total},
                       {QStringLiteral("used"), total - available}};
}

// A folder of a network storage becomes a volume of the server (a network one), which recording
// groups may then record into.
QVariantMap SiteServer::addNasPath(const QString &user, const QVariantMap &request)
{
    const QString path = request.value(QStringLiteral("path")).toString();
    auto answer = [&](bool success, const QString &error) {
        return QVariantMap{{QStringLiteral("success"), success},
                           {QStringLiteral("path"), path},
                           {QStringLiteral("error"), error},
                           {QStringLiteral("volumes"), m_volumes.toVariantList()}};
    };
    if (!may(user, kRecordingOptionsSettings))
        return answer(false, QStringLiteral("not allowed to change volumes"));
    QString host, folder;
    const QJsonObject nas = splitNasPath(path, &host, &folder) ? nasLogon(host, request) : QJsonObject();
    bool found = false;
    for (const QJsonValue &v : nas.value(QLatin1String("folders")).toArray())
        found = found || v.toString().compare(folder, Qt::CaseInsensitive) == 0;
    if (!found)
        return answer(false, QStringLiteral("no folder of a network storage that takes the logon"));
    for (const QJsonValue &v : qAsConst(m_volumes))
        if (v.toObject().value(QLatin1String("rootPathRole")).toString().compare(path, Qt::CaseInsensitive) == 0)
            return answer(true, QString());
    m_volumes.append(QJsonObject{
        {QStringLiteral("rootPathRole"), path},
        {QStringLiteral("sizeRole"), QString::number(qint64(nas.value(QLatin1String("sizeKb")).toDouble()))},
        {QStringLiteral("availableSizeRole"), QString::number(qint64(nas.value(QLatin1String("availableKb")).toDouble()))},
        {QStringLiteral("isSystemRole"), false},
        {QStringLiteral("isNASRole"), true},
        {QStringLiteral("isRecoverRole"), false}});
    return answer(true, QString());
}

// ---- schedule templates --------------------------------------------------------------------------

namespace {
// Template names are as long as the views let them be typed.
constexpr int kMaxTemplateName = 256;

// Where the template of that name stands among a kind's (-1: nowhere); names compare without case.
int templateIndex(const QJsonArray &templates, const QString &name)
{
    for (int i = 0; i < templates.size(); ++i)
        if (templates[i].toObject().value(QLatin1String("nameRole")).toString().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QJsonObject templateRecord(const QString &name, const QString &content)
{
    return QJsonObject{{QStringLiteral("nameRole"), name}, {QStringLiteral("contentRole"), content}};
}
} // namespace

// "add" a template, "update" one (its name and content), "delete" one, "rollback" an update (the
// template now named newName gets back oldName and the content, or comes back when it was deleted
// since) or set the "content" of one by name (made when there is none, as the customised schedule's
// is). A content is a weekly schedule: a JSON object with its "Rectangles".
QVariantMap SiteServer::changeScheduleTemplate(const QString &user, const QVariantMap &change)
{
    const QString op = change.value(QStringLiteral("op")).toString();
    const QString type = change.value(QStringLiteral("type")).toString();
    const QString name = change.value(QStringLiteral("name")).toString().trimmed();
    const QString oldName = change.value(QStringLiteral("oldName")).toString().trimmed();
    const QString newName = change.value(QStringLiteral("newName")).toString().trimmed();
    const QString content = change.value(QStringLiteral("content")).toString();
    QJsonArray &templates = m_templates[type];
    auto answer = [&](bool success, bool exists, const QString &error) {
        return QVariantMap{{QStringLiteral("op"), op},
                           {QStringLiteral("type"), type},
                           {QStringLiteral("success"), success},
                           {QStringLiteral("exists"), exists},
                           {QStringLiteral("name"), name},
                           {QStringLiteral("oldName"), oldName},
                           {QStringLiteral("newName"), newName},
                           {QStringLiteral("content"), content},
                           {QStringLiteral("error"), error},
                           {QStringLiteral("templates"), templates.toVariantList()}};
    };
    if (!may(user, kRecordingOptionsSettings))
        return answer(false, false, QStringLiteral("not allowed to change schedule templates"));
    if (type.isEmpty())
        return answer(false, false, QStringLiteral("no schedule kind"));
    const bool named = op == QLatin1String("add") || op == QLatin1String("delete") || op == QLatin1String("content");
    const QString wanted = named ? name : newName;
    if (wanted.isEmpty() || wanted.size() > kMaxTemplateName || (!named && oldName.isEmpty()))
        return answer(false, false, QStringLiteral("no template name, or one too long"));
    if (op != QLatin1String("delete")) {
        const QJsonObject weekly = QJsonDocument::fromJson(content.toUtf8()).object();
        if (!weekly.value(QLatin1String("Rectangles")).isArray())
            return answer(false, false, QStringLiteral("the content is no weekly schedule"));
    }
    if (op == QLatin1String("add")) {
        if (templateIndex(templates, name) >= 0)
            return answer(false, true, QStringLiteral("a template of that name exists"));
        templates.append(templateRecord(name, content));
    } else if (op == QLatin1String("update")) {
        const int at = templateIndex(templates, oldName);
        if (at < 0)
            return answer(false, false, QStringLiteral("no such template"));
        const int other = templateIndex(templates, newName);
        if (other >= 0 && other != at)
            return answer(false, true, QStringLiteral("a template of that name exists"));
        templates[at] = templateRecord(newName, content);
    } else if (op == QLatin1String("delete")) {
        const int at = templateIndex(templates, name);
        if (at < 0)
            return answer(false, false, QStringLiteral("no such template"));
        templates.removeAt(at);
    } else if (op == QLatin1String("rollback")) {
        const int at = templateIndex(templates, newName);
        const int other = templateIndex(templates, oldName);
        if (other >= 0 && other != at)
            return answer(false, true, QStringLiteral("a template of that name exists"));
        if (at < 0)
            templates.append(templateRecord(oldName, content));
        else
            templates[at] = templateRecord(oldName, content);
    } else if (op == QLatin1String("content")) {
        const int at = templateIndex(templates, name);
        if (at < 0)
            templates.append(templateRecord(name, content));
        else
            templates[at] = templateRecord(templates[at].toObject().value(QLatin1String("nameRole")).toString(), content);
    } else {
        return answer(false, false, QStringLiteral("unknown change"));
    }
    return answer(true, false, QString());
}

// ---- bookmarks -----------------------------------------------------------------------------------

namespace {
constexpr int kMaxBookmarkText = 1024;
constexpr qint64 kLongestBookmarkMs = qint64(6) * 3600 * 1000;
} // namespace

QVariantMap SiteServer::bookmarkRow(const Bookmark &b, const QString &cameraName)
{
    return QVariantMap{{QStringLiteral("id"), b.id},
                       {QStringLiteral("cameraID"), b.camera},
                       {QStringLiteral("cameraName"), cameraName},
                       {QStringLiteral("locationID"), b.location},
                       {QStringLiteral("start"), b.start},
                       {QStringLiteral("end"), b.end},
                       {QStringLiteral("name"), b.name},
                       {QStringLiteral("creator"), b.creator},
                       {QStringLiteral("description"), b.description}};
}

QVariantMap SiteServer::bookmarks(const QString &user, const QVariantMap &query) const
{
    const QString location = query.value(QStringLiteral("locationID")).toString();
    qint64 start = 0, end = 0;
    const QString badWindow = windowOf(query, &start, &end);
    QVariantList rows;
    const QString nodeId = cameraOfLocation(location);
    if (badWindow.isEmpty() && !nodeId.isEmpty() && mayView(user, nodeId)) {
        const SiteDescription::Camera *camera = m_site.camera(nodeId);
        const QString name = camera ? camera->facts.value(QLatin1String("name")).toString() : nodeId;
        for (const Bookmark &b : m_bookmarks)
            if (b.camera == nodeId && b.end >= start && b.start <= end)
                rows.append(bookmarkRow(b, name));
    }
    return QVariantMap{{QStringLiteral("uid"), query.value(QStringLiteral("uid"))},
                       {QStringLiteral("locationID"), location},
                       {QStringLiteral("bookmarks"), rows},
                       {QStringLiteral("error"), badWindow}};
}

QVariantMap SiteServer::recentBookmarks(const QString &user, const QVariantMap &query) const
{
    // A cell's drop-down asks for a handful; more than this is no drop-down's question.
    constexpr int kMostRecent = 100;
    const QString location = query.value(QStringLiteral("locationID")).toString();
    const QVariant asked = query.value(QStringLiteral("count"));
    bool whole = false;
    const double count = asked.toDouble(&whole);
    QString why;
    if (asked.userType() == QMetaType::QString || !whole || count != double(qint64(count)) || count < 1
        || count > kMostRecent)
        why = QStringLiteral("count is no whole number from 1 to %1").arg(kMostRecent);
    QVariantList rows;
    const QString nodeId = cameraOfLocation(location);
    if (why.isEmpty() && !nodeId.isEmpty() && mayView(user, nodeId)) {
        const SiteDescription::Camera *camera = m_site.camera(nodeId);
        const QString name = camera ? camera->facts.value(QLatin1String("name")).toString() : nodeId;
        QVector<const Bookmark *> mine;
        for (const Bookmark &b : m_bookmarks)
            if (b.camera == nodeId)
                mine.append(&b);
        // The latest start first; of two starting together, the one added later.
        std::stable_sort(mine.begin(), mine.end(), [](const Bookmark *a, const Bookmark *b) { return a->start < b->start; });
        for (int i = mine.size() - 1; i >= 0 && rows.size() < int(count); --i)
            rows.append(bookmarkRow(*mine[i], name));
    }
    return QVariantMap{{QStringLiteral("locationID"), location},
                       {QStringLiteral("bookmarks"), rows},
                       {QStringLiteral("error"), why}};
}

// Adding names the cameras by their records {CameraID, LocationID}: each camera the user may see
// gets one bookmark over the span, each other one is answered by name (its id when the user may
// not know it). Deleting takes bookmark ids: a bookmark of a camera the user may not see is
// answered as failed, as an unknown id is. The creator is the signed-in user, whatever the request
// says.
QVariantMap SiteServer::changeBookmarks(const QString &user, const QVariantMap &change)
{
    const QString op = change.value(QStringLiteral("op")).toString();
    QVariantMap reply{{QStringLiteral("op"), op}, {QStringLiteral("failed"), QVariantList()},
                      {QStringLiteral("ids"), QVariantList()}, {QStringLiteral("error"), QString()}};
    auto refused = [&reply](const QString &why, const QVariantList &failed) {
        reply.insert(QStringLiteral("error"), why);
        reply.insert(QStringLiteral("failed"), failed);
        return reply;
    };
    if (op == QLatin1String("add")) {
        const QVariantList records = change.value(QStringLiteral("records")).toList();
        QVariantList everyCamera;
        for (const QVariant &r : records)
            everyCamera.append(r.toMap().value(QStringLiteral("CameraID")).toString());
        qint64 start = 0, end = 0;
        QString why = windowOf(change, &start, &end);
        if (why.isEmpty() && end - start > kLongestBookmarkMs)
            why = QStringLiteral("a bookmark spans at most six hours");
        const QString name = change.value(QStringLiteral("name")).toString();
        const QString description = change.value(QStringLiteral("description")).toString();
        if (why.isEmpty() && (name.size() > kMaxBookmarkText || description.size() > kMaxBookmarkText))
            why = QStringLiteral("a bookmark's texts are at most %1 characters").arg(kMaxBookmarkText);
        if (why.isEmpty() && records.isEmpty())
            why = QStringLiteral("no cameras");
        if (!why.isEmpty())
            return refused(why, everyCamera);
        QVariantList failed, ids;
        for (const QVariant &r : records) {
            const QVariantMap record = r.toMap();
            const QString camera = record.value(QStringLiteral("CameraID")).toString();
            const QString location = record.value(QStringLiteral("LocationID")).toString();
            if (camera.isEmpty() || !mayView(user, camera) || cameraOfLocation(location) != camera) {
                // A camera the user may see is named; another keeps the id it was asked by.
                const SiteDescription::Camera *known = mayView(user, camera) ? m_site.camera(camera) : nullptr;
                failed.append(known ? known->facts.value(QLatin1String("name")).toString() : camera);
                continue;
            }
            const QString id = QStringLiteral("BM_%1").arg(++m_lastBookmarkNumber);
            m_bookmarks.append({id, camera, location, start, end, name, user, description});
            ids.append(id);
        }
        reply.insert(QStringLiteral("failed"), failed);
        reply.insert(QStringLiteral("ids"), ids);
        return reply;
    }
    if (op == QLatin1String("delete")) {
        QVariantList failed;
        for (const QVariant &v : change.value(QStringLiteral("ids")).toList()) {
            const QString id = v.toString();
            int at = -1;
            for (int i = 0; i < m_bookmarks.size() && at < 0; ++i)
                if (m_bookmarks[i].id == id && mayView(user, m_bookmarks[i].camera))
                    at = i;
            if (at < 0)
                failed.append(id);
            else
                m_bookmarks.removeAt(at);
        }
        reply.insert(QStringLiteral("failed"), failed);
        return reply;
    }
    return refused(QStringLiteral("unknown change"), QVariantList());
}
