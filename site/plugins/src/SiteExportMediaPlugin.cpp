#include "SitePluginSupport.h"

// ---- export --------------------------------------------------------------------------------------

struct SiteExportMediaPlugin::Task
{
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
};

SiteExportMediaPlugin::SiteExportMediaPlugin() = default;

SiteExportMediaPlugin::~SiteExportMediaPlugin()
{
    for (Task *t : qAsConst(m_tasks)) {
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

QObject *SiteExportMediaPlugin::getTaskModel()
{
    return listModel(&m_model, "exportTask", this);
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

bool SiteExportMediaPlugin::exportMedia(const QVariant &startTimestamp, const QVariant &endTimestamp, const QVariant &,
                                        const QVariant &cameras, const QVariant &)
{
    const QVariantList list = cameras.toList();
    if (m_tasks.size() >= kMaxTasks || list.isEmpty())
        return false;
    auto *t = new Task;
    t->id = QString::number(++m_lastId);
    // Whole milliseconds, cut down: the views hand over times with fractions.
    const qint64 a = qint64(std::floor(startTimestamp.toDouble())), b = qint64(std::floor(endTimestamp.toDouble()));
    t->start = qMin(a, b);
    t->end = qMax(a, b);
    t->cameras = list;
    const QString first = list.first().toMap().value(QStringLiteral("cameraName")).toString();
    // The times as the server's clock shows them.
    const QTimeZone zone = zoneOf(m_server);
    const auto local = [&zone](qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, zone); };
    t->span = QStringLiteral("_%1-%2").arg(local(t->start).toString(QStringLiteral("yyyyMMdd_HHmmss")),
                                           local(t->end).toString(QStringLiteral("yyyyMMdd_HHmmss")));
    t->baseName = first + t->span;
    if (list.size() > 1)
        t->baseName += QStringLiteral(" +%1").arg(list.size() - 1);
    m_tasks.append(t);
    IKRVNTreeModel *model = listModel(&m_model, "exportTask", this);
    model->AppendItem(new FixtureRecordItem(QVariantMap{{QStringLiteral("idRole"), t->id},
                                                        {QStringLiteral("baseNameRole"), t->baseName},
                                                        {QStringLiteral("statusRole"), int(Standby)},
                                                        {QStringLiteral("progressRole"), 0},
                                                        {QStringLiteral("errTypeRole"), int(NoError)},
                                                        {QStringLiteral("exportPathRole"), QString()}},
                                            ModelFixtureBuilder::rolesOf(QStringLiteral("exportTask"))));
    update();
    later(this, [this] { runNext(); });
    return true;
}

SiteExportMediaPlugin::Task *SiteExportMediaPlugin::find(const QString &id)
{
    for (Task *t : qAsConst(m_tasks))
        if (t->id == id)
            return t;
    return nullptr;
}

void SiteExportMediaPlugin::set(const Task &task, const char *role, const QVariant &value)
{
    if (KRVNTreeItem *item = m_model ? m_model->FindItem(task.id, false) : nullptr)
        item->setData(QLatin1String(role), value);
}

void SiteExportMediaPlugin::update()
{
    double sum = 0;
    bool waiting = false, failed = false, finished = false;
    for (const Task *t : qAsConst(m_tasks)) {
        const double share = t->cameras.isEmpty() ? 0 : (t->camera + t->cameraShare) / t->cameras.size();
        sum += t->status == Finished ? 100 : 100 * share;
        waiting = waiting || t->status == Standby || t->status == Running;
        failed = failed || t->status == Failed;
        finished = finished || t->status == Finished;
    }
    const double progress = m_tasks.isEmpty() ? 0 : sum / m_tasks.size();
    const int status = waiting ? Running : failed ? Failed : finished ? Finished : Standby;
    if (!qFuzzyCompare(progress + 1, m_progress + 1)) {
        m_progress = progress;
        emit progressChanged();
    }
    if (status != m_status) {
        m_status = status;
        emit taskStatusChanged();
    }
}

void SiteExportMediaPlugin::runNext()
{
    for (const Task *t : qAsConst(m_tasks))
        if (t->status == Running)
            return;
    for (Task *t : qAsConst(m_tasks)) {
        if (t->status != Standby)
            continue;
        t->status = Running;
        t->camera = 0;
        t->cameraShare = 0;
        set(*t, "statusRole", int(Running));
        set(*t, "errTypeRole", int(NoError));
        QObject *settings = m_context ? m_context->contextProperty(QStringLiteral("ClientSettingsPlugin")).value<QObject *>()
                                      : nullptr;
        const QString folder = settings ? settings->property("exportPath").toString() : QString();
        const QFileInfo info(folder);
        if (folder.isEmpty() || !info.isAbsolute() || !info.isDir() || !info.isWritable())
            return fail(*t, Io, QStringLiteral("the export folder \"%1\" is no writable folder").arg(folder));
        t->folder = QDir::cleanPath(info.absoluteFilePath());
        set(*t, "exportPathRole", t->folder);
        update();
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
        update();
        later(this, [this] { runNext(); });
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
    connect(reply, &QNetworkReply::readyRead, this, [this, id, reply] {
        Task *t = find(id);
        if (!t || t->reply != reply || !t->file)
            return;
        const QByteArray data = reply->readAll();
        if (t->file->write(data) != data.size()) {
            const QString why = t->file->errorString();
            stop(*t);
            fail(*t, Io, why);
        }
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this, id, reply](qint64 received, qint64 total) {
        Task *t = find(id);
        if (!t || t->reply != reply || total <= 0)
            return;
        t->cameraShare = double(received) / double(total);
        set(*t, "progressRole", qMin(99, int(100 * (t->camera + t->cameraShare) / t->cameras.size())));
        update();
    });
    connect(reply, &QNetworkReply::finished, this, [this, id, reply] {
        reply->deleteLater();
        Task *t = find(id);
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
    update();
    later(this, [this] { runNext(); });
}

void SiteExportMediaPlugin::cancelTask(const QVariant &taskID)
{
    Task *t = find(taskID.toString());
    if (!t || (t->status != Standby && t->status != Running))
        return;
    stop(*t);
    m_tasks.removeOne(t);
    if (m_model)
        m_model->RemoveOne(t->id);
    delete t;
    update();
    later(this, [this] { runNext(); });
}

void SiteExportMediaPlugin::retryTask(const QVariant &taskID)
{
    Task *t = find(taskID.toString());
    if (!t || t->status != Failed)
        return;
    t->status = Standby;
    t->camera = 0;
    t->cameraShare = 0;
    set(*t, "statusRole", int(Standby));
    set(*t, "progressRole", 0);
    set(*t, "errTypeRole", int(NoError));
    update();
    later(this, [this] { runNext(); });
}

void SiteExportMediaPlugin::clearAllTasks()
{
    for (Task *t : qAsConst(m_tasks)) {
        stop(*t);
        delete t;
    }
    m_tasks.clear();
    if (m_model)
        m_model->RemoveAll();
    update();
}
