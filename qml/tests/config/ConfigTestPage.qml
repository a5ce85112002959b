import QtQuick 2.15
import "qrc:/Kesl2/ConfigCommon"

// A settings page built on the page frame: one field whose change makes the page dirty.
ConfigPage {
    id: page
    objectName: "configTestPage"
    property alias field: field
    hasDirty: field.text !== "camera"

    TextInput {
        id: field
        objectName: "configTestField"
        x: 20
        y: 20
        width: 200
        text: "camera"
    }
}
