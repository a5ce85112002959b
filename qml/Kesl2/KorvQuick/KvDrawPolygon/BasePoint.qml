import QtQuick 2.15

// The look of a vertex handle: a small black square with the hover colour as its border.
Rectangle {
    color: "#000000"
    border.color: "#35e57e"
    border.width: 1
}
