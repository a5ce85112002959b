import QtQuick 2.15
import QtQuick.Controls 1.4 as Controls
import "."

// A row (or, after setVertical(), a column) of radios, one per option ({ type, text }). The
// checked option's type is `currentType`; a type no option has leaves the choice as it was.
Item {
    id: root

    property var options: []
    property string currentType: ""
    property string txtFontFamily: ""
    property color textColor: "#a1a1a1"
    property bool vertical: false
    property int spacing: 20
    readonly property alias radios: repeater

    signal clicked()

    implicitWidth: vertical ? _widest() : flow.implicitWidth
    implicitHeight: flow.implicitHeight
    width: implicitWidth
    height: implicitHeight

    function _widest() {
        var w = 0
        for (var i = 0; i < repeater.count; ++i)
            if (repeater.itemAt(i))
                w = Math.max(w, repeater.itemAt(i).width)
        return w
    }
    function setByCurrent() {
        for (var i = 0; i < repeater.count; ++i) {
            var radio = repeater.itemAt(i)
            if (radio && radio.type === currentType) {
                radio.checked = true
                radio.forceActiveFocus()
                return
            }
        }
    }
    function setVertical() {
        vertical = true
        width = Qt.binding(function () { return root._widest() })
    }

    onCurrentTypeChanged: setByCurrent()

    Controls.ExclusiveGroup { id: group }

    Grid {
        id: flow
        columns: root.vertical ? 1 : Math.max(1, repeater.count)
        spacing: root.spacing
        Repeater {
            id: repeater
            model: root.options
            delegate: RadioBox {
                type: String(modelData.type)
                text: modelData.text !== undefined ? String(modelData.text) : type
                exclusiveGroup: group
                txtFontFamily: root.txtFontFamily
                textColor: root.textColor
                onClicked: {
                    root.currentType = type
                    root.clicked()
                }
            }
        }
    }
    Component.onCompleted: setByCurrent()
}
