import QtQuick 2.15
import "../../../fonts"

// One schedule choice: its icon, its name under it, a 2-pixel blue border while chosen, and on an
// editable one a pencil shown while the pointer is over the button or the pencil. The owner decides
// what a click does (one choice always stays checked).
Rectangle {
    id: root

    property bool editable: false
    property int scheduleType: 0
    property string scheduleContent: ""
    property bool checked: false
    property string iconSource: ""
    property string templateName: ""
    // the pencil lies inside the button's mouse area, so the pointer over it still hovers the button
    readonly property bool hovered: area.containsMouse

    signal clicked()
    signal customizePanelOpened()

    objectName: "scheduleTemplateButton"
    width: 120
    height: 104
    radius: 2
    color: area.pressed ? "#2b2f33" : hovered ? "#3e4449" : "#34393d"
    border.width: checked ? 2 : 0
    border.color: "#44a8f4"

    Image {
        objectName: "scheduleTemplateIcon"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 14
        width: 40
        height: 40
        sourceSize: Qt.size(40, 40)
        source: root.iconSource
    }
    Text {
        objectName: "scheduleTemplateName"
        x: 6
        y: 60
        width: parent.width - 12
        horizontalAlignment: Text.AlignHCenter
        text: root.templateName
        color: root.checked ? "#ffffff" : "#c5cace"
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        textFormat: Text.PlainText
        font.family: RobotoRegular.name
        font.pixelSize: 13
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()

        ScheduleTemplateEditButton {
            anchors.right: parent.right
            anchors.rightMargin: 3
            y: 3
            visible: root.editable && root.hovered
            onClicked: root.customizePanelOpened()
        }
    }
}
