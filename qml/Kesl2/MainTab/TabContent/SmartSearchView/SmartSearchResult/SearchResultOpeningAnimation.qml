import QtQuick 2.15

// The result grid fades and grows in when it first shows after a search started.
//   SearchResultOpeningAnimation { target: grid }
//   opening.start()
SequentialAnimation {
    id: root

    property Item target: null

    PropertyAction { target: root.target; property: "opacity"; value: 0 }
    PropertyAction { target: root.target; property: "scale"; value: 0.96 }
    ParallelAnimation {
        NumberAnimation { target: root.target; property: "opacity"; to: 1; duration: 250; easing.type: Easing.OutCubic }
        NumberAnimation { target: root.target; property: "scale"; to: 1; duration: 250; easing.type: Easing.OutCubic }
    }
}
