// Node queries of the device-query script over the generated 10,000- and 50,000-camera topologies:
// today's path (QryCtrl.js through the node index, libNodeIndex) against the walk it replaced
// (a recursive match of the tree, the tree-model library's own look-up of its lists), in the same
// run, in interleaved rounds. Per query kind and model kind, microseconds per query, and the
// index's first build (the first query after the model was set). Goals: no slower at 10,000
// cameras, faster at 50,000.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlPropertyMap>
#include <cstdio>

#include "BenchPairs.h"
#include "BenchPaths.h"
#include "FixturePaths.h"
#include "IKRVNTreeModel.h"
#include "KeslQmlResources.h"
#include "ModelFixture.h"

namespace {

// Microseconds per query of one pass over the ids.
double pass(QObject *runner, const char *query, bool old, QObject *model, const QStringList &ids)
{
    QElapsedTimer t;
    t.start();
    QVariant hits;
    QMetaObject::invokeMethod(runner, "run", Q_RETURN_ARG(QVariant, hits), Q_ARG(QVariant, QString::fromLatin1(query)),
                              Q_ARG(QVariant, old), Q_ARG(QVariant, QVariant::fromValue(model)), Q_ARG(QVariant, ids));
    const double us = t.nsecsElapsed() / 1e3 / ids.size();
    return hits.toInt() == ids.size() ? us : -1;  // every sample id is a node: a miss is a broken side
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    keslInitQmlResources();
    QQmlEngine engine;
    engine.addImportPath(QString::fromUtf8(KESL_QML_BUILD_IMPORT_DIR));
    keslInstallQmlUrlFixup(&engine);
    QQmlPropertyMap panel;
    engine.rootContext()->setContextProperty(QStringLiteral("kesl2MainPanel"), &panel);
    QQmlComponent component(&engine, QUrl::fromLocalFile(QString::fromUtf8(KESL_BENCH_QML)));
    QScopedPointer<QObject> runner(component.create());
    if (!runner)
        benchpairs::Fail(component.errorString().toStdString());

    benchpairs::PrintLoad();
    bool allMet = true;
    for (const int cameras : {10000, 50000}) {
        ModelFixture fixture;
        QString error;
        const QVariantMap models = fixture.buildTopologyFile(
            QStringLiteral("%1/topology_%2.json").arg(QString::fromUtf8(KESL_QML_FIXTURES_GEN_DIR)).arg(cameras), &error);
        if (!error.isEmpty())
            benchpairs::Fail(error.toStdString());
        auto model = [&](const char *name) { return qvariant_cast<QObject *>(models.value(QLatin1String(name))); };
        QObject *stdList = model("standardTopology");
        QObject *stdTree = fixture.hierarchical(stdList);
        QObject *logicalTree = fixture.hierarchical(model("logicalTree"));
        auto *camList = dynamic_cast<IKRVNTreeModel *>(model("camera"));
        QStringList ids;
        for (int r = 0; r < camList->rowCount(); r += 97)
            ids << camList->FindItemValue(r, QStringLiteral("idRole")).toString();
        std::printf("\n%d cameras, %lld sample ids spread over the tree, microseconds per query\n", cameras,
                    static_cast<long long>(ids.size()));

        struct Case {
            const char *label, *query, *slot;
            QObject *model;
        };
        const Case cases[] = {
            {"record field, tree", "field", "mdStdTopologyModel", stdTree},
            {"record field, list models", "field", "mdStdTopologyModel", stdList},
            {"in logical tree, tree", "present", "mdLogicalTree", logicalTree},
        };
        for (const Case &c : cases) {
            panel.insert(QLatin1String(c.slot), QVariant::fromValue(c.model));
            QElapsedTimer build;
            build.start();
            pass(runner.data(), c.query, false, c.model, ids.mid(0, 1));  // the first query builds the index
            const double buildMs = build.nsecsElapsed() / 1e6;
            std::vector<double> index, walk;
            benchpairs::Interleave(benchpairs::Rounds(),
                                   {[&] { return pass(runner.data(), c.query, false, c.model, ids); },
                                    [&] { return pass(runner.data(), c.query, true, c.model, ids); }},
                                   {&index, &walk}, c.label);
            const double ratio = benchpairs::PrintPair(c.label, "us", "index", index, "walk", walk,
                                                       qPrintable(QStringLiteral("(first query, building the index: %1 ms)")
                                                                      .arg(buildMs, 0, 'f', 1)));
            // 10,000: no slower than the walk; 50,000: faster.
            const bool met = cameras <= 10000 ? ratio <= 1.0 : ratio < 1.0;
            allMet = allMet && met;
        }
    }
    std::printf("goals %s\n", allMet ? "met" : "missed");
    return 0;
}
