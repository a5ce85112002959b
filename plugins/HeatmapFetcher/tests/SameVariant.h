/*
 * Checks the types first, then walks lists and maps recursively; the remaining types, apart from
 * doubles and null, are left to QVariant's own comparison.
 */
#pragma once
// Whether two variants hold equal values of equal types all the way down (QVariant's own == takes
// 1 for 1.0, and -0.0 for 0.0).

#include <QVariant>
#include <QVariantMap>

#include <cstring>

inline bool SameVariant(const QVariant& a, const QVariant& b)
{
    if (a.userType() != b.userType())
        return false;
    switch (a.userType()) {
    case QMetaType::QVariantList: {
        const QVariantList x = a.toList();
        const QVariantList y = b.toList();
        if (x.size() != y.size())
            return false;
        for (int i = 0; i < x.size(); ++i)
            if (!SameVariant(x[i], y[i]))
                return false;
        return true;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap x = a.toMap();
        const QVariantMap y = b.toMap();
        // With equal keys each lookup below finds an entry; otherwise a missing key would read as
        // an invalid variant and could match one.
        if (x.keys() != y.keys())
            return false;
        for (auto it = x.cbegin(); it != x.cend(); ++it)
            if (!SameVariant(it.value(), y.value(it.key())))
                return false;
        return true;
    }
    case QMetaType::Double: {
        const double x = a.toDouble();
        const double y = b.toDouble();
        // Compares bits: 0.0 differs from -0.0, while a NaN equals a NaN with the same bits.
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case QMetaType::Nullptr:
        return true;
    default:
        return a == b;
    }
}
