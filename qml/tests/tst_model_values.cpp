// One role's values over every row of an item model: rows and their children depth first, unset
// and empty values left out, other values as text, and no list for what is not an item model.
#include <QStandardItemModel>
#include <QtTest>

#include "ModelValues.h"

class TestModelValues : public QObject
{
    Q_OBJECT

private slots:
    void valuesOfATree();
    void notAModel();
};

namespace {

constexpr int kRole = Qt::UserRole + 4;

QStandardItem *row(const QVariant &value)
{
    auto *item = new QStandardItem(QStringLiteral("row"));
    if (value.isValid())
        item->setData(value, kRole);
    return item;
}

}  // namespace

void TestModelValues::valuesOfATree()
{
    QStandardItemModel model;
    QStandardItem *site = row(QVariant());               // a group without a value
    site->appendRow(row(QStringLiteral("C_1")));
    QStandardItem *station = row(QStringLiteral("S_1"));
    station->appendRow(row(QStringLiteral("S_1/C_2")));
    station->appendRow(row(QString()));                   // empty: left out
    site->appendRow(station);
    model.appendRow(site);
    model.appendRow(row(7));                              // a number, as text
    model.appendRow(row(QStringLiteral("C_3")));

    ModelValues values;
    QVERIFY(values.canRead(&model));
    QCOMPARE(values.of(&model, kRole), (QStringList{"C_1", "S_1", "S_1/C_2", "7", "C_3"}));
    QCOMPARE(values.of(&model, kRole + 1), QStringList());
}

void TestModelValues::notAModel()
{
    ModelValues values;
    QObject plain;
    QVERIFY(!values.canRead(&plain));
    QVERIFY(!values.canRead(nullptr));
    QCOMPARE(values.of(&plain, kRole), QStringList());
    QCOMPARE(values.of(nullptr, kRole), QStringList());
}

QTEST_GUILESS_MAIN(TestModelValues)
#include "tst_model_values.moc"
