import QtQuick 2.15
import "../../../../fonts"
import "."

// One tour tile (110 x 70): the picture of its first view's layout, or a warning box for a tour
// without views, and its name; the play icon while hovered.
Item {
    id: root

    readonly property string tourId: typeof idRole !== "undefined" && idRole !== null ? String(idRole) : ""
    readonly property string tourName: typeof nameRole !== "undefined" && nameRole !== null ? String(nameRole) : ""
    readonly property var viewList: typeof viewListRole !== "undefined" && Array.isArray(viewListRole) ? viewListRole : []
    readonly property string firstViewId: viewList.length > 0 && viewList[0] ? String(viewList[0].viewID) : ""
    property string selectedTourId: ""
    readonly property bool selected: tourId !== "" && tourId === selectedTourId
    readonly property bool hovered: area.containsMouse
    property var cellRect: []
    // Asked for the picture's cells of a view: (viewId) -> cellRect.
    property var pictureOf: null

    signal leftClicked()
    signal rightClicked(real mouseX, real mouseY)

    function refreshPicture() {
        cellRect = firstViewId !== "" && typeof pictureOf === "function" ? pictureOf(firstViewId) : []
    }

    width: 110
    height: 70
    onFirstViewIdChanged: refreshPicture()
    onViewListChanged: refreshPicture()
    Component.onCompleted: refreshPicture()

    TourStyle { id: style }

    Rectangle {
        anchors.fill: parent
        color: area.pressed ? "#000000" : "#ffffff"
        opacity: area.pressed ? 1 : area.containsMouse ? 0.1 : 0
    }
    Rectangle {
        objectName: "tourSelectedFrame"
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: style.globalColor
        visible: root.selected
    }
    TourImage {
        id: picture
        objectName: "tourPicture"
        y: 12
        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.viewList.length > 0
        cellRect: root.cellRect
        backgroundColor: "#ffffff"
        lineColor: style.settingsTextColor
    }
    Rectangle {
        objectName: "tourWithoutViews"
        y: 12
        width: 34
        height: 25
        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.viewList.length === 0
        color: "#1affffff"
        Image {
            anchors.centerIn: parent
            width: 16
            height: 16
            sourceSize: Qt.size(16, 16)
            source: "../../../../img/icon_global_warning_yellow.svg"
        }
    }
    Image {
        objectName: "tourPlayIcon"
        anchors.centerIn: picture
        width: 20
        height: 20
        sourceSize: Qt.size(20, 20)
        visible: area.containsMouse && !area.pressed
        source: "../../../../img/btn_bookmark_play.svg"
    }
    Text {
        objectName: "tourName"
        y: 44
        width: parent.width - 20
        anchors.horizontalCenter: parent.horizontalCenter
        horizontalAlignment: Text.AlignHCenter
        text: root.tourName
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: "#ffffff"
        font.family: RobotoRegular.name
        font.pixelSize: 13
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: {
            if (mouse.button === Qt.RightButton)
                root.rightClicked(mouse.x, mouse.y)
            else
                root.leftClicked()
        }
    }
}
