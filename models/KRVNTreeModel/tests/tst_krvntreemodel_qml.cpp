// Qt Quick Test runner: the fixture makes one model before any QML is loaded (which is what
// registers the module) and publishes it as "treeModel", with "fixture" to refill it.
#include <QAbstractItemModelTester>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include "KRVNTreeModel.h"
#include "KRVNTreeModelFactory.h"

class Fixture : public QObject
{
    Q_OBJECT
public:
    // Replaces the model's rows with one item per letter of ids (name: the letter in upper case).
    Q_INVOKABLE void fill(const QString& ids)
    {
        QList<KRVNTreeItem*> items;
        for (QChar c : ids)
            items << new KRVNTreeItem(QString(c), QString(c).toUpper());
        m_model->ReplaceItemsList(items);
    }

public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        if (!m_model) {
            CreateKRVNTreeModel(&m_model, this, {}, 0, {}, {});
            new QAbstractItemModelTester(m_model, QAbstractItemModelTester::FailureReportingMode::QtTest, m_model);
        }
        engine->rootContext()->setContextProperty("treeModel", m_model);
        engine->rootContext()->setContextProperty("fixture", this);
    }

private:
    IKRVNTreeModel* m_model = nullptr;
};

QUICK_TEST_MAIN_WITH_SETUP(krvntreemodel_qml, Fixture)
#include "tst_krvntreemodel_qml.moc"
