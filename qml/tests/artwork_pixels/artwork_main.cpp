// The artwork suite: the harness, with the program's version set the way Kesl2 sets it at start-up,
// and the project's version as CMake states it (cmakeProjectVersion) for the pages to be held to.
#include "QuickSuitePaths.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include "KeslVersion.h"
#include "QmlTestHarness.h"

static const bool s_suiteDirKnown = (BenchControl::suiteSourceDir() = QString::fromUtf8(QUICK_TEST_SOURCE_DIR), true);

class ArtworkSetup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        m_bench.applicationAvailable();
        QCoreApplication::setApplicationVersion(QStringLiteral(KESL_VERSION_TEXT));
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        m_bench.qmlEngineAvailable(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("cmakeProjectVersion"),
                                                  QStringLiteral(KESL_TEST_PROJECT_VERSION));
    }

private:
    QmlTestSetup m_bench;
};

#define KESL_QUICK_TEST_MAIN(name) QUICK_TEST_MAIN_WITH_SETUP(name, ArtworkSetup)
KESL_QUICK_TEST_MAIN(KESL_QUICK_SUITE)

#include "artwork_main.moc"
