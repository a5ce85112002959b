#pragma once
// Quodrel: QVariant <-> JSON text.
//
// A JSON object maps to a QVariantMap, an array to a QVariantList, a string to a QString, true/false
// to bool, null to a QVariant holding std::nullptr_t, an integer to int (when it fits), qlonglong or
// qulonglong, and any other number to double. Any JSON value may stand at the top level, so "42",
// "\"abc\"" and "true" are complete texts both ways.
//
// Both operations are reentrant and keep no state. On failure they return false and leave `out` as
// it was. Nesting deeper than MaxDepth is refused, so hostile input cannot exhaust the stack.

#include <QString>
#include <QVariant>

#include <functional>

class Quodrel {
public:
    // Deepest nesting of arrays and objects accepted by parse and written by serialize.
    static constexpr int MaxDepth = 512;

    // Parses one complete JSON text (surrounding white space allowed, nothing else after it).
    static bool parse(const QString& text, QVariant& out);

    // Parses one complete JSON text that must be an object, handing each member to `visit` in the
    // order they stand (a repeated name comes again) instead of building a map: for a reader that
    // wants a few known members. False when the text is not an object or when `visit` returns false;
    // members before the fault have been handed over then.
    using MemberVisitor = std::function<bool(const QString& name, QVariant& value)>;
    static bool parseMembers(const QString& text, const MemberVisitor& visit);
    // The same, building only the values of members `wanted` accepts (all when it is empty); the
    // others are checked to be well-formed JSON (numbers for their form only) and passed over
    // without making a value, so an unread member costs neither memory nor the time to build it.
    using MemberFilter = std::function<bool(const QString& name)>;
    static bool parseMembers(const QString& text, const MemberFilter& wanted, const MemberVisitor& visit);

    // Writes compact JSON. Integers are written exactly; doubles in their shortest round-trip form
    // and always with a fraction or exponent, so they read back as doubles. Unsupported values
    // (byte arrays, dates and times, NaN, infinities, unknown user types) make it fail.
    static bool serialize(const QVariant& value, QString& out);
};
