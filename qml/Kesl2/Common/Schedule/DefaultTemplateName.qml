pragma Singleton
import QtQuick 2.15

// The template that holds the one schedule set without a template of its own.
QtObject {
    readonly property string customize: "Customize"
}
