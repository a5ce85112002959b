pragma Singleton
import QtQuick 2.15

QtObject {
    readonly property int eq: 0
    readonly property int ne: 1
    readonly property int ge: 2
    readonly property int gt: 3
    readonly property int le: 4
    readonly property int lt: 5
    readonly property int substr: 6
    readonly property int insensitiveSubstr: 7
}
