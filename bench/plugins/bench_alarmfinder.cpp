// The alarm-search plug-in answering a large search into a bound ListView (offscreen), beside a
// QStandardItemModel that gets the same eighteen values per row, one batch per reply. Both runs get
// the same entries in the same replies (10 stations, 10000 entries each, replies of 200, stations
// taking turns), turn them into the same values with the same item code, and let the event loop
// run after every reply as replies from the network would. Printed: time from the search to the
// last row, rowsInserted notifications, heap bytes per row, and the ratio plug-in / peer.
#include "AlarmSearchItem.h"
#include "FakeFrameworkWrapper.h"
#include "BenchPaths.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPluginLoader>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QStandardItemModel>

#include <malloc.h>

#include <cstdio>
#include <memory>

namespace {
constexpr int kStations = 10;
constexpr int kPerStation = 10000;
constexpr int kPerReply = 200;

struct Reply {
    int station;
    QVariantList entries;
    bool finish;
};

QString Station(int s) { return QStringLiteral("relay%1").arg(s); }

// Replies in arrival order: the stations take turns.
std::vector<Reply> MakeReplies()
{
    const QStringList types{"CamEvent", "SysVcaAreaReport", "RecStatus", "StorageConn"};
    const QStringList events{"Motion", "VideoLossRestore", "Start", "Available"};
    std::vector<Reply> out;
    const int repliesPerStation = kPerStation / kPerReply;
    for (int r = 0; r < repliesPerStation; ++r) {
        for (int s = 0; s < kStations; ++s) {
            Reply reply{s, {}, r == repliesPerStation - 1};
            for (int i = 0; i < kPerReply; ++i) {
                const int n = r * kPerReply + i;
                reply.entries << QVariantMap{{"alarmID", QStringLiteral("%1-%2").arg(s).arg(n)},
                                             {"alarmName", "Door%20A%20%E9%96%80"},
                                             {"alarmRelayPath", Station(s)},
                                             {"timeStamp", qlonglong(1700000000000) + n * 1000},
                                             {"offsetFromUTC", 28800},
                                             {"alarmTriggerType", types.at(n % 4)},
                                             {"alarmTriggerEvent", events.at(n % 4)},
                                             {"alarmTriggerDevice", QStringLiteral("c_%1").arg(n % 64)},
                                             {"alarmTriggerValue", "Loss"},
                                             {"alarmRelatedDeviceList", QVariantList{"c_1", "c_2"}}};
            }
            out.push_back(std::move(reply));
        }
    }
    return out;
}

size_t HeapInUse()
{
    malloc_trim(0);
    return mallinfo2().uordblks;
}

struct Result {
    double ms = 0;
    int inserts = 0;
    int rows = 0;
    double bytesPerRow = 0;
};

// A window with a ListView bound to `model` by the role names.
std::unique_ptr<QObject> ShowList(QQmlEngine& engine, QObject* model)
{
    engine.rootContext()->setContextProperty("benchModel", model);
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick 2.15
import QtQuick.Window 2.15
Window {
    width: 480; height: 640; visible: true
    ListView {
        anchors.fill: parent
        model: benchModel
        delegate: Text {
            text: dateTimeStrRole + " " + stationNameRole + " " + triggerTypeTranslatedStringRole + " " + alarmNameRole
        }
    }
}
)",
                      QUrl("qrc:/bench_alarmfinder.qml"));
    std::unique_ptr<QObject> window(component.create());
    if (!window)
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
    return window;
}

class Completion : public QObject {
    Q_OBJECT
public:
    bool done = false;
public slots:
    void searchAlarmResp(bool) { done = true; }
};

Result RunPlugin(const std::vector<Reply>& replies)
{
    Result result;
    QPluginLoader loader(QString::fromUtf8(PLUGIN_PATH));
    auto* plugin = qobject_cast<PluginBase*>(loader.instance());
    if (!plugin) {
        std::fprintf(stderr, "plug-in not loaded: %s\n", qPrintable(loader.errorString()));
        return result;
    }
    QQmlEngine engine;
    FakeFrameworkWrapper wrapper;
    int hostTag = 0;
    for (int s = 0; s < kStations; ++s) {
        wrapper.topology["ipRole"].insert(Station(s), QStringLiteral("10.0.0.%1").arg(s));
        wrapper.topology["nameRole"].insert(Station(s), QStringLiteral("Station %1").arg(s));
    }
    plugin->InitialPluginBase(engine.rootContext(), &hostTag, &wrapper);
    QObject* model = nullptr;
    QMetaObject::invokeMethod(plugin, "getAlarmSearchModel", Q_RETURN_ARG(QObject*, model));
    auto* list = qobject_cast<QAbstractItemModel*>(model);
    const std::unique_ptr<QObject> window = ShowList(engine, model);
    Completion completion;
    QObject::connect(plugin, SIGNAL(searchAlarmResp(bool)), &completion, SLOT(searchAlarmResp(bool)));
    QObject::connect(list, &QAbstractItemModel::rowsInserted, [&result] { ++result.inserts; });
    QCoreApplication::processEvents();

    QStringList stations;
    for (int s = 0; s < kStations; ++s)
        stations << Station(s);
    const size_t heap0 = HeapInUse();
    QElapsedTimer timer;
    timer.start();
    bool sent = false;
    QMetaObject::invokeMethod(plugin, "searchAlarm", Q_RETURN_ARG(bool, sent), Q_ARG(QVariantList, {}),
                              Q_ARG(QVariantList, {}), Q_ARG(qlonglong, 0), Q_ARG(qlonglong, 1),
                              Q_ARG(QStringList, stations), Q_ARG(int, -1), Q_ARG(bool, true));
    for (const Reply& r : replies) {
        plugin->CommandProcessor(QStringLiteral("searchAlarm"), r.entries, wrapper.sent.at(r.station).context,
                                 QStringLiteral("0"), QString(), r.finish, QString());
        QCoreApplication::processEvents();
    }
    result.ms = timer.nsecsElapsed() / 1e6;
    result.rows = completion.done ? list->rowCount() : -1;
    result.bytesPerRow = double(HeapInUse() - heap0) / qMax(1, result.rows);
    delete plugin;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}

Result RunPeer(const std::vector<Reply>& replies)
{
    Result result;
    QQmlEngine engine;
    QHash<int, QByteArray> roles;
    AlarmSearchItem::GetRolesHash(roles);
    QStandardItemModel model;
    model.setItemRoleNames(roles);
    QMap<QString, QString> texts;
    CreateTranslateMap(texts);
    QMap<QString, StationInfo> stations;
    for (int s = 0; s < kStations; ++s)
        stations.insert(Station(s), StationInfo{QStringLiteral("10.0.0.%1").arg(s), QStringLiteral("Station %1").arg(s)});
    const std::unique_ptr<QObject> window = ShowList(engine, &model);
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&result] { ++result.inserts; });
    QCoreApplication::processEvents();

    const size_t heap0 = HeapInUse();
    QElapsedTimer timer;
    timer.start();
    for (const Reply& r : replies) {
        QList<QStandardItem*> batch;
        batch.reserve(r.entries.size());
        for (const QVariant& entry : r.entries) {
            const std::unique_ptr<AlarmSearchItem> values(AlarmSearchItem::FromEntry(entry, stations, texts));
            auto* row = new QStandardItem;
            for (auto it = roles.cbegin(); it != roles.cend(); ++it)
                row->setData(values->getData(it.key()), it.key());
            batch << row;
        }
        model.invisibleRootItem()->appendRows(batch);
        QCoreApplication::processEvents();
    }
    result.ms = timer.nsecsElapsed() / 1e6;
    result.rows = model.rowCount();
    result.bytesPerRow = double(HeapInUse() - heap0) / qMax(1, result.rows);
    return result;
}
} // namespace

int main(int argc, char** argv)
{
    // Offscreen has no OpenGL here: the software scene graph draws the list.
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    const std::vector<Reply> replies = MakeReplies();
    const Result plugin = RunPlugin(replies);
    const Result peer = RunPeer(replies);
    std::printf("%d stations x %d entries, replies of %d, bound ListView (offscreen)\n", kStations, kPerStation,
                kPerReply);
    std::printf("%-22s %10s %12s %8s %12s\n", "", "ms", "rowsInserted", "rows", "bytes/row");
    std::printf("%-22s %10.1f %12d %8d %12.0f\n", "alarm-search plug-in", plugin.ms, plugin.inserts, plugin.rows,
                plugin.bytesPerRow);
    std::printf("%-22s %10.1f %12d %8d %12.0f\n", "QStandardItemModel", peer.ms, peer.inserts, peer.rows,
                peer.bytesPerRow);
    std::printf("plug-in / QStandardItemModel: time %.2f (goal within 1.50), memory %.2f\n", plugin.ms / peer.ms,
                plugin.bytesPerRow / peer.bytesPerRow);
    return plugin.rows == kStations * kPerStation && peer.rows == plugin.rows ? 0 : 1;
}

#include "bench_alarmfinder.moc"
