// Tours of the site's saved views: the tours the description lists at the server's start, and those
// the clients make, change and delete, kept for as long as the server runs.
//
//   "tours": [{ "id": "T_1", "name": "Front round", "views": [{ "view": "V_1", "duration": 5 }] }]
//
// A tour is a name and its views in showing order, each with how many seconds it shows; a tour the
// clients save names views the server keeps, each shown 1 to 3600 seconds.
#include "SiteServer.h"

#include <QJsonObject>

#include <cmath>

namespace {

constexpr int kLongestShowing = 3600; // seconds
constexpr int kLongestName = 64;

// A record of the view plug-in's tour model.
QJsonObject tourRecord(const QString &id, const QString &name, const QJsonArray &views)
{
    return QJsonObject{{QStringLiteral("idRole"), id}, {QStringLiteral("nameRole"), name}, {QStringLiteral("viewListRole"), views}};
}

} // namespace

void SiteServer::loadTours()
{
    for (const QJsonValue &v : m_site.section("tours").toArray()) {
        const QJsonObject o = v.toObject();
        QJsonArray views;
        for (const QJsonValue &w : o.value(QLatin1String("views")).toArray())
            views.append(QJsonObject{{QStringLiteral("viewID"), w.toObject().value(QLatin1String("view")).toString()},
                                     {QStringLiteral("viewDuration"), w.toObject().value(QLatin1String("duration")).toInt()}});
        m_tours.append(tourRecord(o.value(QLatin1String("id")).toString(), o.value(QLatin1String("name")).toString(), views));
    }
}

QString SiteServer::tourViews(const QVariant &given, QJsonArray *views) const
{
    if (given.userType() != QMetaType::QVariantList || given.toList().isEmpty())
        return QStringLiteral("a tour shows at least one view");
    for (const QVariant &v : given.toList()) {
        const QVariantMap entry = v.toMap();
        const QVariant id = entry.value(QStringLiteral("viewID")), duration = entry.value(QStringLiteral("viewDuration"));
        if (v.userType() != QMetaType::QVariantMap || id.userType() != QMetaType::QString
            || indexOfId(m_views, id.toString()) < 0)
            return QStringLiteral("a tour shows saved views");
        const bool number = duration.userType() != QMetaType::QString && duration.userType() != QMetaType::Bool
                            && duration.canConvert<double>();
        const double seconds = duration.toDouble();
        if (!number || !std::isfinite(seconds) || seconds != std::floor(seconds) || seconds < 1 || seconds > kLongestShowing)
            return QStringLiteral("a view shows 1 to %1 whole seconds").arg(kLongestShowing);
        views->append(QJsonObject{{QStringLiteral("viewID"), id.toString()}, {QStringLiteral("viewDuration"), int(seconds)}});
    }
    return QString();
}

QVariantMap SiteServer::changeTour(const QVariantMap &change)
{
    const QString op = change.value(QStringLiteral("op")).toString();
    QString id = change.value(QStringLiteral("tourID")).toString();
    const QVariant nameGiven = change.value(QStringLiteral("name"));
    const QString name = nameGiven.toString().trimmed();
    const int at = indexOfId(m_tours, id);
    QString error;
    QJsonArray views;
    if (op != QLatin1String("add") && op != QLatin1String("update") && op != QLatin1String("delete"))
        error = QStringLiteral("unknown change");
    else if (op != QLatin1String("add") && at < 0)
        error = QStringLiteral("no such tour");
    else if (op != QLatin1String("delete")
             && (nameGiven.userType() != QMetaType::QString || name.isEmpty() || name.size() > kLongestName))
        error = QStringLiteral("a tour's name is 1 to %1 characters").arg(kLongestName);
    else if (op != QLatin1String("delete"))
        error = tourViews(change.value(QStringLiteral("viewList")), &views);
    if (error.isEmpty() && op != QLatin1String("delete"))
        for (const QJsonValue &t : m_tours)
            if (t.toObject().value(QLatin1String("nameRole")).toString() == name
                && t.toObject().value(QLatin1String("idRole")).toString() != id)
                error = QStringLiteral("a tour of that name exists");
    if (!error.isEmpty())
        return QVariantMap{{QStringLiteral("success"), false}, {QStringLiteral("tourID"), id},
                           {QStringLiteral("errorCode"), 1}, {QStringLiteral("error"), error}};
    if (op == QLatin1String("add")) {
        id = QStringLiteral("T_s%1").arg(m_nextId++);
        m_tours.append(tourRecord(id, name, views));
    } else if (op == QLatin1String("update")) {
        m_tours[at] = tourRecord(id, name, views);
    } else {
        m_tours.removeAt(at);
    }
    return QVariantMap{{QStringLiteral("success"), true}, {QStringLiteral("tourID"), id}, {QStringLiteral("errorCode"), 0},
                       {QStringLiteral("error"), QString()}};
}
