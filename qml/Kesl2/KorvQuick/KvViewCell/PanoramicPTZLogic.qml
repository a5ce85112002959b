import QtQuick 2.15

// Panoramic PTZ on a fisheye view: where a point or an area of the view lies in the picture.
QtObject {
    property var mesh: null

    // rect: view pixels; one of zero width and height stands for its point alone.
    function getPPTZParameter(rect) {
        if (!mesh || !rect)
            return null
        var point = Qt.point(rect.x, rect.y)
        if (rect.width === 0 && rect.height === 0)
            return mesh.getPPTZParameter(point, Qt.rect(0, 0, 0, 0))
        return mesh.getPPTZParameter(point, rect)
    }
}
