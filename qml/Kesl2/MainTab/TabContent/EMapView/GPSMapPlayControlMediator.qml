import QtQuick 2.15
import "../../../Playback/PlayControlMediator"

// The e-map tab's play control mediator: the focused window's playback, and the GPS map's
// playback marker following the same timeline.
PlayControlMediator {
    id: root

    property string gpsId: ""
    property string gmapMarkerKey: ""
    property var map: null
    readonly property alias gpsLogic: logic

    GPSMapPlayControlMediatorLogic {
        id: logic
        timeline: root.timeline
        map: root.map
        gpsId: root.gpsId
        gmapMarkerKey: root.gmapMarkerKey
    }
}
