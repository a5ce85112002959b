import QtQuick 2.15

// The picture of one snapshot, loaded at once and not kept in the image cache (the same key gets
// a new picture on the next search). A side-by-side stereo picture is drawn twice as wide and
// clipped, so that only its left view shows.
Item {
    id: root

    property string source: ""
    property bool sideBySide: false
    readonly property bool failed: image.status === Image.Error || (source !== "" && image.status === Image.Null)
    readonly property bool ready: image.status === Image.Ready

    clip: true

    Image {
        id: image
        objectName: "thumbnailImage"
        width: root.sideBySide ? root.width * 2 : root.width
        height: root.height
        asynchronous: false
        cache: false
        fillMode: Image.Stretch
        source: root.source
    }
}
