import QtQuick 2.15
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/MainTab/TabContent/SmartSearchView"
import "qrc:/Kesl2/MainTab/TabContent/SmartSearchView/SmartSearchSetup"
import "ProbeItems.js" as ProbeItems

// The smart search set-up in the program, made by the remote-control test plug-in: the criteria
// panel lists the site's cameras, choosing camera C_1 plays it live in the set-up panel, a region
// is drawn and the search button starts smart search I through the site's motion-search plug-in,
// which keeps the search's criteria. The probe reports the camera, its play state, the region's
// set cells, whether the plug-in's last criteria are the ones sent, and the view model's state.
Item {
    id: probe
    signal report(string line)
    width: 960
    height: 600

    SearchCriteriaPanel {
        id: criteria
        width: 300
        height: 600
        slideDuration: 0
        smartSearchKey: "e2e-smart-search"
        onCameraSelected: changeToSelectedNodeId(index)
    }
    SetupPanel {
        id: setup
        x: 310
        width: 640
        height: 396
        nodeID: criteria.selectedNodeId
        enablePolygonRegionSetup: true
    }
    SmartSearchEngine {
        id: engine
        usingSmartSearchII: criteria.usingSmartSearchII
        humanDetection: criteria.humanDetection
    }
    SearchCriteriaViewViewModel {
        id: viewModel
        searchCriteriaPanel: criteria
        detectionRegionPanel: setup
        smartSearchEngine: engine
    }

    // on a later turn: the plug-in listens once the document is made
    Timer {
        running: true
        interval: 0
        onTriggered: {
            criteria.open()
            criteria.select("C_1")
            waiting.start()
        }
    }
    // the chosen camera plays, or the probe reports what it has after 20 s
    Timer {
        id: waiting
        interval: 100
        repeat: true
        property int left: 200
        onTriggered: {
            if (setup.viewCell.playState !== KvViewCellPlayState.playing && --left > 0)
                return
            stop()
            probe.search()
        }
    }
    function search() {
        setup.setPointList([{ x: 100, y: 60, isFirst: true, isLast: false }, { x: 420, y: 90, isFirst: false, isLast: false },
                            { x: 260, y: 300, isFirst: false, isLast: true }])
        var cells = setup.getActiveCells()
        var set = cells.filter(function (c) { return c === 1 }).length
        var form = criteria.criteriaForm
        ProbeItems.find(criteria, "searchButton").clicked()
        var same = engine.isSameCriteriaSetting(MotionPostSearchPlugin.startTime, MotionPostSearchPlugin.endTime,
                                                form.getSensitivity(), form.getExclusionSeconds(),
                                                form.getIntervalSeconds(), cells)
        var kept = (MotionPostSearchPlugin.activeCells || []).filter(function (c) { return c === 1 }).length
        report("smartsearch camera=" + criteria.selectedNodeId + " playing=" + setup.viewCell.playState
               + " cells=" + set + " kept=" + kept + " same=" + same
               + " span=" + (MotionPostSearchPlugin.endTime - MotionPostSearchPlugin.startTime)
               + " state=" + viewModel.state)
    }
}
