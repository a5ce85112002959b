#pragma once
#include <QLatin1String>

// Keys of the filter rule tree and of the sort rules, as QML writes them.
namespace KvTreeFilterSortModelCommon {

constexpr QLatin1String COMBINE_KEY_COMBINING("Combining");
constexpr QLatin1String COMBINE_KEY_RULES("Rules");
constexpr QLatin1String COMPARE_KEY_ROLENAME("RoleName");
constexpr QLatin1String COMPARE_KEY_COMPARERULE("CompareRule");
constexpr QLatin1String COMPARE_KEY_VALUE("Value");
constexpr QLatin1String SORT_KEY_ROLENAME("RoleName");
constexpr QLatin1String SORT_KEY_ORDER("Order");

}  // namespace KvTreeFilterSortModelCommon
