pragma Singleton
import QtQuick 2.15

// Why a stream stopped: the outside item's playStateParam1 (status) and playStateParam2
// (description).
QtObject {
    readonly property QtObject status: QtObject {
        readonly property int noStatus: 1
        readonly property int streamingSendStop: 7
    }
    readonly property QtObject description: QtObject {
        readonly property int tcpRtcpBye: 108
        readonly property int udpRtcpBye: 109
        readonly property int httpRtcpBye: 110
    }
}
