import QtQuick 2.15

// The features a video-wall screen's toolbar offers: settings, help and sign-out, re-read each
// time the window shows.
QtObject {
    property var features: []
    property int reloadCount: 0
    readonly property var matrixFeatures: [
        { key: "setting", text: qsTr("Settings") },
        { key: "help", text: qsTr("Help") },
        { key: "logout", text: qsTr("Log out") }
    ]
    function reloadFeatures() {
        ++reloadCount
        features = matrixFeatures.slice()
    }
}
