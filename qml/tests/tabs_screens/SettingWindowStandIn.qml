import QtQuick 2.15
import QtQuick.Window 2.15

// Stands in for the video-wall settings window, which ships with the video-wall client.
Window {
    color: "#202020"
}
