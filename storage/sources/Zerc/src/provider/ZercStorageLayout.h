#pragma once
// Names on a storage root: storage root / date folder "YYYY-MM-DD" / location folder (the location name
// alone, or the name, "-" and a suffix) / day databases and media files. These helpers build and read
// those names and list the readable storage roots from storages.db. They keep no state.
//
//   /mnt/disk1/2024-03-05/Cam1/2024-03-05.db        location "Cam1", no suffix
//   /mnt/disk1/2024-03-05/Cam1-Front_door/...       location "Cam1", friendly name "Front/door"

#include "QUERNA_SQLite.h"
#include "ZercStatus.h"

#include <boost/filesystem/path.hpp>

#include <string>
#include <vector>

struct t_zerc_db_handle;

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

class CReadConnectionPool;

// The folder name of a location: the name alone for an empty suffix, else name, "-" and the suffix. A
// '/' or '\' of the suffix (a friendly name typed by a user) becomes '_', so that the result is always
// one folder level.
std::string MakeLocationFolderName(const std::string& name, const std::string& suffix);
// The part of a location folder name before its first '-', or the whole name.
std::string GetLocationNameFromFolder(const std::string& folder);
// The part after the first '-', or an empty text.
std::string GetLocationSuffixFromFolder(const std::string& folder);

// Whether a location name may become a folder name: not empty, not "." or "..", and free of '-' (it
// would read back as a suffix), '/', '\' and NUL (they would leave the date folder).
bool IsUsableLocationName(const std::string& name);

// Whether `folder` (a file name) is a folder of location `name`: equal to it, or `name` followed by "-".
// For Cam1: "Cam1" and "Cam1-2" match, "Cam10" and "Cam1_2" do not.
bool IsLocationFolderName(const std::string& name, const boost::filesystem::path& folder);

// Whether `text` is a date folder name: exactly ten characters that read as year, month and day joined by
// any of ", - . / blank" ("2024-03-05", "2024.03.05").
bool MatchDateFormat(const std::string& text);

// Whether `path` names an existing folder; an unreadable status counts as no.
bool IsExistingFolder(const boost::filesystem::path& path);

// The readable storage roots: the single-storage path of the handle alone when it has one, else the
// distinct paths of storages.db whose `disable` is not 1 (of the handle's recording group when that is
// not 0), in the database's order. `out` is emptied first. 0x80431905 when nothing is found. With a pool,
// an existing storages.db is read through the pool's kept connection, and with `looks` the look at its
// file is added to them.
class CFileLooks;
ZRESULT GetStorageList(const t_zerc_db_handle* handle, const TQUERNASO_WORKING_FN* table,
                       std::vector<boost::filesystem::path>& out, CReadConnectionPool* pool = nullptr,
                       CFileLooks* looks = nullptr);

}}}} // namespace KRVN::SDK::Zerc::Utility
