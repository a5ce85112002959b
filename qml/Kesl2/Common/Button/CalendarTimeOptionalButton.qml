import QtQuick 2.15
import "../../KorvQuick/KvButton/KvIconTextButton"
import "../../fonts"
import "."

// A calendar button for an optional time frame: by contentState, the icon and displayText (empty),
// the icon, the range and a clear button ("showDateTimeRange"), or the icon alone ("checked").
CalendarBasicButton {
    id: root

    property string contentState: ""
    property string displayText: qsTr("All time")
    property alias currentDateTime: range.currentDateTime
    // the width's change; tests lower it
    property int resizeDuration: 100

    signal removeBtnClicked()

    height: 30
    width: row.width + 10
    tooltip.text: contentState === "" ? qsTr("Select time frame") : ""

    Behavior on width { NumberAnimation { duration: root.resizeDuration } }

    Row {
        id: row
        x: 5
        spacing: 4
        anchors.verticalCenter: parent.verticalCenter
        Item {
            width: icon.width + 10
            height: icon.height
            anchors.verticalCenter: parent.verticalCenter
            Image {
                id: icon
                anchors.centerIn: parent
                source: "../../img/icon_global_calendar.svg"
                opacity: root.enabled ? 1 : 0.3
            }
        }
        Text {
            objectName: "calendarDisplayText"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.contentState === ""
            text: root.displayText
            color: "#ffffff"
            font.family: RobotoRegular.name
            font.pixelSize: 12
        }
        SearchDateTimeStr {
            id: range
            objectName: "calendarRange"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.contentState === "showDateTimeRange"
        }
        KvIconTextButton {
            objectName: "calendarClearButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.contentState === "showDateTimeRange"
            width: 16
            height: 16
            extraWidth: 0
            extraHeight: 0
            radius: 8
            buttonColor: "transparent"
            iconSource: "../../img/btn_global_clear.svg"
            tooltip.text: qsTr("Remove selected time frame")
            onClicked: root.removeBtnClicked()
        }
    }
}
