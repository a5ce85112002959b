pragma Singleton
import QtQuick 2.15

// The layout families by name, standing in for the layout plug-in's model when it is missing
// (the rectangles of the non-square families come only from the plug-in).
QtObject {
    readonly property var families: [
        { idRole: "Equal", nameRole: "Equal",
          members: ["1*1", "2*2", "3*3", "4*4", "5*5", "6*6", "7*7", "8*8"] },
        { idRole: "Fisheye", nameRole: "Fisheye",
          members: ["1O3R", "1O8R", "1P+6", "2P", "2P+3", "3P", "4R", "9R"] },
        { idRole: "Focus", nameRole: "Focus", members: ["1+5", "1+7", "1+9", "1+12", "1+16", "2+8"] },
        { idRole: "Vertical", nameRole: "Vertical",
          members: ["1V+6", "2V+2", "2V+3", "3V", "3V+4", "4V", "4V+4", "5V"] }
    ]
    readonly property var familyNames: families.map(function (f) { return f.nameRole })

    function membersOf(family) {
        for (var i = 0; i < families.length; ++i) {
            if (families[i].idRole === family)
                return families[i].members.slice()
        }
        return []
    }
}
