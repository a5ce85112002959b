pragma Singleton
import QtQuick 2.15

QtObject {
    // the count the searching indicator shows as its maximum
    readonly property int maxSearchCount: 5000
}
