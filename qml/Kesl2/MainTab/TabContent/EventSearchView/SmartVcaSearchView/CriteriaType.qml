pragma Singleton
import QtQuick 2.15

// The kinds of description criteria of an event search (the plug-in knows one).
QtObject {
    readonly property string description: "Description"
    readonly property var list: [{ id: description, name: qsTr("Description") }]
}
