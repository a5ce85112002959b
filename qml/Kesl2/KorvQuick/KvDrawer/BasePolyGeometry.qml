import QtQuick 2.15
import "../../js/Logger.js" as Logger

// What the shapes made of points share: the points, the stroke colour and width, and the check
// that there are enough points to draw.
QtObject {
    property color strokeColor: "#ffffff"
    property var pointList: []
    property int strokeWidth: 1

    function setBasePresetParameter(list, colour, width) {
        pointList = list === undefined || list === null ? [] : list
        if (colour !== undefined)
            strokeColor = colour
        if (width !== undefined)
            strokeWidth = width
    }

    // False, with the shape's error line, when fewer than `least` points are given.
    function hasPoints(least, typeName) {
        if (pointList.length >= least)
            return true
        Logger.error("[ERROR]: %1 type: pointList.length <= 0.".arg(typeName), "KvDrawer")
        return false
    }

    function tracePath(ctx) {
        ctx.beginPath()
        ctx.moveTo(pointList[0].x, pointList[0].y)
        for (var i = 1; i < pointList.length; ++i)
            ctx.lineTo(pointList[i].x, pointList[i].y)
    }
}
