import QtQuick 2.15
import "."

// A checkable icon-and-text button, unchecked at start.
IconTextButton {
    checkable: true
    checked: false
}
