pragma Singleton
import QtQuick 2.15

QtObject {
    readonly property int startTimestampRole: 261
    readonly property int startUtcOffsetRole: 262
    readonly property int startDstOffsetRole: 263
    readonly property int endTimestampRole: 264
    readonly property int endUtcOffsetRole: 265
    readonly property int endDstOffsetRole: 266
}
