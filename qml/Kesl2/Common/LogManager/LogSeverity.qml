pragma Singleton
import QtQuick 2.15

// The severity of a log as the log plug-in names it.
QtObject {
    readonly property string all: "All"
    readonly property string high: "High"
    readonly property string normal: "Normal"
    readonly property string low: "Low"
}
