pragma Singleton
import QtQuick 2.15

// The two kinds of new storage, also the states of the new-storage panel's navigation bar.
QtObject {
    readonly property string server: "SERVER"
    readonly property string nas: "NAS"
}
