import QtQuick 2.15

// The rows of the open area in the selector's list.
ListView {
    objectName: "mapSelectorItemList"
    clip: true
    boundsBehavior: Flickable.StopAtBounds
}
