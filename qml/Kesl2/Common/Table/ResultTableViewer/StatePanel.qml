import QtQuick 2.15
import "../../Loading"
import "."

// What covers an empty result area: the table type's illustration while nothing was searched
// ("standby"), a running ring while searching, nothing once results came ("done"), the not-found
// picture after a search without results ("notFound").
Item {
    id: root

    property int type: ResultTableType.eventSearch

    readonly property url standbySource: {
        switch (type) {
        case ResultTableType.dataBrennix: return Qt.resolvedUrl("./img/illustration_result_standby_data.svg")
        case ResultTableType.log: return Qt.resolvedUrl("./img/illustration_result_standby_log.svg")
        case ResultTableType.alarmSearch: return Qt.resolvedUrl("./img/illustration_result_standby_alarm.svg")
        case ResultTableType.trendMicroEventSearch: return Qt.resolvedUrl("./img/illustration_result_standby_devices.svg")
        default: return Qt.resolvedUrl("./img/illustration_result_standby_event.svg")
        }
    }

    state: "standby"
    states: [
        State { name: "standby" },
        State { name: "searching" },
        State { name: "done" },
        State { name: "notFound" }
    ]

    Image {
        objectName: "statePanelPicture"
        anchors.centerIn: parent
        visible: root.state === "standby" || root.state === "notFound"
        source: root.state === "notFound" ? Qt.resolvedUrl("./img/illustration_result_not_found.svg")
                                         : root.state === "standby" ? root.standbySource : ""
    }
    Loading {
        objectName: "statePanelLoading"
        anchors.centerIn: parent
        radius: 31
        visible: root.state === "searching"
    }
}
