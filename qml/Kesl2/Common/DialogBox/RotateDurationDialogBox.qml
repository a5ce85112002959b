import QtQuick 2.15
import "../../fonts"
import "../InputBox"
import "../CheckBox"
import "."

// Asks how many seconds each view of a rotation stays, 3 to 1000, and whether for all views.
DialogBox {
    id: dlg

    property string duration: "5"
    readonly property int minDuration: 3
    readonly property int maxDuration: 1000
    property alias durationInput: input
    property alias applyToAllViews: toAll

    signal setDuration(int duration, bool toAllViews)

    objectName: "durationDialog"
    title: qsTr("Duration")
    height: 230
    actionButtonText: qsTr("Apply")
    enableActionButton: input.text !== "" && parseInt(input.text, 10) >= minDuration

    onBtnActionClicked: setDuration(parseInt(input.text, 10), toAll.checked)
    onVisibleChanged: if (visible) input.text = duration

    content: Column {
        spacing: 14
        Row {
            spacing: 8
            InputBox {
                id: input
                objectName: "durationInput"
                width: 60
                height: 30
                text: dlg.duration
                regExp: /\b([1-9]|[1-9][0-9]|[1-9][0-9][0-9]|1000)\b/
                inputBoxTxtInfo.maximumLength: 4
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "s"
                color: "#ffffff"
                font.family: RobotoRegular.name
                font.pixelSize: 14
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "(" + qsTr("%1~%2s").arg(dlg.minDuration).arg(dlg.maxDuration) + ")"
                color: "#afafaf"
                font.family: RobotoRegular.name
                font.pixelSize: 12
            }
        }
        CheckBox {
            id: toAll
            objectName: "applyToAllViews"
            text: qsTr("Apply to all views")
        }
    }
}
