import QtQuick 2.15
import "../Toolbar/Features"

// The features a video-wall screen's toolbar offers: the profiles that belong to the video-wall
// client and that the preferences equip, mined again each time the window shows.
Item {
    id: logic
    visible: false

    // Each feature: key (the button kind's name), text, objectName, btnType and the profile's action.
    readonly property var features: d.features
    // How often a reload was asked for, and how many of them have been mined.
    property int reloadCount: 0
    property int minedCount: 0
    readonly property alias miner: featureMiner

    signal featuresReady()

    function reloadFeatures() {
        ++reloadCount
        featureMiner.reload()
    }
    function feature(key) {
        for (var i = 0; i < d.features.length; ++i)
            if (d.features[i].key === key)
                return d.features[i]
        return null
    }

    QtObject {
        id: d
        property var features: []
        function keyOf(btnType, fallback) {
            var names = {}
            names[ToolbarBtnType.setting] = "setting"
            names[ToolbarBtnType.help] = "help"
            names[ToolbarBtnType.logout] = "logout"
            names[ToolbarBtnType.about] = "about"
            names[ToolbarBtnType.fullScreen] = "fullScreen"
            return names[btnType] !== undefined ? names[btnType] : String(fallback)
        }
    }

    FeatureMiner {
        id: featureMiner
        applicationFilter: ApplicationType.matrix
        onDone: {
            d.features = toolbarBtns.filter(function (b) { return b.show !== false }).map(function (b) {
                return { key: d.keyOf(b.btnType, b.objectName), text: b.text, objectName: b.objectName,
                         btnType: b.btnType, iconSource: b.iconSource, action: b.action }
            })
            ++logic.minedCount
            logic.featuresReady()
        }
    }
}
