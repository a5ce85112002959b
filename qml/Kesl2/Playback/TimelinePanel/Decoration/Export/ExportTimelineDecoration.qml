import QtQuick 2.15
import "../RangeSelector"

// The export range: a range selector that turns invalid, dark and labelled, past six hours.
RangeSelector {
    readonly property real _6h_sec: 6 * 3600

    invalid: end - start > _6h_sec * 1000
    invalidText: qsTr("Duration limitation : 6 hour")
    handleSource: "../../../../img/timeline/export_handle.svg"
    handleHoverSource: "../../../../img/timeline/export_handle_hover.svg"
}
