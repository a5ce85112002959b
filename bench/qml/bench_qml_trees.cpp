// The device trees on the generated 1k, 10k and 50k-camera topologies: time to the first frame and
// peak memory of NormalTreeView with every node expanded, beside a Quick Controls 1 TreeView over
// the hierarchical view of the same model, expanded, in the same run (and the bare KvTreeView with
// its default text rows, for the share of the device rows); and SelectableTreeView
// checking and unchecking the root and one station. Each case runs in a child process of its own so
// that its peak memory is its own. Goals: NormalTreeView within 10x of TreeView at 1k cameras (it
// makes every row by design, TreeView only the visible ones); each check or uncheck of the 10k root
// under 200 ms.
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
#include <cstdio>

#include "KeslQmlResources.h"
#include "ModelFixture.h"

namespace {

// Peak and current resident memory of this process, in KiB.
long statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLong();
    return -1;
}

// One case in this process: prints "key value" lines for the parent.
int runCase(const QString &kind, int cameras)
{
    QFile file(QStringLiteral(KESL_QML_FIXTURES_GEN_DIR "/topology_%1.json").arg(cameras));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_qml_trees: cannot read %s\n", qPrintable(file.fileName()));
        return 1;
    }
    QString error;
    const QVariantMap doc = ModelFixture::parseJson(file.readAll(), &error);
    const QVariantMap description =
        ModelFixture::treeShape(doc.value(QStringLiteral("models")).toMap().value(QStringLiteral("standardTopology")).toMap());
    ModelFixture fixture;
    QObject *model = fixture.build(description);
    QObject *hierarchical = model ? fixture.hierarchical(model) : nullptr;
    if (!hierarchical) {
        std::fprintf(stderr, "bench_qml_trees: the fixture model was not built %s\n", qPrintable(error));
        return 1;
    }

    QQuickView view;
    keslInstallQmlUrlFixup(view.engine());
    view.engine()->addImportPath(QStringLiteral(KESL_QML_BUILD_IMPORT_DIR));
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
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(400, 800);

    const long rssBefore = statusKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    view.setSource(QUrl::fromLocalFile(QStringLiteral(KESL_BENCH_QML)));
    if (view.status() != QQuickView::Ready) {
        for (const QQmlError &e : view.errors())
            std::fprintf(stderr, "bench_qml_trees: %s\n", qPrintable(e.toString()));
        return 1;
    }
    const double createMs = t.nsecsElapsed() / 1e6;
    view.show();
    const QImage frame = view.grabWindow();
    const double firstFrameMs = t.nsecsElapsed() / 1e6;
    std::printf("createMs %.1f\n", createMs);
    QVariant rows;
    QMetaObject::invokeMethod(view.rootObject(), "rowCount", Q_RETURN_ARG(QVariant, rows));
    std::printf("firstFrameMs %.1f\nrows %d\npeakKb %ld\nviewKb %ld\n", firstFrameMs, rows.toInt(), statusKb("VmHWM:"),
                statusKb("VmHWM:") - rssBefore);

    if (kind == QLatin1String("select")) {
        auto timed = [&](const char *name, const char *path, bool on) {
            QElapsedTimer s;
            s.start();
            QVariant selected;
            QMetaObject::invokeMethod(view.rootObject(), "setChecked", Q_RETURN_ARG(QVariant, selected),
                                      Q_ARG(QVariant, QString::fromLatin1(path)), Q_ARG(QVariant, on));
            const double callMs = s.nsecsElapsed() / 1e6;
            view.grabWindow();
            std::printf("%sMs %.1f\n%sFrameMs %.1f\n%sSelected %d\n", name, callMs, name, s.nsecsElapsed() / 1e6, name,
                        selected.toInt());
        };
        timed("checkRoot", "0", true);
        timed("uncheckRoot", "0", false);
        timed("checkStation", "0/0", true);
        timed("uncheckStation", "0/0", false);
    }
    Q_UNUSED(frame)
    return 0;
}

// Runs one case in a child process; its "key value" lines, empty on failure.
QVariantMap child(const QString &kind, int cameras)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--case"), kind, QString::number(cameras)});
    QVariantMap out;
    if (!p.waitForFinished(15 * 60 * 1000) || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished();
        return out;
    }
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> kv = line.split(' ');
        if (kv.size() == 2)
            out.insert(QString::fromLatin1(kv[0]), kv[1].toDouble());
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && qstrcmp(argv[1], "--case") == 0) {
        QGuiApplication app(argc, argv);
        keslInitQmlResources();
        return runCase(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    }
    QCoreApplication app(argc, argv);
    bool allMet = true;
    std::printf("time to the first frame, every node expanded (child process per case)\n");
    std::printf("%8s %-14s %8s %12s %12s %12s\n", "cameras", "tree", "rows", "first frame", "peak RSS", "view RSS");
    for (int cameras : {1000, 10000, 50000}) {
        QVariantMap normal, plain;
        for (const char *kind : {"normal", "kv", "treeview"}) {
            const QVariantMap r = child(QString::fromLatin1(kind), cameras);
            if (r.isEmpty()) {
                std::printf("%8d %-14s %s\n", cameras, kind, "failed");
                allMet = false;
                continue;
            }
            std::printf("%8d %-14s %8.0f %9.1f ms %9.0f MB %9.0f MB\n", cameras,
                        qstrcmp(kind, "normal") == 0 ? "NormalTreeView" : (qstrcmp(kind, "kv") == 0 ? "KvTreeView" : "TreeView"),
                        r.value("rows").toDouble(),
                        r.value("firstFrameMs").toDouble(), r.value("peakKb").toDouble() / 1024,
                        r.value("viewKb").toDouble() / 1024);
            if (qstrcmp(kind, "normal") == 0)
                normal = r;
            else if (qstrcmp(kind, "treeview") == 0)
                plain = r;
        }
        if (!normal.isEmpty() && !plain.isEmpty()) {
            const double ratio = normal.value("firstFrameMs").toDouble() / plain.value("firstFrameMs").toDouble();
            const double mem = normal.value("viewKb").toDouble() / qMax(1.0, plain.value("viewKb").toDouble());
            const bool goal = cameras == 1000;
            if (goal)
                allMet = allMet && ratio <= 10;
            std::printf("%8d ratio NormalTreeView / TreeView: time %.2fx%s, view memory %.2fx\n", cameras, ratio,
                        goal ? (ratio <= 10 ? " (goal 10x: met)" : " (goal 10x: MISSED)") : "", mem);
        }
    }
    std::printf("\nSelectableTreeView, level 1 shown: one call of the check box, then with the next frame\n");
    std::printf("%8s %-16s %10s %12s %10s\n", "cameras", "action", "call", "with frame", "selected");
    for (int cameras : {1000, 10000}) {
        const QVariantMap r = child(QStringLiteral("select"), cameras);
        if (r.isEmpty()) {
            std::printf("%8d failed\n", cameras);
            allMet = false;
            continue;
        }
        for (const char *action : {"checkRoot", "uncheckRoot", "checkStation", "uncheckStation"}) {
            const QString a = QString::fromLatin1(action);
            const double ms = r.value(a + "Ms").toDouble();
            const bool rootGoal = cameras == 10000 && a.endsWith(QLatin1String("Root"));
            if (rootGoal)
                allMet = allMet && ms < 200;
            std::printf("%8d %-16s %7.1f ms %9.1f ms %10.0f%s\n", cameras, action, ms, r.value(a + "FrameMs").toDouble(),
                        r.value(a + "Selected").toDouble(),
                        rootGoal ? (ms < 200 ? "  (goal 200 ms: met)" : "  (goal 200 ms: MISSED)") : "");
        }
    }
    std::printf("\n%s\n", allMet ? "all goals met" : "a goal was MISSED");
    return 0;
}
