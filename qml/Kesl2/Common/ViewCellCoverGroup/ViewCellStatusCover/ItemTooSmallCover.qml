import QtQuick 2.15

// Shown instead of a view that needs more room than its cell gives: only while narrower than
// widthThreshold or lower than heightThreshold.
ImageTextCover {
    objectName: "itemTooSmallCover"
    property int widthThreshold: 0
    property int heightThreshold: 0
    visible: width < widthThreshold || height < heightThreshold
}
