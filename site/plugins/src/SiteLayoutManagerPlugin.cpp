#include "SitePluginSupport.h"

// ---- layouts -------------------------------------------------------------------------------------

namespace {

// A layout of the server as a row of the layout plug-in's models.
QVariantMap layoutRow(const QVariantMap &layout)
{
    QVariantMap row{{QStringLiteral("idRole"), layout.value(QStringLiteral("idRole"))},
                    {QStringLiteral("nameRole"), layout.value(QStringLiteral("nameRole"))},
                    {QStringLiteral("cellNumberRole"), layout.value(QStringLiteral("cellnumber"))},
                    {QStringLiteral("cellRectRole"), layout.value(QStringLiteral("cellRect"))},
                    {QStringLiteral("row"), layout.value(QStringLiteral("row"))},
                    {QStringLiteral("col"), layout.value(QStringLiteral("col"))}};
    if (layout.contains(QStringLiteral("createTime")))
        row.insert(QStringLiteral("createTimeRole"), layout.value(QStringLiteral("createTime")));
    return row;
}

// The families of the server's layouts, in the order they first appear, each with its layouts as
// its child model.
QVariantMap familiesOf(const QVariantList &layouts)
{
    QStringList order;
    QHash<QString, QVariantList> members;
    for (const QVariant &v : layouts) {
        const QVariantMap layout = v.toMap();
        const QString family = text(layout.value(QStringLiteral("family")));
        if (!members.contains(family))
            order.append(family);
        members[family].append(layoutRow(layout));
    }
    QVariantList rows;
    for (const QString &family : qAsConst(order))
        rows.append(QVariantMap{{QStringLiteral("idRole"), family},
                                {QStringLiteral("nameRole"), family},
                                {QStringLiteral("children"), QVariantMap{{QStringLiteral("items"), members.value(family)}}}});
    return {{QStringLiteral("kind"), QStringLiteral("layout")}, {QStringLiteral("items"), rows}};
}

QVariantMap customOf(const QVariantList &custom)
{
    QVariantList rows;
    for (const QVariant &v : custom)
        rows.append(layoutRow(v.toMap()));
    return {{QStringLiteral("kind"), QStringLiteral("layout")}, {QStringLiteral("items"), rows}};
}

// Makes the model once, then refills it in place: views keep the object they hold.
void keepLayouts(IKRVNTreeModel **slot, const QVariantMap &description, QObject *parent)
{
    if (!*slot) {
        *slot = makeModel(description, parent);
        return;
    }
    QString error;
    if (!ModelFixtureBuilder::refill(*slot, description, &error))
        qWarning("site plug-ins: layouts not refilled: %s", qPrintable(error));
}

} // namespace

void SiteLayoutManagerPlugin::onLinkUp()
{
    request(SiteProtocol::Layouts);
}

void SiteLayoutManagerPlugin::onLinkDown()
{
    m_pendingOps.clear();
}

QObject *SiteLayoutManagerPlugin::getLayoutModel()
{
    if (!m_layoutModel)
        keepLayouts(&m_layoutModel, familiesOf(m_layouts), this);
    return m_layoutModel;
}

QObject *SiteLayoutManagerPlugin::getCustomLayoutModel()
{
    if (!m_customModel)
        keepLayouts(&m_customModel, customOf(m_custom), this);
    return m_customModel;
}

void SiteLayoutManagerPlugin::refill()
{
    if (m_layoutModel)
        keepLayouts(&m_layoutModel, familiesOf(m_layouts), this);
    if (m_customModel)
        keepLayouts(&m_customModel, customOf(m_custom), this);
}

bool SiteLayoutManagerPlugin::change(const QString &op, const QVariantMap &payload)
{
    return requestChange(SiteProtocol::LayoutChange, op, payload, &m_pendingOps);
}

bool SiteLayoutManagerPlugin::addCustomLayout(const QString &name, int cellnumber, int row, int col,
                                              const QVariant &cellRect, const QVariant &)
{
    return change(QStringLiteral("add"), {{QStringLiteral("name"), name},
                                          {QStringLiteral("cellnumber"), cellnumber},
                                          {QStringLiteral("row"), row},
                                          {QStringLiteral("col"), col},
                                          {QStringLiteral("cellRect"), cellRect}});
}

bool SiteLayoutManagerPlugin::removeCustomLayout(const QString &layoutId)
{
    return change(QStringLiteral("remove"), {{QStringLiteral("layoutID"), layoutId}});
}

bool SiteLayoutManagerPlugin::updateCustomLayout(const QString &layoutId, const QString &name)
{
    return change(QStringLiteral("update"), {{QStringLiteral("layoutID"), layoutId}, {QStringLiteral("name"), name}});
}

void SiteLayoutManagerPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::Layouts) {
        if (!ok)
            return;
        m_layouts = reply.value(QStringLiteral("layouts")).toList();
        m_custom = reply.value(QStringLiteral("custom")).toList();
        refill();
        return;
    }
    if (name != SiteProtocol::LayoutChange || m_pendingOps.isEmpty())
        return;
    // The link answers in order: the oldest change is the one answered. Only an addition has an
    // answer signal; every success lists the layouts again.
    const QString op = m_pendingOps.takeFirst();
    const bool success = ok && reply.value(QStringLiteral("success")).toBool();
    if (op == QLatin1String("add"))
        emit customLayoutAdded(success, success ? reply.value(QStringLiteral("layoutID")) : QVariant(QString()));
    if (success)
        request(SiteProtocol::Layouts);
}
