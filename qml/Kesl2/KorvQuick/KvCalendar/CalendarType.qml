pragma Singleton
import QtQuick 2.15

QtObject {
    readonly property int date: 0
    readonly property int month: 1
    readonly property int year: 2
    readonly property int days: 3
    readonly property int months: 4
    readonly property int years: 5
}
