pragma Singleton
import QtQuick 2.15

QtObject {
    readonly property int idRole: 257
    readonly property int nameRole: 258
    readonly property int enabledRole: 259
    readonly property int triggerSourceRole: 260
    readonly property int triggerTypeRole: 261
    readonly property int actionTypeRole: 262
    readonly property int actionTargetRole: 263
    readonly property int scheduleRole: 264
    readonly property int revisionRole: 265
    readonly property int descriptionRole: 266
    readonly property int triggerXmlRole: 267
    readonly property int actionXmlRole: 268
}
