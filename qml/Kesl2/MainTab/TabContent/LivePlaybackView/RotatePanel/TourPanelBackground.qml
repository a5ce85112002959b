import QtQuick 2.15
import "."

// The ground of the panels that drop down under the toolbar: the preferences' dialog colour, a
// faint blue line along the top and a 6-pixel shadow under the bottom.
Rectangle {
    color: style.dialogColor

    TourStyle { id: style }

    Rectangle {
        width: parent.width
        height: 1
        color: "#6eafdb"
        opacity: 0.3
    }
    Rectangle {
        y: parent.height
        width: parent.width
        height: 6
        gradient: Gradient {
            GradientStop { position: 0; color: "#57181a1c" }
            GradientStop { position: 1; color: "transparent" }
        }
    }
}
