import QtQuick 2.15

// The volume chooser as its owner places it: the buttons are made once the owner is complete (so
// its models and defaultSelection are set by then); every request goes on to the view.
Item {
    id: root

    property var volumeModel: null
    property var recordingGroupModel: null
    property bool defaultSelection: false
    readonly property int selectedVolumeAmount: view.item ? view.item.selectedVolumeAmount : 0
    readonly property int totalVolumeAmount: view.item ? view.item.totalVolumeAmount : 0
    readonly property bool warningVisible: view.item ? view.item.warningVisible : false

    signal manualRevised()

    function getUnusedVolumeIdx() { return view.item ? view.item.getUnusedVolumeIdx() : [] }
    function getRemoveVolumeInfo() { return view.item ? view.item.getRemoveVolumeInfo() : [] }
    function selectVolumeInRecGroup() { if (view.item) view.item.selectVolumeInRecGroup() }
    function setDefaultSelection(on) {
        defaultSelection = on
        if (view.item)
            view.item.setDefaultSelection(on)
    }

    implicitHeight: view.item ? view.item.implicitHeight : 0

    Component.onCompleted: view.active = true

    Loader {
        id: view
        objectName: "volumeViewLoader"
        active: false
        width: root.width
        sourceComponent: VolumeView {
            width: root.width
            volumeModel: root.volumeModel
            recordingGroupModel: root.recordingGroupModel
            defaultSelection: root.defaultSelection
            onManualRevised: root.manualRevised()
        }
    }
}
