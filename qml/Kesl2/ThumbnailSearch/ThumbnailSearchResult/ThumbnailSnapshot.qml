import QtQuick 2.15

// The picture of one snapshot, not kept in the image cache (the same key gets a new picture on the
// next search). Loaded off the GUI thread unless `asynchronous` is cleared: a grid filling a
// hundred cells in one go would otherwise read every picture in one frame. A side-by-side stereo picture is drawn twice as wide and
// clipped, so that only its left view shows.
Item {
    id: root

    property string source: ""
    property bool sideBySide: false
    property bool asynchronous: true
    readonly property bool failed: image.status === Image.Error || (source !== "" && image.status === Image.Null)
    readonly property bool ready: image.status === Image.Ready

    clip: true

    Image {
        id: image
        objectName: "thumbnailImage"
        width: root.sideBySide ? root.width * 2 : root.width
        height: root.height
        asynchronous: root.asynchronous
        cache: false
        fillMode: Image.Stretch
        source: root.source
    }
}
