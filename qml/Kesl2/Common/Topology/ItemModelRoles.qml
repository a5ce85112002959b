import QtQuick 2.15

// The roles every topology item model starts with; each model's roles continue from 263.
QtObject {
    readonly property int idRole: 257
    readonly property int nameRole: 258
    readonly property int valueRole: 259
    readonly property int typeRole: 260
    readonly property int parentNodeIdRole: 261
    readonly property int baseIndexRole: 262
}
