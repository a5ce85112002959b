#include "SitePluginSupport.h"

// ---- e-map ---------------------------------------------------------------------------------------

// The pictures of the site's maps, described in the tree the server sends ("picture" of a map's
// record) and drawn on request: a plan of that size and colour, a 100-pixel grid and the map's
// name. The image provider may ask from a loader thread, hence the lock.
class MapPictures
{
public:
    void setTree(const QVariantMap &tree)
    {
        QMutexLocker lock(&m_mutex);
        m_tree = tree;
    }
    QVariantMap describe(const QString &mapId) const
    {
        QMutexLocker lock(&m_mutex);
        if (!EMapTree::isMap(m_tree, mapId))
            return {};
        return EMapTree::find(m_tree.value(QStringLiteral("items")).toList(), mapId).value(QStringLiteral("picture")).toMap();
    }
    QImage draw(const QString &mapId) const
    {
        const QVariantMap picture = describe(mapId);
        // the size of a plan, bounded so that a description cannot ask for gigabytes
        const QSize size(qBound(0, picture.value(QStringLiteral("width")).toInt(), 8000),
                         qBound(0, picture.value(QStringLiteral("height")).toInt(), 8000));
        if (size.isEmpty())
            return QImage();
        QImage image(size, QImage::Format_RGB32);
        const QColor colour(picture.value(QStringLiteral("colour")).toString());
        image.fill(colour.isValid() ? colour : QColor(Qt::darkGray));
        QPainter p(&image);
        p.setPen(QPen(image.pixelColor(0, 0).lighter(130), 1));
        for (int x = 100; x < size.width(); x += 100)
            p.drawLine(x, 0, x, size.height());
        for (int y = 100; y < size.height(); y += 100)
            p.drawLine(0, y, size.width(), y);
        QFont f = p.font();
        f.setPixelSize(40);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(20, 20, size.width() - 40, 60), Qt::AlignLeft | Qt::AlignTop, mapId);
        return image;
    }

private:
    mutable QMutex m_mutex;
    QVariantMap m_tree;
};

SiteEMapPlugin::SiteEMapPlugin() : m_pictures(std::make_shared<MapPictures>()) {}

SiteEMapPlugin::~SiteEMapPlugin() = default;

bool SiteEMapPlugin::onInit(QQmlContext *context)
{
    std::shared_ptr<MapPictures> pictures = m_pictures;
    installPictures(context, QStringLiteral("emap"), [pictures](const QString &id) { return pictures->draw(id); });
    return true;
}

QObject *SiteEMapPlugin::getModel()
{
    if (!m_model)
        m_model = makeModel(QVariantMap(), "emap", this);
    return m_model;
}

QObject *SiteEMapPlugin::getSortFilterModel(QObject *owner)
{
    QObject *proxy = EMapFilterModel::over(getModel(), owner ? owner : this);
    if (!proxy)
        logError(QStringLiteral("EMapPlugin.getSortFilterModel: no model"));
    return proxy;
}

bool SiteEMapPlugin::getMapImage(const QString &mapId)
{
    const bool described = !m_pictures->describe(mapId).isEmpty();
    later(this, [this, mapId, described] { emit receivedImage(mapId, described); });
    return true;
}

bool SiteEMapPlugin::getMapWidgetsInfo(const QString &mapId)
{
    if (m_retrieved) {
        later(this, [this, mapId] { emit receivedWidgetsInfo(mapId); });
        return true;
    }
    // before the tree is there: answered when it comes
    if (!m_waitingForWidgets.contains(mapId))
        m_waitingForWidgets.append(mapId);
    return requestMapTopology();
}

QString SiteEMapPlugin::requestWidgetsInfo(const QString &mapId) const
{
    return EMapTree::widgetsInfo(m_tree, mapId);
}

void SiteEMapPlugin::onLinkDown()
{
    setFlag(this, m_retrieved, false, &SiteEMapPlugin::mapRetrievedChanged);
}

void SiteEMapPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::MapKey) {
        // A refused request answers an empty key: the map then shows the provider's refusal.
        emit getGoogleAPIKeyResp(ok ? reply.value(QStringLiteral("key")).toString() : QString());
        return;
    }
    if (name != SiteProtocol::Maps || !ok)
        return;
    getModel();
    m_tree = reply.value(QStringLiteral("maps")).toMap();
    m_pictures->setTree(m_tree);
    const QString error = refillAs(m_model, "emap", m_tree);
    if (!error.isEmpty())
        logError(QStringLiteral("EMapPlugin: maps not filled: %1").arg(error));
    setFlag(this, m_retrieved, true, &SiteEMapPlugin::mapRetrievedChanged);
    emit mapModelChanged();
    const QStringList waiting = std::exchange(m_waitingForWidgets, QStringList());
    for (const QString &mapId : waiting)
        emit receivedWidgetsInfo(mapId);
}
