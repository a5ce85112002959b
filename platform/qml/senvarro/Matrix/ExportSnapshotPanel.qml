import QtQuick 2.15

PreferencePanelStub {
    objectName: "exportSnapshotPanel"
    title: "Export and snapshot"
    property string exportPath: "/tmp/export"
    property int tst_checkCount: 0
    function checkSettings() { ++tst_checkCount; return exportPath.length > 0 }
}
