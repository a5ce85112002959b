pragma Singleton
import QtQuick 2.15

QtObject {
    readonly property int combind_and: 0
    readonly property int combind_or: 1
    readonly property int cmp_equal: 0
    readonly property int cmp_nonEqual: 1
    readonly property int cmp_greaterThanOrEqual: 2
    readonly property int cmp_greaterThan: 3
    readonly property int cmp_lessThanOrEqual: 4
    readonly property int cmp_lessThan: 5
    readonly property int cmp_subString: 6
    readonly property int cmp_insenstiveSubString: 7
}
