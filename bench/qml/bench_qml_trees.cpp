// The device trees on the generated 1k, 10k and 50k-camera topologies, each case in a child process
// of its own so that its memory is its own:
// - time to the first frame and resident memory (after the first frame, minus an empty window's) of
//   NormalTreeView with every node expanded, beside a Quick Controls 1 TreeView over the
//   hierarchical view of the same model, expanded, in the same run (the peer), the bare KvTreeView
//   with its default text rows, and a plain ListView of as many text rows (the floor);
// - on topologies of 2,000 stations: expanding every station of 10,000 cameras, then scrolling from
//   top to bottom in 200 steps (each frame timed), beside the peer; typing a 3-letter search into
//   the device tree over 50,000 cameras; SelectableTreeView checking and unchecking the root and a
//   station of 5 cameras, and whether the selected list equals the model's cameras.
// Goals: first frame within 1.5x of the peer at 10k and 2x at 50k, memory within 2x at 50k;
// expanding within 2x of the peer, no scroll frame over 32 ms; the search drawn within 150 ms of the
// last key; root check and uncheck under 100 ms each and a station of 5 under 5 ms.
// Every case runs in rounds that alternate with the cases it is compared with (each round a fresh
// child process per case); a row gives the median of the rounds (KESL_BENCH_ROUNDS asks for more
// than five), the check of the selected list the worst round.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QAbstractItemModel>
#include <QPersistentModelIndex>
#include <QSet>
#include <cstdio>
#include <vector>

#include "BenchChild.h"
#include "BenchPairs.h"
#include "KeslQmlResources.h"
#include "ModelFixture.h"
#include "BenchPaths.h"
#include "FixturePaths.h"

namespace {

bool g_caseFailed = false; // a child case that did not run: the benchmark fails at its end

// The peer's expansion as a program using a Quick Controls 1 TreeView does it: the nodes to expand
// found once beforehand (children before parents: expanding below a collapsed node only records
// it), then each handed to the view's tree adaptor, from C++, in one call from the document.
class Expander : public QObject
{
    Q_OBJECT
public:
    explicit Expander(QAbstractItemModel *model) { collect(model, QModelIndex()); }
    // Expands every node with children through `adaptor` (a TreeView's __model); the nodes expanded.
    Q_INVOKABLE int expandAll(QObject *adaptor) const
    {
        if (!adaptor)
            return -1;
        for (const QPersistentModelIndex &index : m_nodes)
            QMetaObject::invokeMethod(adaptor, "expand", Q_ARG(QModelIndex, index));
        return int(m_nodes.size());
    }

private:
    void collect(QAbstractItemModel *model, const QModelIndex &parent)
    {
        for (int r = 0, n = model->rowCount(parent); r < n; ++r) {
            const QModelIndex index = model->index(r, 0, parent);
            if (model->rowCount(index) > 0) {
                collect(model, index);
                m_nodes.emplace_back(index);
            }
        }
    }
    std::vector<QPersistentModelIndex> m_nodes;
};

// A root station over `stations` stations sharing the cameras, in the tree shape of the views.
QVariantMap stationsTree(int cameras, int stations)
{
    auto record = [](const QString &id, const QString &name, int type) {
        return QVariantMap{{"idRole", id}, {"nodeIDRole", id}, {"nameRole", name}, {"nodeTypeRole", type},
                           {"camTypeRole", 1}, {"connectedRole", true}, {"recordingRole", false},
                           {"ipRole", "10.0.0.1"}};
    };
    QVariantList top;
    const int per = cameras / stations;
    for (int s = 0; s < stations; ++s) {
        const QString sid = QStringLiteral("S_%1").arg(s + 1);
        QVariantList cams;
        const int n = s + 1 < stations ? per : cameras - per * (stations - 1);
        for (int c = 0; c < n; ++c)
            cams.append(record(sid + QStringLiteral("/C_%1").arg(c + 1), QStringLiteral("S%1 Camera %2").arg(s + 1).arg(c + 1), 0));
        QVariantMap station = record(sid, QStringLiteral("Station %1").arg(s + 1), 1);
        station.insert("children", QVariantMap{{"items", cams}});
        top.append(station);
    }
    QVariantMap root = record(QString(), QStringLiteral("Root Station"), 1);
    root.insert("children", QVariantMap{{"items", top}});
    return {{"kind", "tree"}, {"items", QVariantList{root}}};
}

// One case in this process: prints "key value" lines for the parent. stations 0: the generated
// fixture topology (ten stations).
int runCase(const QString &kind, int cameras, int stations, bool collapsed)
{
    QVariantMap description;
    if (stations == 0) {
        QFile file((QString::fromUtf8(KESL_QML_FIXTURES_GEN_DIR) + QStringLiteral("/topology_%1.json")).arg(cameras));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "bench_qml_trees: cannot read %s\n", qPrintable(file.fileName()));
            return 1;
        }
        QString error;
        const QVariantMap doc = ModelFixture::parseJson(file.readAll(), &error);
        description = ModelFixture::treeShape(
            doc.value(QStringLiteral("models")).toMap().value(QStringLiteral("standardTopology")).toMap());
    } else {
        description = stationsTree(cameras, stations);
    }
    ModelFixture fixture;
    QObject *model = fixture.build(description);
    QObject *hierarchical = model ? fixture.hierarchical(model) : nullptr;
    auto *hierarchicalModel = qobject_cast<QAbstractItemModel *>(hierarchical);
    if (!hierarchicalModel) {
        std::fprintf(stderr, "bench_qml_trees: the fixture model was not built\n");
        return 1;
    }
    const Expander expander(hierarchicalModel);

    QQuickView view;
    keslInstallQmlUrlFixup(view.engine());
    view.engine()->addImportPath(QString::fromUtf8(KESL_QML_BUILD_IMPORT_DIR));
    QQmlComponent gpc(view.engine(), QUrl(QStringLiteral("qrc:///Kesl2/GlobalProperty.qml")));
    QQmlComponent glc(view.engine(), QUrl(QStringLiteral("qrc:///Kesl2/GlobalLog.qml")));
    QObject *gpo = gpc.create();
    QObject *glo = glc.create();
    QQmlContext *ctx = view.rootContext();
    ctx->setContextProperty(QStringLiteral("_GProperty_"), gpo);
    ctx->setContextProperty(QStringLiteral("_GLog_"), glo);
    ctx->setContextProperty(QStringLiteral("benchKind"), kind);
    ctx->setContextProperty(QStringLiteral("benchModel"), model);
    ctx->setContextProperty(QStringLiteral("benchHierarchical"), hierarchical);
    ctx->setContextProperty(QStringLiteral("benchExpander"), const_cast<Expander *>(&expander));
    ctx->setContextProperty(QStringLiteral("benchCollapsed"), collapsed);
    // the floor: as many rows as the expanded tree (every camera, station and the root)
    ctx->setContextProperty(QStringLiteral("benchRows"), cameras + (stations == 0 ? 10 : stations) + 1);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(400, 800);

    auto call = [&view](const char *name, QVariant a = QVariant(), QVariant b = QVariant()) {
        QVariant ret;
        if (!a.isValid())
            QMetaObject::invokeMethod(view.rootObject(), name, Q_RETURN_ARG(QVariant, ret));
        else if (!b.isValid())
            QMetaObject::invokeMethod(view.rootObject(), name, Q_RETURN_ARG(QVariant, ret), Q_ARG(QVariant, a));
        else
            QMetaObject::invokeMethod(view.rootObject(), name, Q_RETURN_ARG(QVariant, ret), Q_ARG(QVariant, a),
                                      Q_ARG(QVariant, b));
        return ret;
    };

    const long rssBefore = statusKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    view.setSource(QUrl::fromLocalFile(QString::fromUtf8(KESL_BENCH_QML)));
    if (view.status() != QQuickView::Ready) {
        for (const QQmlError &e : view.errors())
            std::fprintf(stderr, "bench_qml_trees: %s\n", qPrintable(e.toString()));
        return 1;
    }
    const double createMs = t.nsecsElapsed() / 1e6;
    view.show();
    view.grabWindow();
    const double firstFrameMs = t.nsecsElapsed() / 1e6;
    // Every tree shows every node: a peer that did not expand them has not done the work.
    const int expectedRows = cameras + (stations == 0 ? 10 : stations) + 1;
    if (!collapsed && kind != QLatin1String("empty") && kind != QLatin1String("select") &&
        call("rowCount").toInt() != expectedRows) {
        std::fprintf(stderr, "bench_qml_trees: %s shows %d rows, not %d\n", qPrintable(kind), call("rowCount").toInt(),
                     expectedRows);
        return 1;
    }
    std::printf("createMs %.1f\n", createMs);
    std::printf("firstFrameMs %.1f\nrows %d\npeakKb %ld\nviewKb %ld\nrssKb %ld\n", firstFrameMs, call("rowCount").toInt(),
                statusKb("VmHWM:"), statusKb("VmHWM:") - rssBefore, statusKb("VmRSS:"));

    if (collapsed) {
        // every station expanded, then scrolled from top to bottom in 200 steps, each frame timed
        QElapsedTimer s;
        s.start();
        const int rows = call("expandAll").toInt();
        const double callMs = s.nsecsElapsed() / 1e6;
        if (rows != expectedRows) {
            std::fprintf(stderr, "bench_qml_trees: %s expanded to %d rows, not %d\n", qPrintable(kind), rows,
                         expectedRows);
            return 1;
        }
        view.grabWindow();
        std::printf("expandMs %.1f\nexpandFrameMs %.1f\nexpandedRows %d\n", callMs, s.nsecsElapsed() / 1e6, rows);
        double worst = 0;
        double total = 0;
        for (int step = 1; step <= 200; ++step) {
            QElapsedTimer f;
            f.start();
            call("scrollTo", step / 200.0);
            view.grabWindow();
            const double ms = f.nsecsElapsed() / 1e6;
            worst = qMax(worst, ms);
            total += ms;
        }
        std::printf("scrollWorstMs %.1f\nscrollMeanMs %.2f\n", worst, total / 200);
    }
    if (kind == QLatin1String("search")) {
        QElapsedTimer s;
        for (const char *typed : {"S", "S1", "S17"}) {
            s.start();
            const int rows = call("search", QString::fromLatin1(typed)).toInt();
            view.grabWindow();
            std::printf("search%dMs %.1f\nsearch%dRows %d\n", int(qstrlen(typed)), s.nsecsElapsed() / 1e6,
                        int(qstrlen(typed)), rows);
        }
    }
    if (kind == QLatin1String("select")) {
        auto timed = [&](const char *name, const char *path, bool on, const char *listed) {
            QElapsedTimer s;
            s.start();
            const int selected = call("setChecked", QString::fromLatin1(path), on).toInt();
            const double callMs = s.nsecsElapsed() / 1e6;
            view.grabWindow();
            const double frameMs = s.nsecsElapsed() / 1e6;
            // (read after the clock: the check walks the whole model)
            const int matches = call("selectedMatches", QString::fromLatin1(listed)).toInt();
            std::printf("%sMs %.1f\n%sFrameMs %.1f\n%sSelected %d\n%sMatches %d\n", name, callMs, name, frameMs,
                        name, selected, name, matches);
        };
        timed("checkRoot", "0", true, "0");
        timed("uncheckRoot", "0", false, "0/999999");
        timed("checkStation", "0/0", true, "0/0");
        timed("uncheckStation", "0/0", false, "0/999999");
    }
    return 0;
}

// Runs one case in a child process; its "key value" lines, empty on failure.
QVariantMap child(const QString &kind, int cameras, int stations = 0, bool collapsed = false)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    return runChildCase({QStringLiteral("--case"), kind, QString::number(cameras), QString::number(stations),
                         collapsed ? QStringLiteral("collapsed") : QStringLiteral("expanded")},
                        env, 15 * 60 * 1000);
}

// The cases of `kinds` run in turn, round after round (A B C A B C ...): for each kind, the median of
// each figure over the rounds (for the "...Matches" checks, the worst round); an empty map for a kind
// that failed in any round.
QMap<QString, QVariantMap> rounds(const QStringList &kinds, int cameras, int stations = 0, bool collapsed = false)
{
    QMap<QString, QMap<QString, std::vector<double>>> values;
    QSet<QString> failed;
    for (int r = 0; r < benchpairs::Rounds(); ++r) {
        for (const QString &kind : kinds) {
            if (failed.contains(kind))
                continue;
            const QVariantMap one = child(kind, cameras, stations, collapsed);
            if (one.isEmpty()) {
                failed.insert(kind);
                g_caseFailed = true;
            }
            for (auto it = one.cbegin(); it != one.cend(); ++it)
                values[kind][it.key()].push_back(it.value().toDouble());
        }
    }
    QMap<QString, QVariantMap> out;
    for (const QString &kind : kinds) {
        QVariantMap figures;
        if (!failed.contains(kind)) {
            const auto &byKey = values.value(kind);
            for (auto it = byKey.cbegin(); it != byKey.cend(); ++it) {
                const benchpairs::Figures f = benchpairs::Summarize(it.value());
                figures.insert(it.key(), it.key().endsWith(QLatin1String("Matches")) ? f.min : f.median);
            }
        }
        out.insert(kind, figures);
    }
    return out;
}

const char *verdict(bool met)
{
    return met ? "met" : "MISSED";
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 6 && qstrcmp(argv[1], "--case") == 0) {
        QGuiApplication app(argc, argv);
        keslInitQmlResources();
        return runCase(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(), QByteArray(argv[4]).toInt(),
                       qstrcmp(argv[5], "collapsed") == 0);
    }
    QCoreApplication app(argc, argv);
    bool allMet = true;
    auto value = [](const QVariantMap &r, const char *key) { return r.value(QLatin1String(key)).toDouble(); };

    benchpairs::PrintLoad();
    std::printf("time to the first frame, every node expanded (ten stations; child process per case)\n");
    std::printf("%8s %-14s %8s %12s %12s %14s\n", "cameras", "tree", "rows", "first frame", "peak RSS", "RSS - empty");
    for (int cameras : {1000, 10000, 50000}) {
        QMap<QString, QVariantMap> r;
        const QMap<QString, QVariantMap> all = rounds({"empty", "listview", "normal", "kv", "treeview"}, cameras);
        const QVariantMap empty = all.value(QStringLiteral("empty"));
        for (const char *kind : {"listview", "normal", "kv", "treeview"}) {
            const QVariantMap one = all.value(QString::fromLatin1(kind));
            if (one.isEmpty() || empty.isEmpty()) {
                std::printf("%8d %-14s %s\n", cameras, kind, "failed");
                allMet = false;
                continue;
            }
            r.insert(QString::fromLatin1(kind), one);
            const char *label = qstrcmp(kind, "normal") == 0 ? "NormalTreeView"
                                : qstrcmp(kind, "kv") == 0   ? "KvTreeView"
                                : qstrcmp(kind, "listview") == 0 ? "ListView floor"
                                                                 : "TreeView";
            std::printf("%8d %-14s %8.0f %9.1f ms %9.0f MB %11.1f MB\n", cameras, label, value(one, "rows"),
                        value(one, "firstFrameMs"), value(one, "peakKb") / 1024,
                        (value(one, "rssKb") - value(empty, "rssKb")) / 1024);
        }
        const QVariantMap &normal = r.value("normal");
        const QVariantMap &peer = r.value("treeview");
        const QVariantMap &floor = r.value("listview");
        if (!normal.isEmpty() && !peer.isEmpty()) {
            const double ratio = value(normal, "firstFrameMs") / value(peer, "firstFrameMs");
            const double mem = (value(normal, "rssKb") - value(empty, "rssKb"))
                               / qMax(1.0, value(peer, "rssKb") - value(empty, "rssKb"));
            const double goal = cameras == 10000 ? 1.5 : (cameras == 50000 ? 2.0 : 0);
            std::printf("%8d ratio NormalTreeView / TreeView: time %.2fx", cameras, ratio);
            if (goal > 0) {
                allMet = allMet && ratio <= goal;
                std::printf(" (goal %.1fx: %s)", goal, verdict(ratio <= goal));
            }
            std::printf(", memory %.2fx", mem);
            if (cameras == 50000) {
                allMet = allMet && mem <= 2;
                std::printf(" (goal 2x: %s)", verdict(mem <= 2));
            }
            if (!floor.isEmpty())
                std::printf("; NormalTreeView / ListView floor: time %.2fx",
                            value(normal, "firstFrameMs") / value(floor, "firstFrameMs"));
            std::printf("\n");
        }
    }

    std::printf("\n10,000 cameras under 2,000 stations, stations collapsed: expanding every station, then 200 "
                "scroll steps top to bottom (each with its frame)\n");
    std::printf("%-14s %8s %12s %12s %12s %12s\n", "tree", "rows", "expand", "with frame", "worst frame",
                "mean frame");
    QVariantMap expandNormal, expandPeer;
    const QMap<QString, QVariantMap> expanding = rounds({"normal", "treeview"}, 10000, 2000, true);
    for (const char *kind : {"normal", "treeview"}) {
        const QVariantMap one = expanding.value(QString::fromLatin1(kind));
        if (one.isEmpty()) {
            std::printf("%-14s failed\n", kind);
            allMet = false;
            continue;
        }
        (qstrcmp(kind, "normal") == 0 ? expandNormal : expandPeer) = one;
        std::printf("%-14s %8.0f %9.1f ms %9.1f ms %9.1f ms %9.2f ms\n",
                    qstrcmp(kind, "normal") == 0 ? "NormalTreeView" : "TreeView", value(one, "expandedRows"),
                    value(one, "expandMs"), value(one, "expandFrameMs"), value(one, "scrollWorstMs"),
                    value(one, "scrollMeanMs"));
    }
    if (!expandNormal.isEmpty() && !expandPeer.isEmpty()) {
        const double ratio = value(expandNormal, "expandFrameMs") / value(expandPeer, "expandFrameMs");
        const double worst = value(expandNormal, "scrollWorstMs");
        allMet = allMet && ratio <= 2 && worst <= 32;
        std::printf("ratio NormalTreeView / TreeView expanding: %.2fx (goal 2x: %s); worst scroll frame %.1f ms "
                    "(goal 32 ms: %s); worst frame ratio %.2fx\n",
                    ratio, verdict(ratio <= 2), worst, verdict(worst <= 32),
                    worst / qMax(0.001, value(expandPeer, "scrollWorstMs")));
    }

    std::printf("\n50,000 cameras under 2,000 stations, every node expanded: a 3-letter search typed into the "
                "device tree, each key with its frame\n");
    {
        const QVariantMap one = rounds({"search"}, 50000, 2000).value(QStringLiteral("search"));
        if (one.isEmpty()) {
            std::printf("failed\n");
            allMet = false;
        } else {
            for (int k = 1; k <= 3; ++k)
                std::printf("  key %d: %8.1f ms, %6.0f rows\n", k, value(one, qPrintable(QStringLiteral("search%1Ms").arg(k))),
                            value(one, qPrintable(QStringLiteral("search%1Rows").arg(k))));
            const double last = value(one, "search3Ms");
            allMet = allMet && last <= 150;
            std::printf("  drawn %.1f ms after the last key (goal 150 ms: %s)\n", last, verdict(last <= 150));
        }
    }

    std::printf("\nSelectableTreeView, level 1 shown: one call of the check box, then with the next frame\n");
    std::printf("%8s %9s %-16s %10s %12s %10s %8s\n", "cameras", "stations", "action", "call", "with frame", "selected",
                "listed");
    for (const auto &[cameras, stations] : {std::pair<int, int>{1000, 0}, {10000, 0}, {10000, 2000}}) {
        const QVariantMap r = rounds({"select"}, cameras, stations).value(QStringLiteral("select"));
        if (r.isEmpty()) {
            std::printf("%8d failed\n", cameras);
            allMet = false;
            continue;
        }
        for (const char *action : {"checkRoot", "uncheckRoot", "checkStation", "uncheckStation"}) {
            const QString a = QString::fromLatin1(action);
            const double ms = r.value(a + "Ms").toDouble();
            const bool matches = r.value(a + "Matches").toDouble() == 1;
            QString goal;
            if (stations == 2000) {
                const double limit = a.endsWith(QLatin1String("Root")) ? 100 : 5;
                allMet = allMet && ms < limit && matches;
                goal = QStringLiteral("  (goal %1 ms: %2)").arg(limit).arg(QLatin1String(verdict(ms < limit)));
            }
            allMet = allMet && matches;
            std::printf("%8d %9d %-16s %7.1f ms %9.1f ms %10.0f %8s%s\n", cameras, stations == 0 ? 10 : stations,
                        action, ms, r.value(a + "FrameMs").toDouble(), r.value(a + "Selected").toDouble(),
                        matches ? "equal" : "DIFFER", qPrintable(goal));
        }
    }
    std::printf("\n%s\n", allMet ? "all goals met" : "a goal was MISSED");
    if (g_caseFailed)
        benchpairs::Fail("a case did not run (its rows above say failed)");
    return 0;
}

#include "bench_qml_trees.moc"
