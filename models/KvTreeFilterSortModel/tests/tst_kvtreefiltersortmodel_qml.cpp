// Qt Quick Test runner of the QML module. This program does not link the library: the engines find
// the module only through its qmldir in the import folder, with no native instance made first. The
// set-up publishes "fixtureModel" (a list of names under "nameRole") and "fixture".
#include "ModelTestPaths.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStandardItemModel>
#include <QtQuickTest>

class Fixture : public QObject
{
    Q_OBJECT
public:
    // Refills the fixture model with one row per name.
    Q_INVOKABLE void fill(const QStringList& names)
    {
        m_model.clear();
        for (const QString& name : names) {
            auto* item = new QStandardItem;
            item->setData(name, Qt::UserRole + 2);
            m_model.appendRow(item);
        }
    }

    // Attaches the model tester to a proxy made in QML; it lives as long as the proxy.
    Q_INVOKABLE bool watch(QObject* object)
    {
        auto* model = qobject_cast<QAbstractItemModel*>(object);
        if (model)
            new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::QtTest, model);
        return model != nullptr;
    }

    // Whether an engine of its own, beside the test's, imports the module and makes a working proxy.
    Q_INVOKABLE QString secondEngine()
    {
        QQmlEngine engine;
        engine.addImportPath(QString::fromUtf8(KESL_QML_IMPORT_DIR));
        engine.rootContext()->setContextProperty(QStringLiteral("fixtureModel"), &m_model);
        QQmlComponent c(&engine);
        c.setData("import QtQml 2.15\n"
                  "import com.korvane.kvtreefiltersortmodel 1.0\n"
                  "KvTreeFilterSortModel {\n"
                  "    sourceModel: fixtureModel\n"
                  "    Component.onCompleted: setStringFilter(\"nameRole\", \"DOOR\")\n"
                  "}\n",
                  QUrl(QStringLiteral("second.qml")));
        QScopedPointer<QObject> proxy(c.create());
        if (!proxy)
            return c.errorString();
        if (!watch(proxy.data()))
            return QStringLiteral("not a model");
        auto* model = qobject_cast<QAbstractItemModel*>(proxy.data());
        return model->rowCount() == 1 ? model->index(0, 0).data(Qt::UserRole + 2).toString() : QStringLiteral("rows %1").arg(model->rowCount());
    }

    QStandardItemModel m_model;

public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        m_model.setItemRoleNames({{Qt::UserRole + 2, "nameRole"}});
        engine->addImportPath(QString::fromUtf8(KESL_QML_IMPORT_DIR));
        engine->rootContext()->setContextProperty(QStringLiteral("fixtureModel"), &m_model);
        engine->rootContext()->setContextProperty(QStringLiteral("fixture"), this);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_kvtreefiltersortmodel_qml, Fixture)
#include "tst_kvtreefiltersortmodel_qml.moc"
