pragma Singleton
import QtQuick 2.15
import "../../../../Common"
import "../../../../js/Logger.js" as Logger
import "."

// Turns an event type list (filter names) into the filter rules of an event model's filter view,
// and fills a hover tip's model with the names and colours of a list of event type codes.
QtObject {
    id: root

    readonly property string roleName: "eventTypeRole"

    function rule(value) {
        return { RoleName: roleName, Rule: ModelComparisonOperator.eq, Value: value }
    }

    // The codes each general filter name stands for ("vca" stands for none by itself: it lets the
    // analysis names through).
    function codesOf(name) {
        var t = EventType.type
        switch (name) {
        case "none": return ["None"]
        case EventType.filter.motion: return [t.motion]
        case EventType.filter.cameraDIDO: return [t.di, t.doo]
        case EventType.filter.vca: return []
        case EventType.filter.pir: return [t.pir]
        case EventType.filter.tampering: return [t.tampering]
        case EventType.filter.pptz: return [t.pptz]
        }
        return null
    }

    // One rule per code of each name in order, all comparing eventTypeRole for equality; an
    // analysis name adds its rule only when "vca" is in the list too. The rule for "None" always
    // stays, so that a list that is not one (or names nothing known) filters everything out
    // instead of letting everything through.
    function getFilterRules(list) {
        var none = [rule("None")]
        if (!Array.isArray(list)) {
            Logger.error("getFilterRules: not an event type list: " + String(list), "EventFilter")
            return none
        }
        var rules = []
        var withVca = list.indexOf(EventType.filter.vca) >= 0
        var unknown = []
        for (var i = 0; i < list.length; ++i) {
            var name = list[i]
            var codes = codesOf(name)
            if (codes === null && EventType.vcaFilter.indexOf(name) >= 0)
                codes = withVca ? [EventType.type[name]] : []
            if (codes === null) {
                unknown.push(String(name))
                continue
            }
            codes.forEach(function (c) { rules.push(rule(c)) })
        }
        if (unknown.length > 0)
            Logger.error("getFilterRules: unknown event type names: " + unknown.join(", "), "EventFilter")
        if (!rules.some(function (r) { return r.Value === "None" }))
            rules.unshift(rule("None"))
        return rules
    }

    // The analysis kinds' names as the hover tip and the lists show them.
    readonly property var vcaNames: ({
        lineDetection: qsTr("Line crossing detection"),
        fieldDetection: qsTr("Intrusion detection"),
        loitering: qsTr("Loitering detection"),
        crowdDetection: qsTr("Crowd detection"),
        missingObject: qsTr("Missing object detection"),
        abandonObject: qsTr("Unattended object detection"),
        faceDetection: qsTr("Face detection")
    })

    // The general filter name an event type code falls under ("none" for the others).
    function filterNameOf(code) {
        var t = EventType.type
        var f = EventType.filter
        switch (code) {
        case t.motion: return f.motion
        case t.di:
        case t.doo: return f.cameraDIDO
        case t.pir: return f.pir
        case t.tampering: return f.tampering
        case t.pptz: return f.pptz
        }
        return vcaNameOf(code) ? f.vca : "none"
    }
    function vcaNameOf(code) {
        for (var i = 0; i < EventType.vcaFilter.length; ++i) {
            if (EventType.type[EventType.vcaFilter[i]] === code)
                return EventType.vcaFilter[i]
        }
        return ""
    }
    // The colour the timeline draws an event type code in.
    function colorOf(code) { return EventType.colorMap[filterNameOf(code)] }

    // {name, color} of an event type code; null for a code the timeline does not highlight.
    function describe(code) {
        var name = filterNameOf(code)
        if (name === "none")
            return null
        var f = EventType.filter
        var text = { motion: qsTr("Motion detection"), cameraDIDO: qsTr("Camera DI/DO"), pir: qsTr("PIR"),
                     tampering: qsTr("Tampering"), pptz: qsTr("PPTZ") }[name]
        if (name === f.vca)
            text = qsTr("VCA") + " - " + vcaNames[vcaNameOf(code)]
        return { name: text, color: EventType.colorMap[name] }
    }

    // Clears the hover tip's model and adds one entry {nameRole, colorRole} per known code.
    function setEventModel(eventModel, eventType) {
        if (!eventModel || typeof eventModel.clear !== "function") {
            Logger.error("setEventModel: no model to fill", "EventFilter")
            return
        }
        eventModel.clear()
        if (!Array.isArray(eventType)) {
            if (eventType !== undefined && eventType !== null)
                Logger.error("setEventModel: not a list of event types: " + String(eventType), "EventFilter")
            return
        }
        eventType.forEach(function (code) {
            var d = describe(code)
            if (d)
                eventModel.append({ nameRole: d.name, colorRole: String(d.color) })
        })
    }
}
