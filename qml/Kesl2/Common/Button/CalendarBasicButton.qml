import QtQuick 2.15
import "../../KorvQuick/KvButton"

// The base of the calendar buttons: outlined when unchecked, black when checked; no focus on press.
KvButton {
    checkable: true
    activeFocusOnPress: false
    buttonColor: checked ? "#000000" : "transparent"
    borderWidth: checked ? 0 : 1
    borderColor: "#999999"
    disabledColor: "#50737373"
}
