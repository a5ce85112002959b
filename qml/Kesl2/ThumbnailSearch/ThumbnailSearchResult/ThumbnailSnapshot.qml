import QtQuick 2.15

// The picture of one snapshot, loaded at once and not kept in the image cache (the same key gets
// a new picture on the next search). A side-by-side stereo picture is drawn twice as wide and
// clipped, so that only its left view shows.
Item {
    id: root

    property string source: ""
    property bool sideBySide: false
    // only a picture that could not be had: while the cell is being made its image has a source
    // and no picture yet, and counting that would make every new cell empty for a moment (its
    // placeholder loaded, its cover bound again)
    readonly property bool failed: image.status === Image.Error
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
