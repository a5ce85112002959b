#pragma once
// Reading the camera's replies. Pure functions over the reply bytes: any input gives a result or a
// parse failure, never a crash.

#include <QByteArray>
#include <QVariant>

namespace HeatmapReply {

// The JSON document as a variant (object to map, array to list). False with Qt's parse error number
// in *parseError when the bytes are not one JSON object or array.
bool ParseJson(const QByteArray& bytes, QVariant& value, int* parseError);

// {"Width": w, "Height": h} from the field-of-view reply's members "w" and "h" (0 when missing).
QVariant Fov(const QVariant& reply);

// Member "CameraHeight" of member "Data" as a 64-bit integer (0 when missing).
QVariant CameraHeight(const QVariant& reply);

// The capability reply, blanks around it removed, names the heat-map feature (letter case counts).
bool HasHeatmapFeature(const QByteArray& reply);

} // namespace HeatmapReply
