#pragma once
// For the site's tests: a site description with its second GPS receiver (Truck 1) reporting live,
// which the default description leaves recorded only.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// `json` is a whole description; with `everySeconds` > 0 the truck's track has a fix that often.
inline QByteArray withTruck1Live(const QByteArray &json, int everySeconds = 0)
{
    QJsonObject doc = QJsonDocument::fromJson(json).object();
    QJsonObject gps = doc.value("gps").toObject();
    QJsonArray receivers = gps.value("receivers").toArray();
    QJsonObject truck = receivers[1].toObject();
    if (everySeconds > 0) {
        QJsonObject track = truck.value("track").toObject();
        track.insert("everySeconds", everySeconds);
        truck.insert("track", track);
    }
    truck.insert("live", true);
    receivers[1] = truck;
    gps.insert("receivers", receivers);
    doc.insert("gps", gps);
    return QJsonDocument(doc).toJson();
}
