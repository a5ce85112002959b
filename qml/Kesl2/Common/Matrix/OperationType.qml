pragma Singleton
import QtQuick 2.15

// How a live view's setting id is used: a saved view to show, or a tour to run.
QtObject {
    readonly property int playView: 0
    readonly property int playTour: 1
}
