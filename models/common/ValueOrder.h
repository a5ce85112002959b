#pragma once
// The built-in order and text form of item values, shared by the two model libraries (each compiles
// this file itself: the filter-and-sort proxy links no model library).
//
// The left value's type decides how both are compared; the right one is converted to that type:
//     Compare(10, "9")   -> Greater   (numbers: "9" becomes 9)
//     Compare("10", 9)   -> Less      (text: 9 becomes "9", and '1' < '9')
//     Compare(NaN, 1.0)  -> None      (no order: neither less nor greater)
//     Compare(map, map)  -> None      (maps, lists, string lists and invalid values have no order)
// Cost: one type switch and at most one conversion of the right value per call.
#include <QString>
#include <QVariant>

namespace KeslValueOrder {

enum class Order
{
    Less,
    Equal,
    Greater,
    None  // the pair has no order: both "less" and "greater" are false, whatever the direction
};

Order Compare(const QVariant& left, const QVariant& right);

// Joins the elements of a string list, so that a search text matches across two elements only when
// it contains the separator itself.
extern const QString kListSeparator;

// Text that substring rules search in: string lists joined with kListSeparator, anything else its
// string conversion (empty for lists of variants, maps and invalid values).
QString Text(const QVariant& value);

// QVariant's own ordering operators (deprecated in Qt 5.15), which stored rule documents were written
// against: numbers compared across numeric types, other values converted to the left one's type.
bool PlatformLess(const QVariant& a, const QVariant& b);
bool PlatformGreater(const QVariant& a, const QVariant& b);

}  // namespace KeslValueOrder
