#include "FakeMedia.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMetaProperty>

#include <algorithm>
#include <cmath>

#include "ViewCell.h"

Q_DECLARE_LOGGING_CATEGORY(lcMedia)

FakeMedia *FakeMedia::instance()
{
    static FakeMedia *self = new FakeMedia; // lives as long as the program: items outlive engines
    return self;
}

FakeMedia::FakeMedia()
{
    m_clipFolder = qEnvironmentVariable("KESL_STREAM_CLIPS");
    m_tick.setSingleShot(true);
    m_tick.setTimerType(Qt::PreciseTimer);
    connect(&m_tick, &QTimer::timeout, this, &FakeMedia::tick);
    const QString file = qEnvironmentVariable("KESL_MEDIA_FIXTURE");
    if (!file.isEmpty() && !loadFixture(file))
        qCWarning(lcMedia, "KESL_MEDIA_FIXTURE not loaded: %s", qPrintable(m_lastError));
}

bool FakeMedia::loadFixture(const QString &file)
{
    QFile f(file);
    QString error;
    if (!f.open(QIODevice::ReadOnly))
        error = QStringLiteral("cannot read %1: %2").arg(file, f.errorString());
    StreamFixture fixture;
    if (error.isEmpty())
        error = fixture.load(f.readAll());
    if (!error.isEmpty()) {
        m_lastError = error;
        qCWarning(lcMedia, "stream fixture %s: %s", qPrintable(file), qPrintable(error));
        emit backendChanged();
        return false;
    }
    m_fixture = fixture;
    m_loaded = true;
    m_lastError.clear();
    if (m_clipFolder.isEmpty())
        m_clipFolder = QFileInfo(file).absolutePath();
    emit backendChanged();
    return true;
}

void FakeMedia::reset()
{
    m_fixture = StreamFixture();
    m_loaded = false;
    m_lastError.clear();
    m_clipFolder = qEnvironmentVariable("KESL_STREAM_CLIPS");
    setManualClock(false);
    m_serverDown = false;
    m_connectDelay = 0;
    m_stalled.clear();
    m_facts.clear();
    m_trusted.clear();
    m_networkTimeout = 10000;
    clearCallLog();
    emit backendChanged();
    // As at start: the environment's fixture, if it names one.
    const QString file = qEnvironmentVariable("KESL_MEDIA_FIXTURE");
    if (!file.isEmpty())
        loadFixture(file);
}

void FakeMedia::setManualClock(bool on)
{
    if (on == m_manual)
        return;
    m_manual = on;
    if (on) {
        m_tick.stop();
        m_wall.invalidate();
    } else {
        wake();
    }
    emit manualClockChanged();
}

void FakeMedia::setClipFolder(const QString &folder)
{
    m_clipFolder = folder;
    emit backendChanged();
}

QString FakeMedia::clipPath(const FixtureStream &s) const
{
    return QFileInfo(s.clip).isAbsolute() ? s.clip : m_clipFolder + QLatin1Char('/') + s.clip;
}

QVariantMap FakeMedia::facts(const QString &cameraId) const
{
    QVariantMap out = m_fixture.cameras.value(cameraId).facts;
    const QVariantMap extra = m_facts.value(cameraId);
    for (auto it = extra.begin(); it != extra.end(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

void FakeMedia::registerCell(ViewCell *cell) { m_cells.append(cell); }

void FakeMedia::unregisterCell(ViewCell *cell) { m_cells.removeAll(cell); }

void FakeMedia::advance(double ms)
{
    if (!(ms >= 0)) {
        qCWarning(lcMedia, "advance(%g): the clock does not go back", ms);
        return;
    }
    runUntil(m_clock + ms);
}

void FakeMedia::runUntil(double target)
{
    if (m_running)
        return;
    // State changes queued by the items' calls go out before any frame that follows them.
    for (const auto &c : QVector<QPointer<ViewCell>>(m_cells))
        if (c)
            c->flushNotifications();
    m_running = true;
    for (;;) {
        // The item with the earliest due frame goes first, so frames of all items leave in time order.
        ViewCell *next = nullptr;
        // Frame periods such as 1000/30 ms do not add up exactly: a due time a rounding error
        // past the target still belongs to this span.
        double due = target + 1e-6;
        for (const auto &c : m_cells) {
            if (c && !std::isnan(c->nextDue()) && c->nextDue() <= due && (!next || c->nextDue() < due)) {
                next = c;
                due = c->nextDue();
            }
        }
        if (!next)
            break;
        m_clock = qMax(m_clock, due);
        const double before = next->nextDue();
        next->runDue();
        if (next->nextDue() == before) // a due event that did not move on must not spin
            break;
    }
    m_clock = target;
    m_running = false;
}

void FakeMedia::wake()
{
    if (m_manual)
        return;
    if (!m_wall.isValid()) {
        m_wall.start();
        m_wallAt = m_clock;
    }
    // A new item may be due before the timer: fire at once, the tick schedules the rest.
    m_tick.start(0);
}

void FakeMedia::tick()
{
    runUntil(m_wallAt + double(m_wall.nsecsElapsed()) / 1e6);
    double next = std::nan("");
    for (const auto &c : m_cells)
        if (c && !std::isnan(c->nextDue()) && (std::isnan(next) || c->nextDue() < next))
            next = c->nextDue();
    if (std::isnan(next)) {
        // Idle: the clock restarts from here with the next item.
        m_wall.invalidate();
        return;
    }
    // Up to the earliest due frame, but not more often than every 2 ms: frames due closer
    // together go out in one pass.
    m_tick.start(int(qBound(2.0, std::ceil(next - m_clock), 40.0)));
}

void FakeMedia::dropLink(const QString &cameraId) { emit linkDropped(cameraId); }

void FakeMedia::setServerDown(bool down)
{
    if (down == m_serverDown)
        return;
    m_serverDown = down;
    emit serverDownChanged(down);
}

void FakeMedia::pushMetadata(const QString &cameraId, const QVariantList &list) { emit metadataPushed(cameraId, list); }

void FakeMedia::pushStreamData(const QString &cameraId, const QVariantMap &record)
{
    emit streamDataPushed(cameraId, record);
}

void FakeMedia::setStreamFacts(const QString &cameraId, const QVariantMap &facts)
{
    m_facts[cameraId] = facts;
    emit streamFactsChanged(cameraId);
}

int FakeMedia::logCall(ViewCell *cell, const QString &call, const QVariantList &args)
{
    QVariantMap props;
    const QMetaObject *mo = cell->metaObject();
    for (int i = ViewCell::staticMetaObject.propertyOffset(); i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        if (!p.isWritable() || qstrcmp(p.name(), "videoSurface") == 0)
            continue;
        QVariant v = p.read(cell);
        // A password never leaves the item in clear, not even into the test log.
        if (qstrcmp(p.name(), "password") == 0 && !v.toString().isEmpty())
            v = QStringLiteral("***");
        props.insert(QString::fromLatin1(p.name()), v);
    }
    props.insert(QStringLiteral("width"), cell->width());
    props.insert(QStringLiteral("height"), cell->height());
    m_callLog.append(QVariantMap{{QStringLiteral("call"), call},
                                 {QStringLiteral("arguments"), args},
                                 {QStringLiteral("properties"), props}});
    m_callItems.append(cell);
    emit callLogChanged();
    return m_callLog.size() - 1;
}

void FakeMedia::setCallResult(int entry, const QString &result)
{
    if (entry < 0 || entry >= m_callLog.size())
        return;
    QVariantMap e = m_callLog.at(entry).toMap();
    e.insert(QStringLiteral("result"), result);
    m_callLog[entry] = e;
    emit callLogChanged();
}

QVariantList FakeMedia::callLog() const
{
    // The item of each entry as it is now: an item deleted since (its cell removed by a layout change)
    // reads as null, never as the address it had.
    QVariantList out;
    out.reserve(m_callLog.size());
    for (int i = 0; i < m_callLog.size(); ++i) {
        QVariantMap e = m_callLog.at(i).toMap();
        e.insert(QStringLiteral("item"), QVariant::fromValue<QObject *>(m_callItems.at(i).data()));
        out.append(e);
    }
    return out;
}

void FakeMedia::clearCallLog()
{
    m_callLog.clear();
    m_callItems.clear();
    emit callLogChanged();
}

QVariantList FakeMedia::locationIntervals(const QString &locationId) const
{
    QVariantList out;
    for (const auto &i : m_fixture.locations.value(locationId).intervals)
        out.append(QVariant(QVariantList{i.start, i.end}));
    return out;
}

QVariantList FakeMedia::locationBookmarks(const QString &locationId) const
{
    QVariantList out;
    for (const auto &b : m_fixture.locations.value(locationId).bookmarks)
        out.append(QVariantMap{{QStringLiteral("id"), b.id}, {QStringLiteral("start"), b.start},
                               {QStringLiteral("end"), b.end}, {QStringLiteral("name"), b.name},
                               {QStringLiteral("creator"), b.creator}, {QStringLiteral("description"), b.description}});
    return out;
}

QVariantList FakeMedia::locationEvents(const QString &locationId) const
{
    QVariantList out;
    for (const auto &e : m_fixture.locations.value(locationId).events)
        out.append(QVariantMap{{QStringLiteral("type"), e.type}, {QStringLiteral("start"), e.start},
                               {QStringLiteral("end"), e.end}});
    return out;
}

bool FakeMedia::trustCertificate(const QString &pem)
{
    const QList<QSslCertificate> certs = QSslCertificate::fromData(pem.toLatin1(), QSsl::Pem);
    if (certs.isEmpty())
        return false;
    m_trusted += certs;
    return true;
}

QStringList FakeMedia::frameSizes(const QString &nodeId) const
{
    const FixtureCamera *cam = m_fixture.camera(nodeId);
    if (!cam)
        return {};
    QVector<QSize> sizes;
    for (const FixtureStream &s : cam->streams)
        if (!sizes.contains(s.size))
            sizes.append(s.size);
    std::sort(sizes.begin(), sizes.end(), [](const QSize &a, const QSize &b) {
        return qint64(a.width()) * a.height() < qint64(b.width()) * b.height();
    });
    QStringList out;
    for (const QSize &s : sizes)
        out.append(QString::number(s.width()) + QLatin1Char('x') + QString::number(s.height()));
    return out;
}
