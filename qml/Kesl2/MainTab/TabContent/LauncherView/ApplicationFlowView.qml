import QtQuick 2.15

// One category of the launcher: its name at the left, its applications flowing to the right and a
// line under them that describes the hovered application.
Item {
    id: root

    property var category: ({})
    // Where the widest row of buttons starts, so that it sits centred in the view.
    property real namesX: 40
    property real flowWidth: 180
    property string description: ""
    readonly property alias flow: flow

    signal appClicked(var app)

    objectName: "launcherCategory_" + (category.categoryNameRole || "")
    height: Math.max(150, flow.height) + descriptionLine.height

    Text {
        objectName: "launcherCategoryName"
        x: root.namesX
        width: 180
        height: 150
        verticalAlignment: Text.AlignVCenter
        color: "#e6e6e6"
        font.pixelSize: 18
        elide: Text.ElideRight
        text: qsTranslate("VariableTrans", root.category.categoryNameRole || "")
    }
    Flow {
        id: flow
        x: root.namesX + 180
        width: root.flowWidth
        Repeater {
            model: root.category.itemsRole || []
            delegate: LauncherAppButton {
                app: modelData
                onHoveredChanged: {
                    if (hovered)
                        root.description = qsTranslate("VariableTrans", modelData.descriptionRole)
                    else if (root.description === qsTranslate("VariableTrans", modelData.descriptionRole))
                        root.description = ""
                }
                onClicked: root.appClicked(modelData)
            }
        }
    }
    Text {
        id: descriptionLine
        objectName: "launcherDescription"
        y: Math.max(150, flow.height)
        x: flow.x
        height: 32
        verticalAlignment: Text.AlignVCenter
        color: "#a0a4a8"
        font.pixelSize: 13
        text: root.description
    }
}
