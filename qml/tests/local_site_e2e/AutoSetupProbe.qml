import QtQuick 2.15
import "qrc:/Kesl2/AutoSetup"
import "ProbeItems.js" as ProbeItems

// The set-up wizard as the program runs it over the local site, made in the program's engine by
// the remote-control test plug-in: its search asks the site's device-search plug-in, whose answer
// from the server fills the found cameras; the probe reports the device page's rows (sorted by
// IP as the page opens), filters by brand, checks all and presses Next.
Item {
    id: probe
    signal report(string line)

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

    SetupWizard { id: wizard; anchors.fill: parent }

    // Waits for the device page over the site's answer.
    Timer {
        running: true
        interval: 100
        repeat: true
        property int tries: 0
        onTriggered: {
            var page = wizard.addDeviceLoader.item
            if ((!page || page.isSearching || wizard.cameraModelLogic.searchedDevices === 0) && ++tries < 200)
                return
            stop()
            if (!page) {
                probe.report("autosetup no device page step=" + wizard.wizardStep)
                return
            }
            probe.report("autosetup page step=" + wizard.wizardStep + " headline=" + wizard.headline.headlineText
                         + " found=" + page.searchedDevices + " rows=" + probe.rows(page.deviceModel))
            find(page, "deviceFilterBox").text = "onvif"
            page.selectAllDevices()
            page.tryInsertCamera()
            probe.report("autosetup filtered rows=" + probe.rows(page.deviceModel)
                         + " chosen=" + page.selectedDeviceIds.join("|")
                         + " bar=" + find(page, "chosenDevicesText").text
                         + " batch=" + page.batchAuthorize.count + " opened=" + page.batchAuthorize.opened)
        }
    }
}
