#pragma once
// The metadata day database of a location: the file YYYY-MM-DD.meta beside the recording day database,
// made from the template "dbtemplate.meta" kept with the storages database. The metadata input opens it;
// here it is only found or created.

#include "ZercStatus.h"

#include <boost/filesystem/path.hpp>

#include <string>

struct t_zerc_db_handle;

namespace KRVN { namespace SDK { namespace Zerc {

// Finds (or makes) the location's folder for `date` (YYYY-MM-DD) on a storage and makes sure the metadata
// file of that date is there; `metaPath` is the file. 0x80431704 when no storage offers a folder after six
// tries half a second apart; 0x80000003 at once for a date text of another form.
ZERC_API ZRESULT InitAvailableMetaDB(const t_zerc_db_handle* handle, const std::string& locationId,
                                     const std::string& friendlyName, const std::string& date,
                                     boost::filesystem::path& metaPath);

// An existing file is left as it is (0). Otherwise the template is copied into place: 0x8043110d when the
// template is missing, 0x80431114 when the copy fails; a failed copy leaves no file at `metaPath`.
ZERC_API ZRESULT InitMetaDB(const t_zerc_db_handle* handle, const boost::filesystem::path& metaPath);

}}} // namespace KRVN::SDK::Zerc
