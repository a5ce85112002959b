import QtQuick 2.15

// "On startup": start the program with the system. Follows the preference-panel contract of the
// settings bundle (title, hasDirty, apply(done), reload()).
Item {
    id: panel
    objectName: "matrixStartupSetupPanel"

    property string title: qsTr("On startup")
    property bool checked: false
    readonly property bool hasDirty: checked !== core.stored

    implicitHeight: 70

    function reload() {
        core.stored = model.isSet()
        checked = core.stored
    }
    function apply(done) {
        var ok = true
        if (hasDirty) {
            ok = model.set(checked) !== false
            if (ok)
                core.stored = checked
        }
        if (typeof done === "function")
            done(ok)
    }

    QtObject {
        id: core
        property bool stored: false
    }
    StartupViewModel { id: model }

    Text {
        x: 10; y: 8
        color: "#cccccc"
        font.pixelSize: 14
        text: panel.title
    }
    Row {
        x: 10; y: 34
        spacing: 8
        Rectangle {
            objectName: "startupCheckBox"
            width: 16; height: 16
            color: panel.checked ? "#3a6f99" : "transparent"
            border.color: "#8a8f94"
            MouseArea { anchors.fill: parent; onClicked: panel.checked = !panel.checked }
        }
        Text { color: "#cccccc"; font.pixelSize: 13; text: qsTr("Start application on system startup") }
    }

    Component.onCompleted: reload()
}
