import QtQuick 2.15

PreferencePanelStub {
    objectName: "exportSnapshotPanel"
    title: "Export and snapshot"
    property string exportPath: "/tmp/export"
    function checkSettings() { return exportPath.length > 0 }
}
