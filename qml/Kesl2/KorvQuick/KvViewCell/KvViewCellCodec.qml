pragma Singleton
import QtQuick 2.15

// Codec names a tile compares: "dummy" marks the empty frames of a synchronised member outside
// its recordings.
QtObject {
    readonly property string dummy: "dummy"
}
