#include "SitePluginSupport.h"

// ---- export --------------------------------------------------------------------------------------

struct SiteExportMediaPlugin::Task
{
    Queue *queue = nullptr;     // the list it is in
    QString id;
    qint64 start = 0, end = 0;
    QVariantList cameras;
    int status = Standby;
    int camera = 0;             // the camera being fetched
    double cameraShare = 0;     // progress of that camera's clip, 0-1
    QString folder;             // the export folder the task writes into
    QString baseName;
    QString span; // "_<start>-<end>", the clips' names after the camera's
    QPointer<QNetworkReply> reply;
    std::unique_ptr<QFile> file; // the clip being written, under its part name
    QString target;             // the name it gets once whole
    QString unfit;              // why the task cannot run (an alarm without moment or cameras)
};

SiteExportMediaPlugin::SiteExportMediaPlugin()
{
    m_timeline.progressChanged = &SiteExportMediaPlugin::progressChanged;
    m_timeline.statusChanged = &SiteExportMediaPlugin::taskStatusChanged;
    m_alarms.progressChanged = &SiteExportMediaPlugin::alarmTaskProgressChanged;
    m_alarms.statusChanged = &SiteExportMediaPlugin::alarmTaskStatusChanged;
}

SiteExportMediaPlugin::~SiteExportMediaPlugin()
{
    for (Queue *q : {&m_timeline, &m_alarms})
        for (Task *t : qAsConst(q->tasks)) {
            stop(*t);
            delete t;
        }
}

bool SiteExportMediaPlugin::onInit(QQmlContext *context)
{
    m_context = context;
    return true;
}

void SiteExportMediaPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::ServerInfo && ok)
        m_server = reply;
}

IKRVNTreeModel *SiteExportMediaPlugin::modelOf(Queue &queue)
{
    return listModel(&queue.model, "exportTask", this);
}

QObject *SiteExportMediaPlugin::getTaskModel()
{
    return modelOf(m_timeline);
}

QObject *SiteExportMediaPlugin::getAlarmTaskModel()
{
    return modelOf(m_alarms);
}

bool SiteExportMediaPlugin::fileNameAllowed(const QString &name)
{
    if (name.trimmed().isEmpty() || name.size() > 200 || name.contains(QLatin1Char('/')) ||
        name.contains(QLatin1Char('\\')) || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

QString SiteExportMediaPlugin::exportPath(const QString &locationId, const QString &relayPath, qint64 start, qint64 end)
{
    // Location Loc<n> is the media server's location n - 1.
    bool numbered = false;
    const int n = locationId.startsWith(QLatin1String("Loc")) ? locationId.mid(3).toInt(&numbered) : 0;
    if (!numbered || n < 1 || locationId.mid(3) != QString::number(n))
        return QString();
    return QStringLiteral("/Media/Export?location=%1&relay=%2&start=%3&end=%4")
        .arg(n - 1)
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(relayPath, "/")))
        .arg(start)
        .arg(end);
}

SiteExportMediaPlugin::Task *SiteExportMediaPlugin::queueTask(Queue &queue, qint64 start, qint64 end,
                                                              const QVariantList &cameras, const QString &name)
{
    auto *t = new Task;
    t->queue = &queue;
    t->id = QString::number(++queue.lastId);
    t->start = qMin(start, end);
    t->end = qMax(start, end);
    t->cameras = cameras;
    // The times as the server's clock shows them.
    const QTimeZone zone = zoneOf(m_server);
    const auto local = [&zone](qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, zone); };
    t->span = QStringLiteral("_%1-%2").arg(local(t->start).toString(QStringLiteral("yyyyMMdd_HHmmss")),
                                           local(t->end).toString(QStringLiteral("yyyyMMdd_HHmmss")));
    // The timeline's tasks are named after their first clip.
    t->baseName = name;
    if (name.isEmpty() && !cameras.isEmpty()) {
        t->baseName = cameras.first().toMap().value(QStringLiteral("cameraName")).toString() + t->span;
        if (cameras.size() > 1)
            t->baseName += QStringLiteral(" +%1").arg(cameras.size() - 1);
    }
    queue.tasks.append(t);
    modelOf(queue)->AppendItem(new FixtureRecordItem(QVariantMap{{QStringLiteral("idRole"), t->id},
                                                                 {QStringLiteral("baseNameRole"), t->baseName},
                                                                 {QStringLiteral("statusRole"), int(Standby)},
                                                                 {QStringLiteral("progressRole"), 0},
                                                                 {QStringLiteral("errTypeRole"), int(NoError)},
                                                                 {QStringLiteral("exportPathRole"), QString()}},
                                                     ModelFixtureBuilder::rolesOf(QStringLiteral("exportTask"))));
    return t;
}

bool SiteExportMediaPlugin::exportMedia(const QVariant &startTimestamp, const QVariant &endTimestamp, const QVariant &,
                                        const QVariant &cameras, const QVariant &)
{
    const QVariantList list = cameras.toList();
    if (m_timeline.tasks.size() >= kMaxTasks || list.isEmpty())
        return false;
    // Whole milliseconds, cut down: the views hand over times with fractions.
    const qint64 a = qint64(std::floor(startTimestamp.toDouble())), b = qint64(std::floor(endTimestamp.toDouble()));
    queueTask(m_timeline, a, b, list, QString());
    update(m_timeline);
    later(this, [this] { runNext(m_timeline); });
    return true;
}

namespace {
// Minutes around an alarm as a span in milliseconds: whole minutes of 0 to the most.
qint64 alarmMinutes(const QVariant &minutes)
{
    bool ok = false;
    const double m = minutes.toDouble(&ok);
    return ok && m > 0 ? qint64(std::min(std::floor(m), double(SiteExportMediaPlugin::kMaxAlarmMinutes))) * 60000 : 0;
}
} // namespace

bool SiteExportMediaPlugin::exportAlarmMedia(const QVariant &list, const QVariant &minutesBefore,
                                             const QVariant &minutesAfter, const QVariant &)
{
    const QVariantList alarms = list.toList();
    if (alarms.isEmpty() || m_alarms.tasks.size() + alarms.size() > kMaxTasks) {
        logError(QStringLiteral("ExportMediaPlugin: %1 alarms not exported (%2 tasks kept, at most %3)")
                     .arg(alarms.size())
                     .arg(m_alarms.tasks.size())
                     .arg(kMaxTasks));
        return false;
    }
    const qint64 before = alarmMinutes(minutesBefore), after = alarmMinutes(minutesAfter);
    for (const QVariant &v : alarms) {
        const QVariantMap alarm = v.toMap();
        const QString name = alarm.value(QStringLiteral("alarmName")).toString().left(200);
        bool timed = false;
        const double at = alarm.value(QStringLiteral("timestamp")).toDouble(&timed);
        const qint64 moment = timed && at >= 1 && at < 253402300799999.0 ? qint64(std::floor(at)) : 0;
        const QVariantList cameras = alarm.value(QStringLiteral("cameraList")).toList();
        Task *t = queueTask(m_alarms, moment - before, moment + after, cameras, name.isEmpty() ? QStringLiteral("?") : name);
        if (moment <= 0)
            t->unfit = QStringLiteral("alarm \"%1\" has no moment").arg(name);
        else if (cameras.isEmpty())
            t->unfit = QStringLiteral("alarm \"%1\" names no camera").arg(name);
        else if (before + after == 0)
            t->unfit = QStringLiteral("no minute around alarm \"%1\" to export").arg(name);
    }
    update(m_alarms);
    later(this, [this] { runNext(m_alarms); });
    return true;
}

SiteExportMediaPlugin::Task *SiteExportMediaPlugin::find(Queue &queue, const QString &id)
{
    for (Task *t : qAsConst(queue.tasks))
        if (t->id == id)
            return t;
    return nullptr;
}

void SiteExportMediaPlugin::set(const Task &task, const char *role, const QVariant &value)
{
    if (KRVNTreeItem *item = task.queue->model ? task.queue->model->FindItem(task.id, false) : nullptr)
        item->setData(QLatin1String(role), value);
}

void SiteExportMediaPlugin::update(Queue &queue)
{
    double sum = 0;
    bool waiting = false, failed = false, finished = false;
    for (const Task *t : qAsConst(queue.tasks)) {
        const double share = t->cameras.isEmpty() ? 0 : (t->camera + t->cameraShare) / t->cameras.size();
        sum += t->status == Finished ? 100 : 100 * share;
        waiting = waiting || t->status == Standby || t->status == Running;
        failed = failed || t->status == Failed;
        finished = finished || t->status == Finished;
    }
    const double progress = queue.tasks.isEmpty() ? 0 : sum / queue.tasks.size();
    const int status = waiting ? Running : failed ? Failed : finished ? Finished : Standby;
    if (!qFuzzyCompare(progress + 1, queue.progress + 1)) {
        queue.progress = progress;
        emit(this->*queue.progressChanged)();
    }
    if (status != queue.status) {
        queue.status = status;
        emit(this->*queue.statusChanged)();
    }
}

void SiteExportMediaPlugin::runNext(Queue &queue)
{
    for (const Task *t : qAsConst(queue.tasks))
        if (t->status == Running)
            return;
    for (Task *t : qAsConst(queue.tasks)) {
        if (t->status != Standby)
            continue;
        t->status = Running;
        t->camera = 0;
        t->cameraShare = 0;
        set(*t, "statusRole", int(Running));
        set(*t, "errTypeRole", int(NoError));
        if (!t->unfit.isEmpty())
            return fail(*t, Unknown, t->unfit);
        QObject *settings = m_context ? m_context->contextProperty(QStringLiteral("ClientSettingsPlugin")).value<QObject *>()
                                      : nullptr;
        const QString folder = settings ? settings->property("exportPath").toString() : QString();
        const QFileInfo info(folder);
        if (folder.isEmpty() || !info.isAbsolute() || !info.isDir() || !info.isWritable())
            return fail(*t, Io, QStringLiteral("the export folder \"%1\" is no writable folder").arg(folder));
        t->folder = QDir::cleanPath(info.absoluteFilePath());
        set(*t, "exportPathRole", t->folder);
        update(queue);
        fetch(*t);
        return;
    }
}

void SiteExportMediaPlugin::fetch(Task &task)
{
    if (task.camera >= task.cameras.size()) {
        task.status = Finished;
        task.cameraShare = 0;
        set(task, "statusRole", int(Finished));
        set(task, "progressRole", 100);
        update(*task.queue);
        Queue *queue = task.queue;
        later(this, [this, queue] { runNext(*queue); });
        return;
    }
    const QVariantMap camera = task.cameras[task.camera].toMap();
    const QString name = camera.value(QStringLiteral("cameraName")).toString();
    if (!fileNameAllowed(name))
        return fail(task, Unknown, QStringLiteral("camera name \"%1\" cannot name a clip").arg(name.left(80)));
    const QString path = exportPath(camera.value(QStringLiteral("locationId")).toString(),
                                    camera.value(QStringLiteral("relayPath")).toString(), task.start, task.end);
    if (path.isEmpty())
        return fail(task, Unknown, QStringLiteral("no recording location for camera \"%1\"").arg(name.left(80)));
    // The stand-in fetches from media servers on this machine only, in clear as the video items do.
    const QString host = m_server.value(QStringLiteral("address")).toString();
    const int port = m_server.value(QStringLiteral("httpPort")).toInt();
    if (host.isEmpty() || !QHostAddress(host).isLoopback() || port <= 0 || port > 65535)
        return fail(task, Connection, QStringLiteral("no media server on this machine"));
    const QString stem = name + task.span;
    // The part name is the task's own; an existing file of that name (or a link) is not written through.
    task.file = std::make_unique<QFile>(QStringLiteral("%1/.%2.part").arg(task.folder, stem));
    if (!task.file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        const QString why = task.file->errorString();
        task.file.reset();
        return fail(task, Io, QStringLiteral("%1: %2").arg(stem, why));
    }
    task.target = QStringLiteral("%1/%2.ts").arg(task.folder, stem);
    QObject *framework = m_context ? m_context->contextProperty(QStringLiteral("framework")).value<QObject *>() : nullptr;
    QNetworkRequest r(QUrl(QStringLiteral("http://%1:%2%3").arg(host).arg(port).arg(path)));
    const QByteArray user = framework ? framework->property("username").toString().toUtf8() : QByteArray();
    const QByteArray password = framework ? framework->property("password").toString().toUtf8() : QByteArray();
    r.setRawHeader("Authorization", "Basic " + (user + ':' + password).toBase64());
    if (framework && framework->property("authType").toString() == QLatin1String("ad"))
        r.setRawHeader("X-Auth-Kind", "ad");
    r.setTransferTimeout(30000);
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkReply *reply = m_network->get(r);
    task.reply = reply;
    const QString id = task.id;
    Queue *queue = task.queue;
    connect(reply, &QNetworkReply::readyRead, this, [this, queue, id, reply] {
        Task *t = find(*queue, id);
        if (!t || t->reply != reply || !t->file)
            return;
        const QByteArray data = reply->readAll();
        if (t->file->write(data) != data.size()) {
            const QString why = t->file->errorString();
            stop(*t);
            fail(*t, Io, why);
        }
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this, queue, id, reply](qint64 received, qint64 total) {
        Task *t = find(*queue, id);
        if (!t || t->reply != reply || total <= 0)
            return;
        t->cameraShare = double(received) / double(total);
        set(*t, "progressRole", qMin(99, int(100 * (t->camera + t->cameraShare) / t->cameras.size())));
        update(*queue);
    });
    connect(reply, &QNetworkReply::finished, this, [this, queue, id, reply] {
        reply->deleteLater();
        Task *t = find(*queue, id);
        if (!t || t->reply != reply)
            return;
        const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || code != 200) {
            const QString why = QStringLiteral("%1 %2").arg(code).arg(QString::fromUtf8(reply->readAll()).trimmed().left(200));
            stop(*t);
            const int type = code == 401 ? Authentication : code == 0 ? Connection : code == 404 ? Unknown : Io;
            return fail(*t, type, code == 0 ? reply->errorString() : why);
        }
        if (t->file) {
            t->file->write(reply->readAll());
            const bool flushed = t->file->flush() && t->file->error() == QFileDevice::NoError;
            t->file->close();
            // The clip keeps a free name: " (2)" and on when the name is taken.
            QString target = t->target;
            for (int n = 2; flushed && QFileInfo::exists(target) && n < 1000; ++n)
                target = t->target.left(t->target.size() - 3) + QStringLiteral(" (%1).ts").arg(n);
            if (!flushed || !t->file->rename(target)) {
                const QString why = t->file->errorString();
                stop(*t);
                return fail(*t, Io, why);
            }
            logInfo(QStringLiteral("ExportMediaPlugin: task %1 wrote %2").arg(t->id, target));
            t->file.reset();
        }
        t->reply = nullptr;
        ++t->camera;
        t->cameraShare = 0;
        fetch(*t);
    });
}

void SiteExportMediaPlugin::stop(Task &task)
{
    if (task.reply) {
        QNetworkReply *reply = task.reply;
        task.reply = nullptr;
        reply->abort();
    }
    if (task.file) {
        task.file->close();
        task.file->remove();
        task.file.reset();
    }
}

void SiteExportMediaPlugin::fail(Task &task, int errType, const QString &why)
{
    logError(QStringLiteral("ExportMediaPlugin: task %1: %2").arg(task.id, why));
    task.status = Failed;
    set(task, "statusRole", int(Failed));
    set(task, "errTypeRole", errType);
    update(*task.queue);
    Queue *queue = task.queue;
    later(this, [this, queue] { runNext(*queue); });
}

void SiteExportMediaPlugin::cancel(Queue &queue, const QString &id)
{
    Task *t = find(queue, id);
    if (!t || (t->status != Standby && t->status != Running))
        return;
    stop(*t);
    queue.tasks.removeOne(t);
    if (queue.model)
        queue.model->RemoveOne(t->id);
    delete t;
    update(queue);
    later(this, [this, &queue] { runNext(queue); });
}

void SiteExportMediaPlugin::retry(Queue &queue, const QString &id)
{
    Task *t = find(queue, id);
    if (!t || t->status != Failed)
        return;
    t->status = Standby;
    t->camera = 0;
    t->cameraShare = 0;
    set(*t, "statusRole", int(Standby));
    set(*t, "progressRole", 0);
    set(*t, "errTypeRole", int(NoError));
    update(queue);
    later(this, [this, &queue] { runNext(queue); });
}

void SiteExportMediaPlugin::clear(Queue &queue)
{
    for (Task *t : qAsConst(queue.tasks)) {
        stop(*t);
        delete t;
    }
    queue.tasks.clear();
    if (queue.model)
        queue.model->RemoveAll();
    update(queue);
}

void SiteExportMediaPlugin::cancelTask(const QVariant &taskID)
{
    cancel(m_timeline, taskID.toString());
}

void SiteExportMediaPlugin::retryTask(const QVariant &taskID)
{
    retry(m_timeline, taskID.toString());
}

void SiteExportMediaPlugin::clearAllTasks()
{
    clear(m_timeline);
}

void SiteExportMediaPlugin::cancelAlarmTask(const QVariant &taskID)
{
    cancel(m_alarms, taskID.toString());
}

void SiteExportMediaPlugin::retryAlarmTask(const QVariant &taskID)
{
    retry(m_alarms, taskID.toString());
}

void SiteExportMediaPlugin::clearAllAlarmTasks()
{
    clear(m_alarms);
}
