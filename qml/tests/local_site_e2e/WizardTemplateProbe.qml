import QtQuick 2.15
import "ProbeItems.js" as ProbeItems
import "WizardItems.js" as WizardItems

// The set-up wizard of a new server that keeps schedule templates already, driven by the test's
// pointer: the probe only reports what the program shows and where to click. It reports the
// device page with the point of the authorised camera's check box, that camera chosen with the
// point of Next, the recording options with the templates their buttons show and the point of the
// first saved one, that one chosen with the point of its pencil, the edit panel (its title, the template's name and grid) with the point
// of Delete, the question asked with the point of its action, and at last the templates the
// buttons show once the panel has gone, with the schedule chosen and the templates the site keeps.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    property int step: 0
    property string lastPoint: ""

    // The names the template buttons show, in order, "*" after the chosen one's.
    function shownTemplates(view) {
        var out = []
        for (var i = 0; ; ++i) {
            var button = ProbeItems.find(view, "scheduleTemplateButton" + i)
            if (!button)
                break
            if (ProbeItems.shown(button))
                out.push(ProbeItems.find(button, "scheduleTemplateName").text + (button.checked ? "*" : ""))
        }
        return out.join("|")
    }

    Timer {
        running: true
        interval: 200
        repeat: true
        // each step has 60 s
        property int left: 300
        onTriggered: {
            var w = WizardItems.wizard(probe)
            var devices = WizardItems.devicesPage(w)
            var options = WizardItems.optionsPage(w)
            var view = options ? ProbeItems.find(options, "scheduleTemplateView") : null
            if (--left <= 0) {
                stop()
                probe.report("wizardtemplate stuck step=" + probe.step + " wizard=" + !!w + " wizardStep="
                             + (w ? w.wizardStep : -1) + " devices=" + !!devices + " options=" + !!options
                             + " templates=" + (view ? probe.shownTemplates(view) : ""))
                return
            }
            var next = function () { probe.step += 1; left = 300 }
            if (probe.step === 0) {
                // the search done: the check box of the camera the site authorised already
                var table = devices && !devices.isSearching ? devices.setupPanel.table : null
                var box = table ? ProbeItems.findView(table, "rowCheckBox", function (b) {
                    return b.parent.deviceId === "FD_1"
                }) : null
                if (!box)
                    return
                if (ProbeItems.reportSteady(probe, "wizardtemplate devices rows=" + WizardItems.statusRows(devices.deviceModel)
                                            + " choose", box))
                    next()
            } else if (probe.step === 1) {
                var nextButton = devices ? ProbeItems.find(devices, "btnNext") : null
                if (!nextButton || !nextButton.enabled)
                    return
                if (ProbeItems.reportSteady(probe, "wizardtemplate chosen=" + devices.selectedDeviceIds.join("|")
                                            + " next", nextButton))
                    next()
            } else if (probe.step === 2) {
                // the site's templates after the built-ins
                var first = view && view.scheduleTemplateModel.count > 4 ? ProbeItems.find(view, "scheduleTemplateButton4")
                                                                         : null
                if (!first || WizardItems.editor(options))
                    return
                if (ProbeItems.reportSteady(probe, "wizardtemplate options step=" + w.wizardStep + " templates="
                                            + probe.shownTemplates(view) + " choose", first))
                    next()
            } else if (probe.step === 3) {
                // the first one chosen; its pencil shows under the pointer
                var chosen = view ? ProbeItems.find(view, "scheduleTemplateButton4") : null
                if (!chosen || !chosen.checked)
                    return
                if (ProbeItems.reportSteadyOnHover(probe, "wizardtemplate chosen templates=" + probe.shownTemplates(view)
                                                   + " type=" + options.recordingScheduleType + " edit",
                                                   ProbeItems.find(chosen, "scheduleTemplateEditButton"), chosen))
                    next()
            } else if (probe.step === 4) {
                var edit = WizardItems.editor(options)
                var remove = edit && edit.objectName === "editSchedulePanel" ? ProbeItems.find(edit, "btnDeleteSchedule")
                                                                             : null
                if (!remove || !remove.enabled)
                    return
                if (ProbeItems.reportSteady(probe, "wizardtemplate edit title=" + ProbeItems.find(edit, "schedulePanelTitle").text
                                            + " name=" + ProbeItems.find(edit, "scheduleTemplateName").text + " regions="
                                            + WizardItems.rectangles(edit.scheduleContent.getAllScheduleInfo()) + " delete", remove))
                    next()
            } else if (probe.step === 5) {
                var asking = WizardItems.editor(options)
                var confirm = asking ? ProbeItems.find(asking, "scheduleConfirmBox") : null
                if (!confirm || !ProbeItems.shown(confirm))
                    return
                var action = ProbeItems.find(confirm, "btnScheduleConfirmAction")
                if (ProbeItems.reportSteady(probe, "wizardtemplate confirm question=" + confirm.text + " action="
                                            + action.text + " delete", action))
                    next()
            } else if (probe.step === 6) {
                // the panel gone once the site has answered, the template's button with it
                if (!view || WizardItems.editor(options) || view.scheduleTemplateModel.count !== 5)
                    return
                stop()
                probe.report("wizardtemplate deleted templates=" + probe.shownTemplates(view) + " type="
                             + options.recordingScheduleType + " site=" + WizardItems.templateList(ScheduleTemplatePlugin.getAllScheduleTemplateModel()))
            }
        }
    }
}
