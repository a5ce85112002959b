#pragma once
#include <QString>

// Keys of the filter rule tree and of the sort rules, as QML writes them.
namespace KvTreeFilterSortModelCommon {

inline const QString COMBINE_KEY_COMBINING = QStringLiteral("Combining");
inline const QString COMBINE_KEY_RULES = QStringLiteral("Rules");
inline const QString COMPARE_KEY_ROLENAME = QStringLiteral("RoleName");
inline const QString COMPARE_KEY_COMPARERULE = QStringLiteral("CompareRule");
inline const QString COMPARE_KEY_VALUE = QStringLiteral("Value");
inline const QString SORT_KEY_ROLENAME = QStringLiteral("RoleName");
inline const QString SORT_KEY_ORDER = QStringLiteral("Order");

}  // namespace KvTreeFilterSortModelCommon
