import QtQuick 2.15
import "../Button"

// An icon-only button of a search criteria panel, faded while disabled.
IconTextButton {
    width: 28
    height: 28
    extraWidth: 0
    extraHeight: 0
    opacity: enabled ? 1 : 0.4
}
