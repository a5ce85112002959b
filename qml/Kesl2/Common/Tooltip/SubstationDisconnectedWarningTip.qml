import QtQuick 2.15
import "."

// Lists the sites that lost their connection, beside the point the user looks at.
WarningTip {
    id: root
    property string warningPrefix: qsTr("Some sites have been disconnected.")

    function showWarning(point, names) {
        var lines = [warningPrefix]
        for (var i = 0; i < (names ? names.length : 0); ++i)
            lines.push("- " + names[i])
        text = lines.join("\n")
        arrowX = point.x + 10
        arrowY = point.y
        show()
    }
}
