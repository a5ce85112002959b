import QtQuick 2.15
import "../../../js/QryCtrl.js" as QryCtrl

// A camera on a map: its type icon and name, and its field of view on the picture.
AbstractDragItem {
    id: root
    readonly property var props: widgetInfo.props || ({})
    footHeight: 20
    fovTypes: [1, 2]

    Camera {
        cameraType: root.props.cameraType || 0
        iconColor: root.props.iconColor || "#fef102"
        caption: QryCtrl.qryCameraName(root.props.nodeID)
    }
}
