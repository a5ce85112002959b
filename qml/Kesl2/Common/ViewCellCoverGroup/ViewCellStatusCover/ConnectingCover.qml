import QtQuick 2.15
import "../../Loading"
import ".."

// The cover of a stream being connected: the spinner, drawn smaller on a narrow cell.
ViewCellBackground {
    id: root
    objectName: "connectingCover"

    Loading {
        id: spinner
        objectName: "connectingSpinner"
        radius: 26
        anchors.centerIn: parent
        scale: spinnerScale.scale
        Component.onCompleted: start()
    }

    ScaleControl {
        id: spinnerScale
        backgroundWidth: root.width
        itemWidth: spinner.width
    }
}
