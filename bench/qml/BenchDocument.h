#pragma once
// A benchmark's QML document made in an engine set up as the program's engine is: the compiled
// resources, the URL fix-up and the build's import folder. A document that does not load ends the
// benchmark with its errors.
//
//   QQmlEngine engine;
//   QScopedPointer<QObject> root(makeBenchDocument(engine, KESL_BENCH_QML, KESL_QML_BUILD_IMPORT_DIR));
#include <QQmlComponent>
#include <QQmlEngine>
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
