// Device queries of the user interface (QryCtrl.js over the main panel's models) on the generated
// 10k-camera topology, against their C++ floor: a QStandardItemModel holding the same tree, each node's
// index kept by id in a QHash made before the clocks (as the tree model keeps its own id index). Calls
// per second of each, and the ratio; goals: each id look-up within 3x of the C++ look-up, the
// partial-name search within 5x of one QRegularExpression pass over the camera names. Both sides must
// find the same number of answers (a side that answers nothing is broken, not fast). The script's
// first call of each query, which builds the node indexes the query reads, is made before its clock
// and printed beside the row.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlPropertyMap>
#include <QStandardItemModel>
#include <cstdio>
#include <functional>

#include "BenchPairs.h"
#include "IKRVNTreeModel.h"
#include "KeslQmlResources.h"
#include "ModelFixture.h"
#include "BenchPaths.h"
#include "FixturePaths.h"

namespace {

constexpr int kIdRole = Qt::UserRole + 1;    // idRole of every fixture model
constexpr int kDataRole = Qt::UserRole + 2;  // the topology record

// The topology tree as plain items: id and record on every node, children under their row.
void copyTree(QAbstractItemModel *from, const QModelIndex &parent, QStandardItem *to)
{
    for (int r = 0; r < from->rowCount(parent); ++r) {
        const QModelIndex idx = from->index(r, 0, parent);
        auto *item = new QStandardItem;
        item->setData(from->data(idx, kIdRole), kIdRole);
        item->setData(from->data(idx, kDataRole), kDataRole);
        to->appendRow(item);
        copyTree(from, idx, item);
    }
}

// The look-up a C++ client of these trees keeps: every node's index by its id, made once.
class IdIndex
{
public:
    explicit IdIndex(QAbstractItemModel *m) : m_model(m) { add(QModelIndex()); }
    QModelIndex find(const QString &id) const { return m_byId.value(id); }
    QVariant field(const QString &id, const char *key) const
    {
        const QModelIndex idx = find(id);
        return idx.isValid() ? m_model->data(idx, kDataRole).toMap().value(QLatin1String(key)) : QVariant();
    }

private:
    void add(const QModelIndex &parent)
    {
        for (int r = 0; r < m_model->rowCount(parent); ++r) {
            const QModelIndex idx = m_model->index(r, 0, parent);
            m_byId.insert(m_model->data(idx, kIdRole).toString(), idx);
            add(idx);
        }
    }
    QAbstractItemModel *m_model;
    QHash<QString, QModelIndex> m_byId;
};

// An answer that found something, by the rule of queries_bench.qml's count.
bool isHit(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.type() == QVariant::Bool)
        return v.toBool();
    if (v.type() == QVariant::String)
        return !v.toString().isEmpty();
    if (v.canConvert<QVariantList>() && v.type() != QVariant::String)
        return !v.toList().isEmpty();
    return true;
}

// Calls per second of `body(i)` run n times; `hits` counts the answers that found something.
double rate(int n, const std::function<QVariant(int)> &body, int *hits)
{
    QVariant sink;
    *hits = 0;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i) {
        sink = body(i);
        *hits += isHit(sink) ? 1 : 0;
    }
    return n / (t.nsecsElapsed() / 1e9);
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    keslInitQmlResources();
    QQmlEngine engine;
    // the script finds nodes through the node index's QML module, which lives in the build's import folder
    engine.addImportPath(QString::fromUtf8(KESL_QML_BUILD_IMPORT_DIR));
    keslInstallQmlUrlFixup(&engine);
    // a script error in a query is a broken side: it must not be timed as a fast one
    QObject::connect(&engine, &QQmlEngine::warnings, [](const QList<QQmlError> &warnings) {
        benchpairs::Fail("a query's script failed: " + warnings.value(0).toString().toStdString());
    });

    ModelFixture fixture;
    QString error;
    const QVariantMap models =
        fixture.buildTopologyFile(QString::fromUtf8(KESL_QML_FIXTURES_GEN_DIR) + QStringLiteral("/topology_10000.json"), &error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "bench_qml_queries: %s\n", qPrintable(error));
        return 1;
    }
    auto model = [&](const char *name) { return qvariant_cast<QObject *>(models.value(QLatin1String(name))); };
    auto *stdTree = qobject_cast<QAbstractItemModel *>(fixture.hierarchical(model("standardTopology")));
    auto *failTree = qobject_cast<QAbstractItemModel *>(fixture.hierarchical(model("failoverTopology")));
    auto *cameras = dynamic_cast<IKRVNTreeModel *>(model("camera"));

    QQmlPropertyMap panel;
    panel.insert(QStringLiteral("mdCamInfoModel"), QVariant::fromValue(model("camera")));
    panel.insert(QStringLiteral("mdStdTopologyModel"), QVariant::fromValue<QObject *>(stdTree));
    panel.insert(QStringLiteral("mdFailoverTopologyModel"), QVariant::fromValue<QObject *>(failTree));
    panel.insert(QStringLiteral("mdLocation"), QVariant::fromValue(model("location")));
    engine.rootContext()->setContextProperty(QStringLiteral("kesl2MainPanel"), &panel);

    QQmlComponent component(&engine, QUrl::fromLocalFile(QString::fromUtf8(KESL_BENCH_QML)));
    QObject *runner = component.create();
    if (!runner) {
        std::fprintf(stderr, "bench_qml_queries: %s\n", qPrintable(component.errorString()));
        return 1;
    }

    // The peers: the same trees and camera list as plain items.
    QStandardItemModel stdPeer, failPeer, camPeer;
    copyTree(stdTree, QModelIndex(), stdPeer.invisibleRootItem());
    copyTree(failTree, QModelIndex(), failPeer.invisibleRootItem());
    QStringList ids;
    for (int r = 0; r < cameras->rowCount(); ++r) {
        auto *item = new QStandardItem;
        const QString id = cameras->FindItemValue(r, QStringLiteral("idRole")).toString();
        item->setData(id, kIdRole);
        item->setData(cameras->FindItemValue(r, QStringLiteral("nameRole")), Qt::UserRole + 3);
        item->setData(cameras->FindItemValue(r, QStringLiteral("parentStationIDRole")), Qt::UserRole + 4);
        camPeer.appendRow(item);
        if (r % 97 == 0)
            ids << id;
    }
    // The peers' indexes are made before any clock starts, as the tree model keeps its own.
    const IdIndex stdIndex(&stdPeer), failIndex(&failPeer), camIndex(&camPeer);
    QStringList camIds, camNames;
    for (int r = 0; r < camPeer.rowCount(); ++r) {
        camIds << camPeer.item(r)->data(kIdRole).toString();
        camNames << camPeer.item(r)->data(Qt::UserRole + 3).toString();
    }
    QStringList stations;
    for (int s = 1; s <= 10; ++s)
        stations << QStringLiteral("S_%1").arg(s);

    std::printf("device queries on %d cameras (%lld sample ids), calls per second\n", cameras->rowCount(),
                static_cast<long long>(ids.size()));
    std::printf("%-24s %12s %12s %8s %6s %-7s %s\n", "query", "QML", "C++ index", "ratio", "goal", "", "QML first call");
    bool allMet = true;
    double firstMs = 0;
    auto report = [&](const char *query, double qml, double peer, double goal) {
        if (qml < 0)
            benchpairs::Fail(std::string(query) + ": the script's answers differ from the peer's");
        const double ratio = peer / qml;
        const bool met = ratio <= goal;
        allMet = allMet && met;
        std::printf("%-24s %12.0f %12.0f %7.2fx %5.0fx %-7s %.2f ms\n", query, qml, peer, ratio, goal, met ? "met" : "MISSED",
                    firstMs);
    };
    int peerHits = 0;
    // Calls per second of the script's query, -1 when its answers found other than the peer's (peerHits).
    // The script's first call of a query builds the node index of each model it reads (the peer's
    // are made before the clocks): it is made, and timed, before the calls counted.
    auto qmlRate = [&](const char *query, const QStringList &args, int n) {
        QElapsedTimer first;
        first.start();
        QVariant ignored;
        QMetaObject::invokeMethod(runner, "run", Q_RETURN_ARG(QVariant, ignored), Q_ARG(QVariant, QString::fromLatin1(query)),
                                  Q_ARG(QVariant, args), Q_ARG(QVariant, 1));
        firstMs = first.nsecsElapsed() / 1e6;
        QElapsedTimer t;
        t.start();
        QVariant hits;
        const bool ran = QMetaObject::invokeMethod(runner, "run", Q_RETURN_ARG(QVariant, hits),
                                                   Q_ARG(QVariant, QString::fromLatin1(query)), Q_ARG(QVariant, args),
                                                   Q_ARG(QVariant, n));
        const double calls = n / (t.nsecsElapsed() / 1e9);
        return ran && hits.isValid() && hits.toInt() == peerHits ? calls : -1.0;
    };
    const int n = 400;
    double peer = 0;

    peer = rate(n, [&](int i) { return camPeer.data(camIndex.find(ids[i % ids.size()]), Qt::UserRole + 3); }, &peerHits);
    report("qryCameraName", qmlRate("qryCameraName", ids, n), peer, 3);
    peer = rate(n, [&](int i) -> QVariant {
               const QString &id = ids[i % ids.size()];
               if (!stdIndex.find(id).isValid())
                   return false;
               if (stdIndex.field(id, "isKesl2Role").toBool())
                   return true;
               const QString parent = camPeer.data(camIndex.find(id), Qt::UserRole + 4).toString();
               return stdIndex.field(parent, "isKesl2Role").toBool();
           }, &peerHits);
    report("isKesl2Device", qmlRate("isKesl2Device", ids, n), peer, 3);
    peer = rate(n, [&](int i) {
               const QString &id = ids[i % ids.size()];
               return stdIndex.field(id.left(qMax(0, id.lastIndexOf(QLatin1Char('/')))), "ipRole");
           }, &peerHits);
    report("qryStationIP", qmlRate("qryStationIP", ids, n), peer, 3);
    peer = rate(n, [&](int i) { return failIndex.field(stations[i % stations.size()], "takenOverIdRole"); }, &peerHits);
    report("qryTakenOverId", qmlRate("qryTakenOverId", stations, n), peer, 3);

    const QStringList patterns{QStringLiteral("s3 camera 1"), QStringLiteral("camera 99"), QStringLiteral("s1. camera")};
    const int m = 40;
    peer = rate(m, [&](int i) {
               // The expression made once per search, then one pass over the names (case-insensitive,
               // as a match of the names was).
               const QRegularExpression rx(patterns[i % patterns.size()], QRegularExpression::CaseInsensitiveOption);
               QStringList hits;
               for (int c = 0; c < camNames.size(); ++c)
                   if (rx.match(camNames.at(c)).hasMatch())
                       hits << camIds.at(c);
               return hits;
           }, &peerHits);
    report("qryCamIdsByPartialName", qmlRate("qryCamIdsByPartialName", patterns, m), peer, 5);
    std::printf("goals %s\n", allMet ? "met" : "missed");
    delete runner;
    return 0;
}
