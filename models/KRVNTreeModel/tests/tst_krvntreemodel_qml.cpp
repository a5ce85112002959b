// Qt Quick Test runner: the fixture makes the models before any QML is loaded (which is what
// registers the module) and publishes them as "treeModel" and "sortModel" (whose items carry a
// "createTimeRole"), with "fixture" to refill them.
#include "ModelTestPaths.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include "KRVNTreeModel.h"
#include "KRVNTreeModelFactory.h"

// An item type of a plug-in: the time it was made, as role 261 "createTimeRole".
class TimeItem : public KRVNTreeItem
{
public:
    TimeItem(const QString& id, int time) : KRVNTreeItem(id, id.toUpper()), m_time(time) {}
    QVariant getData(int role) const override { return role == 261 ? QVariant(m_time) : KRVNTreeItem::getData(role); }
    QVariant getData(const QString& roleName) const override
    {
        return roleName == QLatin1String("createTimeRole") ? QVariant(m_time) : KRVNTreeItem::getData(roleName);
    }

private:
    int m_time;
};

// A bookmark of the bookmark search: its date as role 262 "dateRole".
class BookmarkItem : public KRVNTreeItem
{
public:
    BookmarkItem(const QString& id, const QString& date) : KRVNTreeItem(id, id), m_date(date) {}
    QVariant getData(int role) const override { return role == 262 ? QVariant(m_date) : KRVNTreeItem::getData(role); }
    QVariant getData(const QString& roleName) const override
    {
        return roleName == QLatin1String("dateRole") ? QVariant(m_date) : KRVNTreeItem::getData(roleName);
    }

private:
    QString m_date;
};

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

    // Replaces sortModel's rows: one TimeItem per letter of ids with the times in order; every
    // sort and keep-sorting state is cleared first.
    Q_INVOKABLE void fillTimed(const QString& ids, const QVariantList& times)
    {
        m_sortModel->SortByRules({}, 0);
        QList<KRVNTreeItem*> items;
        m_made.clear();
        for (int i = 0; i < ids.size(); ++i) {
            items << new TimeItem(ids.mid(i, 1), times.value(i).toInt());
            m_made << items.last();
        }
        m_sortModel->ReplaceItemsList(items);
    }
    Q_INVOKABLE void appendTimed(const QString& id, int time)
    {
        auto* item = new TimeItem(id, time);
        m_made << item;
        m_sortModel->AppendItem(item);
    }
    // Replaces filterSource's rows: a "cam1", b "door" with children x "cam x" and y "gate y", c "Cam2".
    Q_INVOKABLE void fillFilterSource()
    {
        IKRVNTreeModel* children = nullptr;
        CreateKRVNTreeModel(&children, nullptr, {}, 0, {}, {});
        children->AppendItemsList({new KRVNTreeItem("x", "cam x"), new KRVNTreeItem("y", "gate y")});
        m_filterSource->ReplaceItemsList(
            {new KRVNTreeItem("a", "cam1"), new KRVNTreeItem("b", "door", children), new KRVNTreeItem("c", "Cam2")});
    }
    Q_INVOKABLE bool removeFromFilterSource(const QString& id) { return m_filterSource->RemoveOne(id); }
    Q_INVOKABLE void appendToFilterSource(const QString& id, const QString& name)
    {
        m_filterSource->AppendItem(new KRVNTreeItem(id, name));
    }
    // Replaces the bookmarks: bm0..bm24 over three dates (bm0-5 on the 1st, bm6-13 on the 2nd,
    // bm14-24 on the 3rd), with two "other" rows between them that the bookmark filter drops.
    Q_INVOKABLE void fillBookmarks()
    {
        QList<KRVNTreeItem*> items;
        m_bookmarkItems.clear();
        for (int i = 0; i < 25; ++i) {
            const QString date = i < 6 ? "2026-01-01" : i < 14 ? "2026-01-02" : "2026-01-03";
            items << new BookmarkItem(QString("bm%1").arg(i), date);
            if (i % 10 == 5)
                items << new BookmarkItem(QString("other%1").arg(i), "2026-02-01");
        }
        for (KRVNTreeItem* item : items)
            m_bookmarkItems << item;
        m_bookmarks->ReplaceItemsList(items);
    }
    Q_INVOKABLE bool removeBookmark(const QString& id) { return m_bookmarks->RemoveOne(id); }
    // How many of the bookmarks fillBookmarks made are alive and still in the model.
    Q_INVOKABLE int bookmarksAlive() const
    {
        int alive = 0;
        for (const QPointer<KRVNTreeItem>& item : m_bookmarkItems) {
            if (item && m_bookmarks->FindItem(item->GetID(), false) == item)
                ++alive;
        }
        return alive;
    }

    // The type name of the rule value the user filter was last handed.
    Q_INVOKABLE QString lastUserRulesType() const { return QString::fromLatin1(m_lastUserRules.typeName()); }

    // Runs the deletes the models deferred.
    Q_INVOKABLE void drain() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Whether every item fillTimed and appendTimed made is still alive.
    Q_INVOKABLE bool itemsAlive() const
    {
        for (const QPointer<KRVNTreeItem>& item : m_made) {
            if (!item)
                return false;
        }
        return !m_made.isEmpty();
    }

public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        if (!m_model) {
            CreateKRVNTreeModel(&m_model, this, {}, 0, {}, {});
            new QAbstractItemModelTester(m_model, QAbstractItemModelTester::FailureReportingMode::QtTest, m_model);
            const QHash<int, QByteArray> roles{
                {257, "idRole"}, {258, "nameRole"}, {259, "childModelRole"}, {261, "createTimeRole"}};
            CreateKRVNTreeModel(&m_sortModel, this, roles, 0, {}, {});
            new QAbstractItemModelTester(m_sortModel, QAbstractItemModelTester::FailureReportingMode::QtTest,
                                         m_sortModel);
        }
        engine->rootContext()->setContextProperty("treeModel", m_model);
        engine->rootContext()->setContextProperty("sortModel", m_sortModel);
        if (!m_filterSource) {
            // Its user filter keeps the items whose name starts with the rule value's "prefix".
            auto userFilter = [this](const QObject* item, const QVariant& rules) {
                m_lastUserRules = rules;
                const QString prefix = rules.toMap().value("prefix").toString();
                return static_cast<const KRVNTreeItem*>(item)->GetName().startsWith(prefix);
            };
            CreateKRVNTreeModel(&m_filterSource, this, {}, 0, {}, userFilter);
            new QAbstractItemModelTester(m_filterSource, QAbstractItemModelTester::FailureReportingMode::QtTest,
                                         m_filterSource);
        }
        engine->rootContext()->setContextProperty("filterSource", m_filterSource);
        if (!m_bookmarks) {
            const QHash<int, QByteArray> roles{
                {257, "idRole"}, {258, "nameRole"}, {259, "childModelRole"}, {262, "dateRole"}};
            CreateKRVNTreeModel(&m_bookmarks, this, roles, 0, {}, {});
            new QAbstractItemModelTester(m_bookmarks, QAbstractItemModelTester::FailureReportingMode::QtTest,
                                         m_bookmarks);
        }
        engine->rootContext()->setContextProperty("bookmarks", m_bookmarks);
        engine->rootContext()->setContextProperty("fixture", this);
    }

private:
    IKRVNTreeModel* m_model = nullptr;
    IKRVNTreeModel* m_sortModel = nullptr;
    IKRVNTreeModel* m_filterSource = nullptr;
    IKRVNTreeModel* m_bookmarks = nullptr;
    QVariant m_lastUserRules;
    QList<QPointer<KRVNTreeItem>> m_bookmarkItems;
    QList<QPointer<KRVNTreeItem>> m_made;
};

QUICK_TEST_MAIN_WITH_SETUP(krvntreemodel_qml, Fixture)
#include "tst_krvntreemodel_qml.moc"
