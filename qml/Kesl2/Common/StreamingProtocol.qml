pragma Singleton
import QtQuick 2.15

QtObject {
    readonly property int http: 0
    readonly property int tcp: 1
    readonly property int udp: 2
    readonly property int multiCast: 3
    readonly property int scalableMultiCast: 3
    readonly property int backChannelMultiCast: 4
}
