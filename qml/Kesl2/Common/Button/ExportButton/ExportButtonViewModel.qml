import QtQuick 2.15
import "."

// The export button's state (an ExportStatus string) and what each state shows.
Item {
    id: root

    property bool hasDataToExport: false
    readonly property bool enableExportButton: state !== ExportStatus.processing && hasDataToExport
    readonly property bool showLoading: state === ExportStatus.processing
    readonly property bool showFolder: state === ExportStatus.success
    readonly property bool showApplyDoneImage: state === ExportStatus.successWithAnimation
    readonly property bool showExportFail: state === ExportStatus.fail

    state: ExportStatus.normal
    states: [State { name: ExportStatus.normal }, State { name: ExportStatus.processing },
             State { name: ExportStatus.successWithAnimation }, State { name: ExportStatus.success },
             State { name: ExportStatus.fail }]

    function startExporting() { state = ExportStatus.processing }
    function exportSuccess() { state = ExportStatus.successWithAnimation }
    function exportFail() { state = ExportStatus.fail }
    function finishShowApplyDoneImage() {
        if (state === ExportStatus.successWithAnimation)
            state = ExportStatus.success
    }
}
