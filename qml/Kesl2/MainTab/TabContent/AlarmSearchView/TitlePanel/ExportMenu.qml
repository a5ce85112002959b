import QtQuick 2.15
import "../../../../fonts"

// The export button's menu: the selected alarms' videos or the list as a report. It closes when it
// loses the focus.
Rectangle {
    id: root
    objectName: "alarmExportMenu"

    property bool videoEnabled: false
    property bool reportEnabled: false

    signal exportVideos()
    signal exportReport()

    width: 260
    height: column.height + 10
    color: "#1a1d1f"
    border.color: "#3c4246"
    visible: false

    function open() {
        visible = true
        forceActiveFocus()
    }
    function close() { visible = false }

    onActiveFocusChanged: if (!activeFocus) close()

    Column {
        id: column
        y: 5
        width: parent.width
        Repeater {
            model: [{ name: "exportVideosEntry", text: qsTr("Export selected alarm videos"), video: true },
                    { name: "exportReportEntry", text: qsTr("Export alarm report (CSV)"), video: false }]
            delegate: Rectangle {
                objectName: modelData.name
                readonly property bool entryEnabled: modelData.video ? root.videoEnabled : root.reportEnabled
                width: column.width
                height: 32
                color: area.containsMouse && entryEnabled ? "#2d3236" : "transparent"
                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData.text
                    color: parent.entryEnabled ? "#ffffff" : "#5c6266"
                    font.family: RobotoRegular.name
                    font.pixelSize: 14
                }
                MouseArea {
                    id: area
                    anchors.fill: parent
                    hoverEnabled: true
                    enabled: parent.entryEnabled
                    onClicked: {
                        root.close()
                        if (modelData.video)
                            root.exportVideos()
                        else
                            root.exportReport()
                    }
                }
            }
        }
    }
}
