import QtQuick 2.15
import "../../../../Common/Button"
import "../../../../Common/ExportControl"
import "../../../../fonts"

// The state of the whole export task list as one button: the 0 % picture while the tasks wait, the
// picture of the progress step with the percentage on it while they run (or after one failed, with a
// small warning), "done" when all are finished and then, a second later, the folder to open.
Item {
    id: root

    // ExportStatus.pluginTask
    property int taskStatus: ExportStatus.pluginTask.standby
    property real progress: 0
    readonly property bool showsFolder: core.folder
    readonly property string shownImage: button.iconSource.toString()
    readonly property string shownNumber: number.visible ? number.text : ""

    signal clicked()

    width: 30
    height: 30

    QtObject {
        id: core
        property bool folder: false
        readonly property bool running: root.taskStatus === ExportStatus.pluginTask.progress
                                        || root.taskStatus === ExportStatus.pluginTask.error
    }

    onTaskStatusChanged: {
        core.folder = false
        if (taskStatus === ExportStatus.pluginTask.finished)
            folderTimer.restart()
        else
            folderTimer.stop()
    }
    Component.onCompleted: if (taskStatus === ExportStatus.pluginTask.finished) folderTimer.restart()

    Timer {
        id: folderTimer
        interval: 1000
        onTriggered: core.folder = true
    }

    IconTextButton {
        id: button
        objectName: "exportTaskButtonIcon"
        anchors.fill: parent
        extraWidth: 0
        extraHeight: 0
        buttonColor: "transparent"
        activeFocusOnPress: false
        iconSourceSize: Qt.size(24, 24)
        iconSource: root.taskStatus === ExportStatus.pluginTask.finished
                    ? (core.folder ? ExportStatus.folderImg : ExportStatus.doneImg)
                    : core.running ? ExportStatus.progressImage(root.progress)
                                   : ExportStatus.progressImgs[0]
        tooltip.text: core.folder ? qsTr("Open folder") : ""
        onClicked: root.clicked()
    }
    Text {
        id: number
        objectName: "exportTaskButtonNumber"
        anchors.centerIn: parent
        visible: core.running
        text: ExportStatus.shownProgress(root.progress)
        color: "#ffffff"
        font.family: RobotoRegular.name
        font.pixelSize: 9
    }
    Image {
        objectName: "exportTaskButtonWarning"
        anchors.right: parent.right
        anchors.top: parent.top
        width: 10
        height: 10
        sourceSize: Qt.size(10, 10)
        visible: root.taskStatus === ExportStatus.pluginTask.error
        source: ExportStatus.warningImg
    }
}
