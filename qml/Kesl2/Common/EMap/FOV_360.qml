import QtQuick 2.15
import "."

// A camera that sees all round: a circle of radius `distance`.
FOVBase {
    fovType: 2
}
