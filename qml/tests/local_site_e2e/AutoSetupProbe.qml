import QtQuick 2.15
import "qrc:/Kesl2/AutoSetup"
import "ProbeItems.js" as ProbeItems

// The set-up wizard as the program runs it over the local site, made in the program's engine by
// the remote-control test plug-in: its search asks the site's device-search plug-in, whose answer
// from the server fills the found cameras; the probe reports the device page's rows (sorted by
// IP as the page opens), adds an RTSP camera by its streaming URL, filters by brand, checks all
// and presses Next, then answers the batch authorisation with a wrong and the camera's own
// password; the recording-options page lists the site's schedule templates and checks the one the
// site applies now, the probe chooses continuous recording and presses Ready to use, and the
// construction page adds the volumes' folders to the site's recording group, inserts the camera and
// applies the schedule; once the wizard has finished, the probe reports the site's groups, the new
// camera as the topology plug-in lists it and the schedule the site now applies.
Item {
    id: probe
    signal report(string line)

    property int stage: 0
    property int tries: 0
    property bool sawTick: false
    property var status: null
    property var currentSchedule: null

    width: parent ? parent.width : 1200
    height: parent ? parent.height : 800

    function find(item, name) { return ProbeItems.find(item, name) }
    function rows(model) {
        var out = []
        for (var i = 0; i < model.count; ++i) {
            var r = model.get(i)
            out.push(r.ipRole + ":" + r.statusRole + ":" + r.brandNameRole)
        }
        return out.join(",")
    }
    function batchRows(batch) {
        var out = []
        for (var i = 0; i < batch.count; ++i)
            out.push(batch.model.get(i).idRole + ":" + batch.model.get(i).statusRole)
        return out.join(",")
    }
    function groups(model) {
        var out = []
        for (var i = 0; i < model.count; ++i) {
            var g = model.get(i)
            out.push(g.idRole + ":" + g.pathListRole.join("|") + ":" + g.nodeIdListRole.join("|"))
        }
        return out.join(",")
    }
    // The id of the camera the wizard added, once the topology lists it.
    function added(model) {
        for (var i = 0; model && i < model.count; ++i) {
            if (model.get(i).nameRole === "DomeCam 4")
                return model.get(i).idRole
        }
        return ""
    }
    function checkedRow(model) {
        for (var i = 0; i < model.count; ++i) {
            if (model.get(i).isChecked)
                return i
        }
        return -1
    }
    function templateNames(model) {
        var out = []
        for (var i = 4; i < model.count; ++i)
            out.push(model.get(i).name)
        return out.join("|")
    }
    function applyCredentials(page, password) {
        var panel = page.batchAuthorize.panel
        find(panel, "authUserBox").text = "admin"
        find(panel, "authPasswordBox").text = password
        panel.apply()
    }

    SetupWizard { id: wizard; anchors.fill: parent }
    Connections {
        target: TopologyMgtPlugin
        function onGetCameraStatusResp(nodeID, camStatus) { probe.status = camStatus }
    }
    Connections {
        target: RecordingScheduleSettingPlugin
        function onGetCurrentScheduleResp(success, type, content) { probe.currentSchedule = success ? type : "failed" }
    }

    // One step at a time, each once the site's answer to the one before has arrived.
    Timer {
        running: true
        interval: 100
        repeat: true
        onTriggered: {
            var page = wizard.addDeviceLoader.item
            if (++probe.tries > 300) {
                stop()
                probe.report("autosetup stuck at stage " + probe.stage + " step=" + wizard.wizardStep)
                return
            }
            if (probe.stage === 0) {
                if (!page || page.isSearching || wizard.cameraModelLogic.searchedDevices === 0)
                    return
                probe.report("autosetup page step=" + wizard.wizardStep + " headline=" + wizard.headline.headlineText
                             + " found=" + page.searchedDevices + " rows=" + probe.rows(page.deviceModel))
                var manual = page.setupPanel.manualPanel
                manual.forceActiveFocus()
                find(manual, "brandComboBox").dropList.setSelectIDList(["2"])
                find(manual, "addressBox").text = "rtsp://192.168.10.77:8554/live/ch1"
                find(manual, "macBox").text = "00:1A:2B:10:00:77"
                probe.report("autosetup manual ip=" + manual.ip + " port=" + manual.port + " url=" + manual.url
                             + " canAdd=" + manual.canAdd)
                manual.add()
                probe.stage = 1
            } else if (probe.stage === 1) {
                var table = page.setupPanel.table
                if (table.selectedIdList.length === 0)
                    return
                probe.report("autosetup added chosen=" + table.selectedIdList.join("|") + " rows="
                             + probe.rows(page.deviceModel) + " current=" + (table.viewer.currentRow < 0 ? "none"
                                                 : page.deviceModel.get(table.viewer.currentRow).ipRole))
                find(page, "deviceFilterBox").text = "onvif"
                page.selectAllDevices()
                page.tryInsertCamera()
                probe.report("autosetup filtered rows=" + probe.rows(page.deviceModel)
                             + " chosen=" + page.selectedDeviceIds.join("|")
                             + " bar=" + find(page, "chosenDevicesText").text
                             + " batch=" + page.batchAuthorize.count + " opened=" + page.batchAuthorize.opened)
                probe.applyCredentials(page, "Wr0ng-pass")
                probe.stage = 2
            } else if (probe.stage === 2) {
                var apply = find(page.batchAuthorize.panel, "btnApplyAuthorize")
                if (!apply.enabled)
                    return
                probe.report("autosetup refused batch=" + probe.batchRows(page.batchAuthorize))
                probe.applyCredentials(page, "0nvif-Cam")
                probe.stage = 3
            } else if (probe.stage === 3) {
                if (wizard.wizardStep !== AutoSetupPageType.recordingOptions)
                    return
                probe.report("autosetup authorised step=" + wizard.wizardStep + " page=" + (wizard.addDeviceLoader.item !== null))
                probe.stage = 4
            } else if (probe.stage === 4) {
                // the site's templates listed, then the schedule the site applies now checked
                var options = wizard.recordingOptionsLoader.item
                var view = find(options, "scheduleTemplateView")
                if (!view || probe.checkedRow(view.scheduleTemplateModel) <= 0)
                    return
                probe.report("autosetup options templates=" + probe.templateNames(view.scheduleTemplateModel)
                             + " checked=" + view.scheduleTemplateName + " type=" + options.recordingScheduleType
                             + " counting=" + (find(options, "btnReadyToUse").text !== "Ready to use"))
                // the administrator records continuously after all
                find(view, "scheduleTemplateButton0").clicked()
                probe.report("autosetup chosen type=" + options.recordingScheduleType + " name="
                             + view.scheduleTemplateName + " dirty=" + options.dirty)
                find(options, "btnReadyToUse").clicked()
                probe.stage = 5
            } else if (probe.stage === 5) {
                var construction = wizard.constructionPage
                if (construction.constructionStep === 1)
                    probe.sawTick = construction.successState.visible
                if (construction.constructionStep > 2) {
                    stop()
                    probe.report("autosetup construction failed step=" + construction.constructionStep)
                    return
                }
                if (wizard.wizardStep !== AutoSetupPageType.done)
                    return
                probe.report("autosetup finished tick=" + probe.sawTick + " page=" + construction.visible
                             + " groups=" + probe.groups(wizard.recordingGroupModel))
                RecordingScheduleSettingPlugin.getCurrentSchedule()
                probe.stage = 6
            } else if (probe.stage === 6) {
                // the camera's status as the topology plug-in reports it, until it records by its schedule
                var cameras = TopologyMgtPlugin.getCameraModel()
                var id = probe.added(cameras)
                if (id === "")
                    return
                if (!probe.status || !probe.status.isRecording) {
                    TopologyMgtPlugin.getCameraStatus(id, "")
                    return
                }
                if (probe.currentSchedule === null)
                    return
                stop()
                probe.report("autosetup site camera=" + id + " connected=" + probe.status.connected
                             + " recording=" + probe.status.isRecording + " cameras=" + cameras.count
                             + " schedule=" + probe.currentSchedule)
            }
        }
    }
}
