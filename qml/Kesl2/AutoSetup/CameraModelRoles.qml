pragma Singleton
import QtQuick 2.15

// The role numbers of the device search's found-camera model (sorting looks them up by name).
// They differ from the topology's camera roles: never import both unqualified.
QtObject {
    readonly property int idRole: 256
    readonly property int modelRole: 257
    readonly property int macRole: 258
    readonly property int ipRole: 259
    readonly property int portRole: 260
    readonly property int typeRole: 261
    readonly property int statusRole: 262
    readonly property int userNameRole: 263
    readonly property int passwordRole: 264
    readonly property int ipForSortRole: 265
    readonly property int brandNameRole: 266
    readonly property int hostNameRole: 267
    readonly property int brandRole: 268
    readonly property int urlRole: 269
    readonly property int channelNumRole: 270
    readonly property int previousStatusRole: 271
    readonly property int manuallyAddedRole: 272
    readonly property int useHTTPSRole: 273
    readonly property int streamingProtocolRole: 274
}
