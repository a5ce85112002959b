import QtQuick 2.15

// The pane behind the sign-in form: a slightly lighter card on the window's dark background.
Rectangle {
    color: "#202326"
    radius: 6
    border.width: 1
    border.color: "#2b2f33"
}
