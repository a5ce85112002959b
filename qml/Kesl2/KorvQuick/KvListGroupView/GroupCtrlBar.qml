import QtQuick 2.15

// The sorting bar: the groups' titles side by side; a click on a title makes it the sorting column
// (a second click on the current column flips its order) and reports clicked(text, role, ascending).
Row {
    id: bar

    property list<QtObject> groupList
    property int currentIndex: 0
    property string fontFamily: ""

    signal clicked(string text, string role, bool ascending)
    signal entered(string text, string role)
    signal exited(string text, string role)

    height: visible ? implicitHeight : 0

    Repeater {
        model: bar.groupList
        Rectangle {
            objectName: "groupCtrl_" + index
            width: modelData.size.width
            height: modelData.size.height
            color: modelData.bgColor
            Text {
                anchors.verticalCenter: parent.verticalCenter
                x: 8
                text: modelData.title + (index === bar.currentIndex ? (modelData.ascending ? " \u25b2" : " \u25bc") : "")
                color: index === bar.currentIndex ? "#ffffff" : "#a0a4a8"
                font.family: bar.fontFamily
                font.pixelSize: 12
                textFormat: Text.PlainText
            }
            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                onEntered: bar.entered(modelData.title, modelData.displayRole)
                onExited: bar.exited(modelData.title, modelData.displayRole)
                onClicked: {
                    if (bar.currentIndex === index)
                        modelData.ascending = !modelData.ascending
                    bar.currentIndex = index
                    bar.clicked(modelData.title, modelData.displayRole, modelData.ascending)
                }
            }
        }
    }
}
