import QtQuick 2.15
import "."

// The sensing area of a link: a square twice `distance` wide around the link's point.
FOVBase {
    fovType: 3
}
