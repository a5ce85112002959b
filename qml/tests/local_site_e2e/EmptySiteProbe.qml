import QtQuick 2.15
import QtQuick.Window 2.15
import "ProbeItems.js" as ProbeItems
import "WizardItems.js" as WizardItems

// The first sign-in to the empty site, driven by the test's pointer and keys: the probe only
// reports what the program shows and where to click. It reports the database-path page (its
// headline, the site's volumes and whether the set-up wizard waits under it) with the point of the
// data volume's button (clicked), then Next once the volume is chosen (clicked: the site's server
// takes the folder), then the set-up wizard as it shows once the page has gone: its headline, step
// and the cameras it found on the site's network, with the point of its add button. Then the road
// through the wizard: the manual panel ready for the address (typed, Return), the added camera
// chosen with the point of the import button, the file dialog ready for the device list's path
// (typed, Return), the listed camera chosen too with the point of Next, the batch authorisation ready for the credentials (typed), the
// refusal of a wrong password with the point of the password box (the right one typed), the
// recording-options page with the point of the new-template button, the schedule editor with the
// drag across its grid, the drawn region with the point of the name box (a name typed), Add, the
// saved template chosen with the point of its pencil, the edit panel with the point of the name box
// (another name typed), Apply, the renamed template chosen with the point of the NAS button, the NAS form ready for the storage's
// address and logon (typed), the storage's root with the point of its "Recordings" folder, that
// folder with the point of Select, the folder among the volumes (with its disk's gauge and where its
// track lies on the screen) with the point of Ready to use,
// and at last what the wizard leaves on the site: its recording groups, the camera it inserted
// and the schedule the site applies.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    property int step: 0
    property string lastPoint: ""
    property bool sawTick: false
    property var currentSchedule: null
    property string savedContent: ""

    function databasePage() {
        var loader = ProbeItems.findInWindow(probe, "databasePathSetting")
        return loader && loader.item && loader.visible ? loader.item : null
    }
    function databaseVolumes(page) {
        var out = []
        for (var i = 0; ; ++i) {
            var button = ProbeItems.find(page, "databaseVolume" + i)
            if (!button)
                break
            out.push(button.path)
        }
        return out.join(",")
    }
    function rows(model) {
        var out = []
        for (var i = 0; model && i < model.count; ++i) {
            var r = model.get(i)
            out.push(r.ipRole + ":" + r.brandNameRole)
        }
        return out.join(",")
    }
    function batchRows(batch) {
        var out = []
        for (var i = 0; i < batch.count; ++i)
            out.push(batch.model.get(i).ipRole + ":" + batch.model.get(i).statusRole)
        return out.join(",")
    }
    function templateNames(model) {
        var out = []
        for (var i = 0; i < model.count; ++i)
            out.push(model.get(i).name + (model.get(i).isChecked ? "*" : ""))
        return out.join("|")
    }
    function groupRows(model) {
        var out = []
        for (var i = 0; model && i < model.count; ++i) {
            var g = model.get(i)
            out.push(g.idRole + ":" + g.pathListRole.join("|") + ":" + g.nodeIdListRole.join("|"))
        }
        return out.join(",")
    }
    // The volume buttons of the recording-options page as "path" with "*" when chosen, in order.
    function volumes(options) {
        var out = []
        for (var i = 0; ; ++i) {
            var button = ProbeItems.find(options, "volumeButton" + i)
            if (!button)
                break
            out.push(ProbeItems.find(button, "volumePath").text + (button.checked ? "*" : ""))
        }
        return out.join(",")
    }
    // The volume button of the recording-options page whose shown path ends with `name`.
    function volumeButton(options, name) {
        for (var i = 0; ; ++i) {
            var button = ProbeItems.find(options, "volumeButton" + i)
            if (!button)
                return null
            var path = ProbeItems.find(button, "volumePath").text
            if (path.slice(-name.length) === name)
                return button
        }
    }
    function nasState(w) {
        var options = WizardItems.optionsPage(w)
        var nas = options ? ProbeItems.find(options, "nasSetupPanel") : null
        if (!nas)
            return "none"
        var folders = ProbeItems.find(nas, "nasChooseFolder")
        return nas.visible + "/" + nas.viewState + "/" + ProbeItems.find(nas, "nasAddFailure").text + "/"
               + (folders ? folders.currentPath : "") + "/" + nas.nasServerDirModel.count
    }
    // The camera the wizard inserted, once the topology lists it.
    function inserted() {
        var cameras = TopologyMgtPlugin.getCameraModel()
        for (var i = 0; cameras && i < cameras.count; ++i) {
            if (cameras.get(i).nameRole === "KV-4180")
                return cameras.get(i).idRole + ":" + cameras.get(i).nameRole
        }
        return ""
    }

    Connections {
        target: RecordingScheduleSettingPlugin
        function onGetCurrentScheduleResp(success, type, content) {
            probe.currentSchedule = success ? { type: type, content: content } : { type: "failed", content: "" }
        }
    }

    Timer {
        running: true
        interval: 200
        repeat: true
        // each step has 60 s
        property int left: 300
        onTriggered: {
            var w = WizardItems.wizard(probe)
            if (--left <= 0) {
                stop()
                var focused = probe.Window.activeFocusItem
                var b = WizardItems.devicesPage(w) ? WizardItems.devicesPage(w).batchAuthorize : null
                probe.report("emptysite stuck step=" + probe.step + " page=" + !!probe.databasePage()
                             + " wizard=" + !!w + " wizardStep=" + (w ? w.wizardStep : -1)
                             + " focus=" + (focused ? focused.objectName + "<" + (focused.parent ? focused.parent.objectName : "") : "none")
                             + " batch=" + (b ? b.opened + "/" + b.count : "none") + " nas=" + probe.nasState(w))
                return
            }
            var next = function () { probe.step += 1; left = 300 }
            var page = probe.databasePage()
            var devices = WizardItems.devicesPage(w)
            var options = WizardItems.optionsPage(w)
            if (probe.step === 0) {
                var volume = page ? ProbeItems.find(page, "databaseVolume1") : null
                if (!volume)
                    return
                if (ProbeItems.reportSteady(probe, "emptysite database headline="
                                            + ProbeItems.find(page, "databasePathHeadline").headlineText
                                            + " volumes=" + probe.databaseVolumes(page) + " wizardUnder=" + !!w
                                            + " volume", volume))
                    next()
            } else if (probe.step === 1) {
                var chosen = page ? ProbeItems.find(ProbeItems.find(page, "databaseVolume1"), "databaseVolumeTick") : null
                var apply = page ? ProbeItems.find(page, "btnDatabaseNext") : null
                if (!chosen || !chosen.visible || !apply || !apply.enabled)
                    return
                if (ProbeItems.reportSteady(probe, "emptysite chosen path=" + page.volumeList.serverDatabasePath + " next",
                                            apply))
                    next()
            } else if (probe.step === 2) {
                if (page || !devices || devices.isSearching)
                    return
                if (ProbeItems.reportSteady(probe, "emptysite wizard step=" + w.wizardStep + " headline="
                                            + w.headline.headlineText + " rows=" + probe.rows(devices.deviceModel)
                                            + " databasePath=" + ServerInfoPlugin.databasePath + " add",
                                            ProbeItems.find(devices, "btnAddDevice")))
                    next()
            } else if (probe.step === 3) {
                // the manual panel, its address box taking the keys
                var manual = devices ? devices.setupPanel.manualPanel : null
                var address = manual ? ProbeItems.find(manual, "addressBox") : null
                if (!manual || !ProbeItems.shown(manual) || !address || !address.inputBoxTxtInfo.activeFocus)
                    return
                if (ProbeItems.reportSteady(probe, "emptysite manual port=" + ProbeItems.find(manual, "portBox").text
                                            + " brand=" + manual.brandType + " ready", address))
                    next()
            } else if (probe.step === 4) {
                // the added camera, chosen, once the site has probed it
                var table = devices ? devices.setupPanel.table : null
                if (!table || table.selectedIdList.length === 0 || devices.setupPanel.manualPanel.visible)
                    return
                if (ProbeItems.reportSteady(probe, "emptysite added chosen=" + devices.selectedDeviceIds.join("|")
                                            + " rows=" + WizardItems.statusRows(devices.deviceModel) + " import",
                                            ProbeItems.find(devices, "btnImportDevices")))
                    next()
            } else if (probe.step === 5) {
                // the file dialog of the device list, its name box taking the keys
                var dialog = devices ? devices.setupPanel.importDialogLoader.item : null
                if (!dialog || !dialog.visible)
                    return
                if (ProbeItems.reportSteady(probe, "emptysite import title=" + dialog.title + " ready",
                                            ProbeItems.find(devices, "btnImportDevices")))
                    next()
            } else if (probe.step === 6) {
                // the list's camera the search found already moved to the top and chosen, the line
                // that is no device's reported
                var imported = devices ? devices.setupPanel.table : null
                var note = w ? ProbeItems.find(w, "autoSetupNotification") : null
                if (!imported || imported.selectedIdList.length < 2 || !note || !note.visible)
                    return
                if (ProbeItems.reportSteady(probe, "emptysite imported chosen=" + devices.selectedDeviceIds.join("|")
                                            + " rows=" + WizardItems.statusRows(devices.deviceModel) + " note=" + note.text
                                            + " next", ProbeItems.find(devices, "btnNext")))
                    next()
            } else if (probe.step === 7) {
                var batch = devices ? devices.batchAuthorize : null
                var user = batch && batch.opened ? ProbeItems.find(batch.panel, "authUserBox") : null
                if (!user || !user.inputBoxTxtInfo.activeFocus)
                    return
                if (ProbeItems.reportSteady(probe, "emptysite batch title=" + ProbeItems.find(batch.panel, "batchAuthorizeTitle").text
                                            + " rows=" + probe.batchRows(batch) + " ready", user))
                    next()
            } else if (probe.step === 8) {
                // the wrong password refused: Apply offered again
                var refused = devices ? devices.batchAuthorize : null
                var again = refused && refused.opened ? ProbeItems.find(refused.panel, "btnApplyAuthorize") : null
                if (!again || !again.enabled || refused.count === 0 || refused.model.get(0).statusRole !== 2)
                    return
                if (ProbeItems.reportSteady(probe, "emptysite refused rows=" + probe.batchRows(refused) + " password",
                                            ProbeItems.find(refused.panel, "authPasswordBox")))
                    next()
            } else if (probe.step === 9) {
                // the site's templates (none) after the built-ins, continuous recording checked
                var view = options ? ProbeItems.find(options, "scheduleTemplateView") : null
                if (!view || view.scheduleTemplateModel.count < 4)
                    return
                if (ProbeItems.reportSteady(probe, "emptysite options step=" + w.wizardStep + " devicePage="
                                            + !!w.addDeviceLoader.item + " templates="
                                            + probe.templateNames(view.scheduleTemplateModel) + " new",
                                            ProbeItems.find(options, "btnNewScheduleTemplate")))
                    next()
            } else if (probe.step === 10) {
                // a drag over the grid from Monday 08:00 to Friday 18:00
                var panel = WizardItems.editor(options)
                var area = panel ? panel.scheduleContent.settingArea : null
                if (!area || area.cellHeight <= 0)
                    return
                var cw = area.cellWidth + 1, ch = area.cellHeight + 1
                var from = ProbeItems.steadyPoint(probe, area, 1 * cw + cw / 2, 8 * ch + 2)
                if (ProbeItems.reported(probe, "emptysite editor title=" + ProbeItems.find(panel, "schedulePanelTitle").text
                                        + " dirty=" + options.dirty + " draw",
                                        from ? from + "," + ProbeItems.mainPoint(probe, area, 5 * cw + cw / 2, 18 * ch - 2) : ""))
                    next()
            } else if (probe.step === 11) {
                var drawn = WizardItems.editor(options)
                if (!drawn || !drawn.scheduleContent.hasRegion)
                    return
                if (ProbeItems.reportSteady(probe, "emptysite drawn regions=" + WizardItems.rectangles(drawn.scheduleContent.getAllScheduleInfo())
                                            + " name", ProbeItems.find(drawn, "scheduleTemplateName")))
                    next()
            } else if (probe.step === 12) {
                var named = WizardItems.editor(options)
                var add = named ? ProbeItems.find(named, "btnApplySchedule") : null
                if (!add || !add.enabled)
                    return
                if (ProbeItems.reportSteady(probe, "emptysite named name=" + named.templateName + " add", add)) {
                    probe.savedContent = named.scheduleContent.getAllScheduleInfo()
                    next()
                }
            } else if (probe.step === 13) {
                // the editor gone, the saved template chosen; its pencil shows under the pointer
                var saved = options ? ProbeItems.find(options, "scheduleTemplateView") : null
                var button = saved ? ProbeItems.find(saved, "scheduleTemplateButton4") : null
                if (!button || WizardItems.editor(options) || saved.scheduleTemplateName !== "Weekdays")
                    return
                if (ProbeItems.reportSteadyOnHover(probe, "emptysite saved templates="
                                                   + probe.templateNames(saved.scheduleTemplateModel) + " type="
                                                   + options.recordingScheduleType + " regions="
                                                   + WizardItems.rectangles(options.recordingScheduleContent) + " edit",
                                                   ProbeItems.find(button, "scheduleTemplateEditButton"), button))
                    next()
            } else if (probe.step === 14) {
                var edit = WizardItems.editor(options)
                var nameBox = edit ? ProbeItems.find(edit, "scheduleTemplateName") : null
                if (!nameBox || edit.objectName !== "editSchedulePanel")
                    return
                if (ProbeItems.reportSteady(probe, "emptysite edit title=" + ProbeItems.find(edit, "schedulePanelTitle").text
                                            + " name=" + nameBox.text + " regions="
                                            + WizardItems.rectangles(edit.scheduleContent.getAllScheduleInfo()) + " rename", nameBox))
                    next()
            } else if (probe.step === 15) {
                var renamed = WizardItems.editor(options)
                var applyEdit = renamed ? ProbeItems.find(renamed, "btnApplySchedule") : null
                if (!applyEdit || !applyEdit.enabled || renamed.newTemplateName !== "Office days")
                    return
                if (ProbeItems.reportSteady(probe, "emptysite renamed name=" + renamed.newTemplateName + " apply", applyEdit))
                    next()
            } else if (probe.step === 16) {
                // the site's template renamed in place, still the one chosen
                var kept = options ? ProbeItems.find(options, "scheduleTemplateView") : null
                if (!kept || WizardItems.editor(options) || kept.scheduleTemplateName !== "Office days")
                    return
                if (ProbeItems.reportSteady(probe, "emptysite updated templates=" + probe.templateNames(kept.scheduleTemplateModel)
                                            + " type=" + options.recordingScheduleType + " regions="
                                            + WizardItems.rectangles(options.recordingScheduleContent) + " volumes="
                                            + probe.volumes(options) + " nas", ProbeItems.find(options, "btnNewNASStorage")))
                    next()
            } else if (probe.step === 17) {
                // no NAS server known: the panel opens on the form, its address box taking the keys
                var nas = options ? ProbeItems.find(options, "nasSetupPanel") : null
                var host = nas ? ProbeItems.find(nas, "nasHostInput") : null
                if (!nas || !ProbeItems.shown(nas) || !host || !host.inputBoxTxtInfo.activeFocus)
                    return
                if (ProbeItems.reportSteady(probe, "emptysite nas state=" + nas.viewState + " title="
                                            + ProbeItems.find(nas, "nasAddTitle").text + " domain="
                                            + ProbeItems.find(nas, "nasDomainInput").text + " ready", host))
                    next()
            } else if (probe.step === 18 || probe.step === 19) {
                // connected: the storage's root, then its "Recordings" folder
                var shares = options ? ProbeItems.find(options, "nasSetupPanel") : null
                var folders = shares && shares.viewState === "chooseFolder" ? ProbeItems.find(shares, "nasChooseFolder") : null
                var list = folders ? ProbeItems.find(folders, "nasFolderList") : null
                var wanted = probe.step === 18 ? "\\\\192.168.20.50" : "\\\\192.168.20.50\\Recordings"
                if (!list || folders.currentPath !== wanted || list.count === 0 || !ProbeItems.shown(list))
                    return
                var names = []
                for (var i = 0; i < list.count; ++i)
                    names.push(w.nasServerDirModel.get(i).nameRole)
                var line = "emptysite nas path=" + folders.currentPath + " folders=" + names.join(",") + " up="
                           + ProbeItems.find(folders, "nasFolderUpBar").visible + " servers="
                           + w.nasServerModel.count + (probe.step === 18 ? " open" : " select")
                if (ProbeItems.reportSteady(probe, line, probe.step === 18 ? ProbeItems.find(list, "nasFolderRow1")
                                                                           : ProbeItems.find(folders, "btnNasFolderSelect")))
                    next()
            } else if (probe.step === 20) {
                // the folder a volume of the server's, chosen beside the data volume
                var gone = options ? ProbeItems.find(options, "nasSetupPanel") : null
                if (!gone || gone.visible || probe.volumes(options).indexOf("Recordings") < 0)
                    return
                // and its disk's gauge: the share of the storage used, as the site measures it
                var disk = ProbeItems.find(probe.volumeButton(options, "Recordings"), "volumeDisk")
                var ready = ProbeItems.find(options, "btnReadyToUse")
                if (ProbeItems.reportSteady(probe, "emptysite volumes=" + probe.volumes(options) + " ready=" + ready.text
                                            + " gauge=" + disk.gaugeHeight.toFixed(2) + " track="
                                            + ProbeItems.screenPoint(ProbeItems.find(disk, "diskGaugeTrack"), 0, 0)
                                            + " ready", ready))
                    next()
            } else if (probe.step === 21) {
                // the construction page runs until the wizard finishes and goes
                var construction = w ? w.constructionPage : null
                if (construction && construction.constructionStep === 1)
                    probe.sawTick = probe.sawTick || construction.successState.visible
                if (construction && construction.constructionStep > 2) {
                    stop()
                    probe.report("emptysite construction failed step=" + construction.constructionStep)
                    return
                }
                if (w)
                    return
                RecordingManagementPlugin.getRecordingGroup()
                RecordingScheduleSettingPlugin.getCurrentSchedule()
                next()
            } else if (probe.step === 22) {
                var camera = probe.inserted()
                if (camera === "" || probe.currentSchedule === null)
                    return
                stop()
                probe.report("emptysite finished tick=" + probe.sawTick + " camera=" + camera + " groups="
                             + probe.groupRows(RecordingManagementPlugin.getRecordingGroupModel())
                             + " schedule=" + probe.currentSchedule.type + " regions="
                             + WizardItems.rectangles(probe.currentSchedule.content)
                             + " same=" + (probe.currentSchedule.content === probe.savedContent)
                             + " siteTemplates=" + WizardItems.templateList(ScheduleTemplatePlugin.getAllScheduleTemplateModel()))
            }
        }
    }
}
