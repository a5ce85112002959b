import QtQuick 2.15
import "."

// A warning in the plain tip colour, pointing from the right of a spot.
Tooltip {
    visible: false
    arrowDirection: direct.right
}
