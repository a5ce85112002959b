#pragma once
// Reading side of the protections: the recycler asks recycle.db which protections still hold a
// location's day.

#include "ZercStatus.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct t_zerc_db_handle;

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

// Runs `statement` (a SELECT of one text column) on recycle.db and collects the distinct non-NULL texts.
// 0 with texts, 0x80431905 with none, 0x80000003 for a NULL handle, 0x80431601 when recycle.db cannot be
// opened; a failing prepare, run or fetch is returned as it is, so that a busy database never reads as
// "nothing is protected".
ZRESULT GetProtectedText(const t_zerc_db_handle* handle, const std::string& statement, std::set<std::string>& texts);

// SQL conditions of the sweep: "(protectedID = 'a' OR protectedID = 'b')" with the ids quoted, and
// "(intervalserial != 1 AND intervalserial != 2)". Both need at least one element.
std::string MakeProtectedIDCondition(const std::vector<std::string>& ids);
std::string MakeIntervalExclusionCondition(const std::vector<uint32_t>& serials);

}}}} // namespace KRVN::SDK::Zerc::Utility
