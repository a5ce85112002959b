#include "SiteRecorder.h"

#include "AccessUnitReader.h"
#include "MultipartReader.h"
#include "SiteRecorderTools.h"
#include "SiteStorage.h"
#include "ZercAdmin.h"
#include "ZercDBHandle.h"
#include "ZercDiskSpace.h"
#include "ZercLocation.h"
#include "ZercRecordInput.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <QUrlQuery>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>

namespace {
// The stream each camera records: the main one, as a tile shows it first.
constexpr int kStreamIndex = 1;
// Older recordings laid down per camera at most, spread over the history span.
constexpr int kHistoryRecordings = 24;
// A limited folder: media files of a share of it, so that the room the engine keeps free for the next
// files of every recording camera (two files each before it recycles) is a quarter of the folder.
constexpr qint64 kFilesPerCameraInLimit = 8;
constexpr uint32_t kMinMediaFileKB = 256;
constexpr uint32_t kMaxMediaFileKB = 51200;

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// The offset from UTC of this machine's zone at utcMs, in seconds. QDateTime reads the zone again on
// every question (a stat of the zone file, four times a call), which at one question a picture was a
// fifth of the recorder's time. A zone's offset changes on whole seconds only, so the answer is kept
// for the second it was asked for: every picture of that second takes it from there, and a change of
// the machine's zone is seen from the next second on.
int zoneOffsetAt(qint64 utcMs)
{
    thread_local qint64 second = std::numeric_limits<qint64>::min();
    thread_local int offset = 0;
    const qint64 s = utcMs >= 0 ? utcMs / 1000 : -((999 - utcMs) / 1000);
    if (s != second) {
        offset = QDateTime::fromMSecsSinceEpoch(s * 1000).offsetFromUtc();
        second = s;
    }
    return offset;
}

// One access unit into a location, stamped with the camera's time and recorded at recordMs; both
// clocks in the zone of this machine at that time, as the day folders follow its local days.
ZRESULT inputUnit(t_zerc_loc_handle *location, const QByteArray &unit, bool key, qint64 cameraMs, qint64 recordMs,
                  uint32_t width, uint32_t height)
{
    const int zone = zoneOffsetAt(recordMs);
    const qint64 localCamera = cameraMs + qint64(zone) * 1000;
    zerc_record::PacketPtr packet = zerc_record::MakePacket(
        "h264", key, uint32_t(localCamera / 1000), uint16_t(localCamera % 1000),
        reinterpret_cast<const uint8_t *>(unit.constData()), size_t(unit.size()), {0, 0, 0, 0},
        zerc_record::Flags(uint32_t(48 - zone / 900), true));
    if (!packet)
        return ERR_INVALID_ARG;
    packet->width = width;
    packet->height = height;
    return zerc_record::InputAt(location, packet.get(), recordMs, zone);
}

// The events of a schedule that start in (fromMs, toMs], in time order; the engine's first refusal.
qint64 writeEvents(const QVector<SiteEventSchedule> &schedule, t_zerc_loc_handle *location, qint64 fromMs,
                   qint64 toMs)
{
    QVector<SiteEvent> due;
    for (const SiteEventSchedule &s : schedule)
        for (qint64 t : SiteEvents::startsIn(s, fromMs, toMs))
            due.append({t, t + s.lengthMs, s.type});
    std::sort(due.begin(), due.end(), [](const SiteEvent &a, const SiteEvent &b) { return a.startMs < b.startMs; });
    for (const SiteEvent &e : due) {
        const qint64 sc = SiteEvents::write(location, e.type, e.startMs, e.endMs - e.startMs);
        if (ZERC_FAILED(sc))
            return sc;
    }
    return 0;
}

// The limited storage folder as the engine sees it: a volume of the limit's size, as full as the
// folder's files. The recorder's engine knows this one storage, so every path it asks about is in it.
namespace limited {
std::string g_folder;
uint64_t g_bytes = 0;

uint64_t folderBytes(const std::filesystem::path &folder)
{
    namespace sfs = std::filesystem;
    uint64_t total = 0;
    std::error_code ec;
    // A file the recycling removes meanwhile is passed over; a walk cut short by a folder it removes
    // counts less this time, and the engine asks again before each new file and each recycling pass.
    for (sfs::recursive_directory_iterator it(folder, sfs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code e;
        if (it->is_regular_file(e)) {
            const uintmax_t n = it->file_size(e);
            if (!e)
                total += n;
        }
    }
    return total;
}

void space(const boost::filesystem::path &, KRVN::SDK::Zerc::Utility::DiskSpace &out, boost::system::error_code &)
{
    const uint64_t used = folderBytes(g_folder);
    out.capacity = g_bytes;
    out.free = out.available = used < g_bytes ? g_bytes - used : 0;
}
} // namespace limited
} // namespace

// One camera: its live connection, its reader and its location.
class CameraFeed : public QObject
{
public:
    CameraFeed(const SiteRecorder::Options &options, const QString &node, t_zerc_loc_handle *location)
        : m_options(options), m_node(node), m_location(location), m_schedule(options.events.value(node))
    {
        connect(&m_socket, &QTcpSocket::connected, this, &CameraFeed::onConnected);
        connect(&m_socket, &QTcpSocket::readyRead, this, &CameraFeed::onRead);
        connect(&m_socket, &QTcpSocket::disconnected, this, [this] { drop("stream ended"); });
        connect(&m_socket, &QAbstractSocket::errorOccurred, this, [this] { drop(m_socket.errorString()); });
        m_retry.setSingleShot(true);
        connect(&m_retry, &QTimer::timeout, this, &CameraFeed::connectNow);
    }
    ~CameraFeed() override { closeLocation(); }

    void connectNow()
    {
        m_header = HttpAnswerHeader();
        m_parts.reset();
        m_active = true;
        m_sinceData.start();
        m_socket.connectToHost(m_options.address, m_options.port);
    }

    // A stream that has sent nothing for the stall time is taken as stopped.
    void watch()
    {
        if (m_active && m_sinceData.elapsed() > m_options.stallMs)
            drop("no data");
    }

    void closeLocation()
    {
        m_active = false;
        m_retry.stop();
        m_socket.abort();
        if (m_location)
            Zerc_CloseLocation(&m_location);
    }

private:
    void onConnected()
    {
        const int slash = m_node.lastIndexOf(QLatin1Char('/'));
        QString path = QStringLiteral("/Media/Live/Normal");
        if (slash > 0)
            path += QLatin1Char('/') + m_node.left(slash);
        QUrlQuery q;
        q.addQueryItem(QStringLiteral("camera"), m_node.mid(slash + 1));
        q.addQueryItem(QStringLiteral("streamindex"), QString::number(kStreamIndex));
        const QByteArray auth = (m_options.user + QLatin1Char(':') + m_options.password).toUtf8().toBase64();
        m_socket.write("GET " + path.toUtf8() + '?' + q.query(QUrl::FullyEncoded).toUtf8() +
                       " HTTP/1.1\r\nHost: " + m_options.address.toUtf8() + "\r\nAuthorization: Basic " + auth +
                       "\r\nConnection: close\r\n\r\n");
    }

    void onRead()
    {
        if (!m_active)
            return;
        m_sinceData.start();
        QByteArray data = m_socket.readAll();
        if (!m_header.complete()) {
            if (!m_header.feed(data))
                return drop(m_header.error());
            if (!m_header.complete())
                return;
            if (m_header.status() != 200)
                return drop(QStringLiteral("HTTP %1").arg(m_header.status()));
            const QByteArray boundary = MultipartReader::boundaryOf(m_header.headers().value("content-type"));
            if (boundary.isEmpty())
                return drop(QStringLiteral("no multipart answer"));
            const auto facts = MultipartReader::parameters(m_header.headers().value("x-stream"));
            m_width = facts.value("width").toUInt();
            m_height = facts.value("height").toUInt();
            m_parts = std::make_unique<MultipartReader>(boundary);
            data = m_header.rest();
        }
        if (!m_parts->feed(data))
            return drop(m_parts->error());
        MultipartReader::Part part;
        while (m_parts->takePart(&part))
            record(part);
        if (m_parts->ended())
            drop(QStringLiteral("stream ended"));
    }

    void record(const MultipartReader::Part &part)
    {
        if (part.body.isEmpty() || !m_location)
            return;
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        bool ok = false;
        qint64 cameraMs = part.headers.value(QByteArrayLiteral("x-camera-time")).toLongLong(&ok);
        if (!ok || cameraMs <= 0)
            cameraMs = now;
        const bool key = part.headers.value(QByteArrayLiteral("x-key")) == "1";
        const ZRESULT sc = inputUnit(m_location, part.body, key, cameraMs, now, m_width, m_height);
        if (sc == 0) {
            if (!m_recording)
                m_eventsUpTo = now; // the camera's events from the start of this recording on
            m_recordedUpTo = now;
            m_recording = true;
            m_failureSaid = false;
            // With the picture, so that the events up to the newest picture are written whenever its
            // interval shows it, however late a timer would run on a busy machine.
            raiseEvents();
        } else if ((sc & 0x80000000u) && !m_failureSaid) {
            // Said once per run of failures, not once a frame.
            m_failureSaid = true;
            std::fprintf(stderr, "camera %s: the engine refused a packet: 0x%x\n", qPrintable(m_node), unsigned(sc));
        }
    }

    // The events of the schedule due since the last time, up to the newest picture recorded: a
    // stream that stalls raises none while it sends nothing.
    void raiseEvents()
    {
        if (!m_recording || !m_location || m_schedule.isEmpty() || m_recordedUpTo <= m_eventsUpTo)
            return;
        const qint64 sc = writeEvents(m_schedule, m_location, m_eventsUpTo, m_recordedUpTo);
        m_eventsUpTo = m_recordedUpTo;
        if (ZERC_FAILED(sc))
            std::fprintf(stderr, "camera %s: the engine refused an event: 0x%x\n", qPrintable(m_node), unsigned(sc));
    }

    // The stream is gone: the interval it was recording ends, and the camera is asked again soon.
    void drop(const QString &why)
    {
        if (!m_active)
            return;
        m_active = false;
        m_socket.abort();
        raiseEvents(); // those up to its newest picture
        if (m_recording && m_location) {
            const ZRESULT sc = Zerc_CloseCurrentTimeInterval(m_location);
            if (sc != 0)
                std::fprintf(stderr, "camera %s: closing the interval failed: 0x%x\n", qPrintable(m_node), unsigned(sc));
            std::printf("camera %s: stream stopped (%s), interval closed\n", qPrintable(m_node), qPrintable(why));
            std::fflush(stdout);
        }
        m_recording = false;
        m_retry.start(m_options.retryMs);
    }

    const SiteRecorder::Options &m_options;
    QString m_node;
    t_zerc_loc_handle *m_location;
    QTcpSocket m_socket;
    QTimer m_retry;
    QElapsedTimer m_sinceData;
    HttpAnswerHeader m_header;
    std::unique_ptr<MultipartReader> m_parts;
    uint32_t m_width = 0, m_height = 0;
    bool m_active = false;
    bool m_recording = false;
    bool m_failureSaid = false;
    const QVector<SiteEventSchedule> m_schedule;
    qint64 m_eventsUpTo = 0;   // UTC ms: the events up to here are written
    qint64 m_recordedUpTo = 0; // the record time of the newest picture
};

SiteRecorder::SiteRecorder(QObject *parent) : QObject(parent)
{
    m_watch.setInterval(250);
    connect(&m_watch, &QTimer::timeout, this, &SiteRecorder::watch);
}

SiteRecorder::~SiteRecorder()
{
    close();
}

bool SiteRecorder::open(const Options &options, const StreamFixture &fixture, QString *error)
{
    m_options = options;
    QVector<QString> nodes;
    for (auto it = fixture.cameras.constBegin(); it != fixture.cameras.constEnd(); ++it)
        if (it->stream(kStreamIndex))
            nodes.append(it.key());
    const QString media = SiteStorage::mediaFolder(options.storage);
    // A folder the engine could not write would fail at the first packet of every camera; say so now.
    QFile probe(options.storage + QStringLiteral("/.kesl-write-probe"));
    if (!QDir().mkpath(media) || !probe.open(QIODevice::WriteOnly) || probe.write("x", 1) != 1) {
        probe.remove();
        return fail(error, QStringLiteral("storage folder is not writable: %1").arg(options.storage));
    }
    probe.close();
    probe.remove();
    const std::string storage = QFile::encodeName(options.storage).toStdString();
    if (!zerc_record::MakeDatabases(ZERC_MAKE_DATABASES, storage))
        return fail(error, QStringLiteral("cannot make the engine's databases in %1").arg(options.storage));
    uint32_t fileKB = 0;
    if (options.storageLimit > 0) {
        const qint64 share = options.storageLimit / 1024 / (kFilesPerCameraInLimit * qMax(1, nodes.size()));
        fileKB = uint32_t(qBound<qint64>(kMinMediaFileKB, share, kMaxMediaFileKB));
        limited::g_folder = QFile::encodeName(options.storage).toStdString();
        limited::g_bytes = uint64_t(options.storageLimit);
        KRVN::SDK::Zerc::Utility::SetDiskSpaceSource(&limited::space);
    }
    m_storage = std::make_unique<SiteStorage>(options.storage);
    if (!m_storage->open(error, fileKB))
        return false;
    // Known already on a later start: the storage is taken into memory only.
    const QByteArray root = QFile::encodeName(media);
    Zerc_ManageStorage(m_storage->database(), eZercStorageAdd, root.constData(), nullptr);
    // A recorder killed before could leave its newest file unfinished and its intervals open: the
    // engine closes them at their newest frame on disk before anything records again.
    // The recovery takes the storage's lock: a recorder already running on it keeps it, and this one stops.
    const ZRESULT recovered = Zerc_ManageStorage(m_storage->database(), eZercStorageRecovery, root.constData(), nullptr);
    if (recovered == E_ZERC_STORAGE_IN_USE)
        return fail(error, QStringLiteral("the storage %1 is in use by another process (its pid is in the engine's log)")
                               .arg(QString::fromLocal8Bit(root)));
    if (recovered != 0)
        std::fprintf(stderr, "the recovery of %s failed: 0x%x\n", root.constData(), unsigned(recovered));

    int laidDown = 0;
    for (const QString &node : nodes) {
        // Only a camera the storage has nothing of gets a history: a later start keeps what is there.
        QString none;
        const bool history = options.historyMinutes > 0 && m_storage->intervals(node, &none).isEmpty();
        t_zerc_loc_handle *location = m_storage->openLocation(node, ZERC_LOC_OPEN_RECORDING, error);
        if (!location)
            return false;
        m_feeds.push_back(std::make_unique<CameraFeed>(m_options, node, location));
        if (history) {
            if (!layDownHistory(node, *fixture.cameras.value(node).stream(kStreamIndex), location, error))
                return false;
            ++laidDown;
        }
    }
    if (laidDown > 0) {
        std::printf("laid down %d minutes of older recordings of %d cameras\n", options.historyMinutes, laidDown);
        std::fflush(stdout);
    }
    // The engine's recycling pass, every few seconds: with a limited folder it takes the oldest days
    // while the folder is full.
    if (options.storageLimit > 0) {
        const ZRESULT sc = Zerc_SetDBRecordingOption(m_storage->database(), eZercOptCycleRecording, 1, 0);
        if (sc != 0)
            return fail(error, QStringLiteral("the engine's recycling does not start: 0x%1").arg(unsigned(sc), 0, 16));
    }
    return true;
}

bool SiteRecorder::layDownHistory(const QString &node, const FixtureStream &stream, t_zerc_loc_handle *location,
                                  QString *error)
{
    const QString clip = QFileInfo(stream.clip).isAbsolute() ? stream.clip
                                                             : m_options.clips + QLatin1Char('/') + stream.clip;
    AccessUnitReader reader;
    QVector<AccessUnitReader::Unit> units;
    QString why;
    if (!reader.open(clip, &why) || !reader.readAll(&units, &why))
        return fail(error, QStringLiteral("camera %1: no history: %2").arg(node, why));
    const double frameMs = 1000.0 / (stream.fps > 0 ? stream.fps : 25);
    const qint64 clipMs = qint64(units.size() * frameMs);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 span = qint64(m_options.historyMinutes) * 60000;
    // Each recording a clip long and a gap of at least a second after it; the last ends a second
    // before the live recording starts.
    const qint64 spacing = qMax(clipMs + 1000, span / kHistoryRecordings);
    for (qint64 start = now - span; start + clipMs < now - 1000; start += spacing) {
        for (int i = 0; i < units.size(); ++i) {
            const qint64 at = start + qRound64(i * frameMs);
            const ZRESULT sc = inputUnit(location, units[i].data, units[i].key, at, at, uint32_t(reader.width()),
                                         uint32_t(reader.height()));
            if (sc & 0x80000000u)
                return fail(error, QStringLiteral("camera %1: the engine refused an older recording: 0x%2")
                                       .arg(node)
                                       .arg(unsigned(sc), 0, 16));
        }
        const qint64 refused = writeEvents(m_options.events.value(node), location, start - 1,
                                           start + qRound64((units.size() - 1) * frameMs));
        if (ZERC_FAILED(refused))
            return fail(error, QStringLiteral("camera %1: the engine refused an event of an older recording: 0x%2")
                                   .arg(node)
                                   .arg(unsigned(refused), 0, 16));
        const ZRESULT sc = Zerc_CloseCurrentTimeInterval(location);
        if (sc != 0)
            return fail(error, QStringLiteral("camera %1: closing an older recording failed: 0x%2")
                                   .arg(node)
                                   .arg(unsigned(sc), 0, 16));
    }
    return true;
}

void SiteRecorder::start()
{
    for (auto &f : m_feeds)
        f->connectNow();
    m_watch.start();
}

void SiteRecorder::watch()
{
    for (auto &f : m_feeds)
        f->watch();
}

void SiteRecorder::close()
{
    m_watch.stop();
    for (auto &f : m_feeds)
        f->closeLocation();
    m_feeds.clear();
    m_storage.reset();
}
