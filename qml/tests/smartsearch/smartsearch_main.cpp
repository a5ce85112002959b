// The smart search suites: the harness's set-up plus `cellsReference`, the search region's cell mask
// computed in C++ (ActiveCellsReference.h) for the canvas's mask to be compared with.
#include "QuickSuitePaths.h"

#include <QPolygonF>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include "ActiveCellsReference.h"
#include "QmlTestHarness.h"

static const bool s_suiteDirKnown = (BenchControl::suiteSourceDir() = QString::fromUtf8(QUICK_TEST_SOURCE_DIR), true);

class CellsReference : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // polygons: lists of {x, y}; the mask as a list of 0 and 1.
    Q_INVOKABLE QVariantList activeCells(const QVariantList &polygons, double width, double height) const
    {
        QVector<QPolygonF> shapes;
        for (const QVariant &polygon : polygons) {
            QPolygonF shape;
            for (const QVariant &point : polygon.toList()) {
                const QVariantMap p = point.toMap();
                shape << QPointF(p.value(QStringLiteral("x")).toDouble(), p.value(QStringLiteral("y")).toDouble());
            }
            shapes << shape;
        }
        QVariantList out;
        for (int v : activeCellsReference(shapes, width, height))
            out << v;
        return out;
    }
};

class SmartSearchSetup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable() { m_bench.applicationAvailable(); }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        m_bench.qmlEngineAvailable(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("cellsReference"), new CellsReference(engine));
    }

private:
    QmlTestSetup m_bench;
};

#define KESL_QUICK_TEST_MAIN(name) QUICK_TEST_MAIN_WITH_SETUP(name, SmartSearchSetup)
KESL_QUICK_TEST_MAIN(KESL_QUICK_SUITE)

#include "smartsearch_main.moc"
