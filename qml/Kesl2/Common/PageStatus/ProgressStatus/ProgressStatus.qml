import QtQuick 2.15
import "../../Loading"
import "."

// Where a page's long work stands: "progress" (the progress panel), "success" (the falling tick,
// then closed) or "fail" (the failure window; closing it closes the status).
Item {
    id: root

    property string failedMsg: qsTr("Failed to apply recording options")
    readonly property alias progressPanel: panel

    signal closed()

    state: ""
    states: [
        State { name: "progress" },
        State { name: "success" },
        State { name: "fail" }
    ]
    onStateChanged: {
        if (state === "success")
            success.start()
        else if (state === "fail")
            fail.open()
        if (state !== "fail")
            fail.visible = false
    }

    ProgressPanel {
        id: panel
        objectName: "progressStatusPanel"
        anchors.centerIn: parent
        visible: root.state === "progress"
    }
    SuccessFeedback {
        id: success
        objectName: "progressStatusSuccess"
        anchors.fill: parent
        visible: root.state === "success"
        onFinish: root.closed()
    }
    FailFeedback {
        id: fail
        objectName: "progressStatusFail"
        failedMsg: root.failedMsg
        onClosed: root.closed()
    }
}
