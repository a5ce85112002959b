import QtQuick 2.15

CountingPanel { objectName: "exportSnapshotPanel"; title: "Export and snapshot"; exportPath: "/tmp/export" }
