import QtQuick 2.15

// The plain base of a decoration layer's content: the timeline sets timelineHost when it makes it.
Item {
    property var timelineHost: null
    anchors.fill: parent
}
