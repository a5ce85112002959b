import QtQuick 2.15

// A soft shadow under an edge: dark at the top, fading out.
Rectangle {
    height: 6
    width: parent ? parent.width : 0
    gradient: Gradient {
        GradientStop { position: 0.0; color: "#66000000" }
        GradientStop { position: 1.0; color: "#00000000" }
    }
}
