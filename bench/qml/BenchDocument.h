#pragma once
// A benchmark's QML document made in an engine set up as the program's engine is: the compiled
// resources, the URL fix-up and the build's import folder. A document that does not load ends the
// benchmark with its errors.
//
//   QQmlEngine engine;
//   QScopedPointer<QObject> root(makeBenchDocument(engine, KESL_BENCH_QML, KESL_QML_BUILD_IMPORT_DIR));
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QUrl>

#include "BenchPairs.h"
#include "KeslQmlResources.h"

inline QObject *makeBenchDocument(QQmlEngine &engine, const char *document, const char *importDir)
{
    keslInitQmlResources();
    keslInstallQmlUrlFixup(&engine);
    engine.addImportPath(QString::fromUtf8(importDir));
    QQmlComponent component(&engine, QUrl::fromLocalFile(QString::fromUtf8(document)));
    QObject *root = component.create();
    if (!root)
        benchpairs::Fail("the bench document did not load: " + component.errorString().toStdString());
    return root;
}

// Milliseconds per step over `steps` steps: the document's function `step`, the events it posted,
// then the window drawn and read back (as grabWindow does: the same read-back for every side).
inline double timeWindowSteps(QObject *root, const char *step, QQuickWindow *window, int steps)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < steps; ++i) {
        QMetaObject::invokeMethod(root, step);
        QCoreApplication::processEvents();
        window->grabWindow();
    }
    return t.nsecsElapsed() / 1e6 / steps;
}

