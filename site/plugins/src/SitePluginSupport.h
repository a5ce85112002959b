// What the stand-in plug-ins' sources (one per plug-in) share: the headers they use and the small
// helpers that make, refill and report their models.
#pragma once

#include "SitePlugins.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QMetaProperty>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QJSValue>
#include <QJsonDocument>
#include <QMutex>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <utility>

#include "DeviceTreeFilterModel.h"
#include "FilteredTopologyTree.h"
#include "SiteRecordList.h"
#include "FoundCameraFilterModel.h"
#include "SystemErrorFilterModel.h"
#include "EMapFilterModel.h"
#include "EMapTree.h"
#include "FixtureRecordItem.h"
#include "HierarchicalTreeView.h"
#include "LogDataModel.h"
#include "IKRVNTreeModel.h"
#include "ModelFixtureBuilder.h"
#include "NetworkStream.h"
#include "SitePageModel.h"
#include "SiteLocalMounts.h"
#include "SiteTopology.h"

// The pictures of a snapshot plug-in by key, read by its image provider on the engine's threads.
class SnapshotCache
{
public:
    void put(const QString &key, const QImage &image)
    {
        QMutexLocker lock(&m_mutex);
        m_images.insert(key, image);
    }
    QImage get(const QString &key) const
    {
        QMutexLocker lock(&m_mutex);
        return m_images.value(key);
    }
    void remove(const QString &key)
    {
        QMutexLocker lock(&m_mutex);
        m_images.remove(key);
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_images.clear();
    }

private:
    mutable QMutex m_mutex;
    QHash<QString, QImage> m_images;
};

namespace {

inline QString text(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// A time (UTC ms) as the views show the server's times: in its zone.
inline QString serverTimeText(qint64 utcMs, const QTimeZone &zone)
{
    return QDateTime::fromMSecsSinceEpoch(utcMs, zone).toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
}

// The zone a reply names, UTC for none or an unknown one.
inline QTimeZone zoneOf(const QVariantMap &reply)
{
    const QTimeZone zone(reply.value(QStringLiteral("timeZone")).toString().toUtf8());
    return zone.isValid() ? zone : QTimeZone::utc();
}

// A model of the plug-in library for a description, or an empty one of `kind` (null only when the
// library refuses).
template <class Description>
IKRVNTreeModel *makeModel(const Description &description, QObject *parent)
{
    QString error;
    IKRVNTreeModel *m = ModelFixtureBuilder::build(description, parent, &error);
    if (!m)
        qWarning("site plug-ins: model not made: %s", qPrintable(error));
    return m;
}

inline IKRVNTreeModel *makeModel(const QVariantMap &description, const char *kind, QObject *parent)
{
    QVariantMap d = description;
    if (d.isEmpty())
        d.insert(QStringLiteral("kind"), QLatin1String(kind));
    return makeModel(d, parent);
}

// The server's saved views as rows of the view plug-in's model: name and id, and the record with
// the layout scheme and the cells' records under the names the views read (layoutType, cellsInfo).
inline QVariantMap viewRows(const QVariantList &records)
{
    QVariantList rows;
    for (const QVariant &r : records) {
        QVariantMap data = r.toMap();
        data.insert(QStringLiteral("layoutType"), data.value(QStringLiteral("layout")));
        data.insert(QStringLiteral("cellsInfo"), data.value(QStringLiteral("cellInfo")));
        rows.append(QVariantMap{{QStringLiteral("idRole"), data.value(QStringLiteral("idRole"))},
                                {QStringLiteral("nameRole"), data.value(QStringLiteral("nameRole"))},
                                {QStringLiteral("dataRole"), data}});
    }
    return QVariantMap{{QStringLiteral("kind"), QStringLiteral("view")}, {QStringLiteral("items"), rows}};
}

// Refills a model made once with a description of its kind; empty, or why it was not refilled.
inline QString refillAs(IKRVNTreeModel *model, const char *kind, QVariantMap description)
{
    QString error = QStringLiteral("no model");
    description.insert(QStringLiteral("kind"), QLatin1String(kind));
    if (model && ModelFixtureBuilder::refill(model, description, &error))
        return QString();
    return error;
}

// A list model of one kind, made on first use: the same object for the whole run.
inline IKRVNTreeModel *listModel(IKRVNTreeModel **slot, const char *kind, QObject *parent)
{
    if (!*slot)
        *slot = makeModel(QVariantMap(), kind, parent);
    return *slot;
}

// Refills such a list with the records of an answer; a refusal goes to `failed` with the reason.
inline void refillList(IKRVNTreeModel **slot, const char *kind, QObject *parent, const QVariant &records,
                const std::function<void(const QString &)> &failed)
{
    const QString error = refillAs(listModel(slot, kind, parent), kind, {{QStringLiteral("items"), records}});
    if (!error.isEmpty())
        failed(error);
}

// A readiness flag and its change signal.
template <class O>
void setFlag(O *object, bool &flag, bool value, void (O::*changed)())
{
    if (flag == value)
        return;
    flag = value;
    emit(object->*changed)();
}

inline void later(QObject *context, std::function<void()> f)
{
    QTimer::singleShot(0, context, std::move(f));
}

// Asks the server for a camera on behalf of `plugin`, or joins the request already out.
inline void askCamera(SitePlugin *plugin, SiteCameraRequests &requests, const QString &nodeId, SiteCameraRequests::Answer answer,
               const std::function<bool(const QString &, const QVariantMap &)> &send)
{
    if (requests.wait(nodeId, std::move(answer)) && !send(SiteProtocol::Camera, {{QStringLiteral("nodeID"), nodeId}}))
        requests.answer({{QStringLiteral("nodeID"), nodeId}});
}

// A search's start or end as the server takes it: a date as UTC milliseconds, anything else as it
// came (the server refuses what is no time).
inline QVariant searchTime(const QVariant &v)
{
    if (v.userType() == QMetaType::QDateTime)
        return v.toDateTime().toMSecsSinceEpoch();
    if (v.userType() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0)).toMSecsSinceEpoch();
    return v;
}

// One field of a comma-separated file: quoted when it holds a comma, a quote or a line break.
inline QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Writes `lines` (the header first, each a list of plain fields) as a new comma-separated file
// "<name>.csv" in the folder, or "<name> (n).csv" when that is taken (SiteEventSearchPlugin::csvPath):
// whatever stands under a name is never replaced. False (and why) when the folder or name may not
// be written, or not all of it was: nothing is left behind then.
inline bool writeCsv(const QString &folder, const QString &name, const QVector<QStringList> &lines, QString *why)
{
    const QString path = SiteEventSearchPlugin::csvPath(folder, name, why);
    if (path.isEmpty())
        return false;
    QString text;
    for (const QStringList &fields : lines) {
        QStringList quoted;
        for (const QString &f : fields)
            quoted.append(csvField(f));
        text += quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    const QByteArray bytes = text.toUtf8();
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && file.write(bytes) == bytes.size() && file.flush())
        return true;
    *why = QStringLiteral("\"%1\" not written: %2").arg(path, file.errorString());
    if (file.isOpen()) {
        file.close();
        file.remove();
    }
    return false;
}

// What an image provider hands back: the picture's own size in `size`, the picture scaled to the
// requested size keeping its proportions; a request naming only a width or a height (the other
// 0, as `sourceSize.width` alone gives) scales to that one.
inline QImage fitted(const QImage &image, QSize *size, const QSize &requested)
{
    if (size)
        *size = image.size();
    if (image.isNull() || (requested.width() <= 0 && requested.height() <= 0))
        return image;
    if (requested.width() <= 0)
        return image.scaledToHeight(requested.height(), Qt::SmoothTransformation);
    if (requested.height() <= 0)
        return image.scaledToWidth(requested.width(), Qt::SmoothTransformation);
    return image.scaled(requested, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// An image provider of the site: `picture` answers a picture id (on the loader's thread, maybe).
class PictureProvider : public QQuickImageProvider
{
public:
    explicit PictureProvider(std::function<QImage(const QString &)> picture)
        : QQuickImageProvider(QQuickImageProvider::Image), m_picture(std::move(picture))
    {
    }
    QImage requestImage(const QString &id, QSize *size, const QSize &requested) override
    {
        return fitted(m_picture(id), size, requested);
    }

private:
    std::function<QImage(const QString &)> m_picture;
};

// Serves "image://<name>/..." in the context's engine, once per engine.
inline void installPictures(QQmlContext *context, const QString &name, std::function<QImage(const QString &)> picture)
{
    QQmlEngine *engine = context ? context->engine() : nullptr;
    if (engine && !engine->imageProvider(name))
        engine->addImageProvider(name, new PictureProvider(std::move(picture)));
}

} // namespace
