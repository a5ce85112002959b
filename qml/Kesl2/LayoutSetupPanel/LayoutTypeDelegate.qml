import QtQuick 2.15
import "../fonts"
import "LayoutSetup.js" as LayoutSetup

// One layout family of the chooser: its name over a flow of its layouts' pictures (not editable).
// `layoutType` is the family's child model (or, without the layout plug-in, a list of records).
Item {
    id: root
    objectName: "layoutFamily_" + familyId

    property string familyId: ""
    property string familyName: ""
    property var layoutType: null
    property string selectedLayoutId: ""
    readonly property alias pictures: pictures

    signal layoutSnapshotClicked(string layoutId, int cellNum, variant cellRect)

    width: 340
    height: 170

    Text {
        id: title
        objectName: "layoutFamilyName"
        x: 35
        y: 10
        text: qsTranslate("VariableTrans", root.familyName)
        color: "#ffffff"
        font.family: RobotoRegular.name
        font.pixelSize: 14
    }

    Flow {
        id: flow
        x: title.x
        y: title.y + title.height + 20
        width: root.width - x
        spacing: 15

        Repeater {
            id: pictures
            model: root.layoutType
            delegate: LayoutItemDelegate {
                row: LayoutSetup.record(model)
                selectedLayoutId: root.selectedLayoutId
                onLayoutSnapshotClicked: root.layoutSnapshotClicked(layoutId, cellNum, cellRect)
            }
        }
    }
}
