#pragma once
// The format-version and friendly-name rows of a day database's info table.

#include "QUERNA_SQLite.h"

#include <boost/filesystem/path.hpp>

#include <string>

#define ZERC_DB_FORMAT_VERSION 14u

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

// Stamps the database with format version 14 (info key "zerc_version_major"), creating the table when
// it is missing. True when the row holds 14.
bool SetZercVersionToDB(const TQUERNASO_WORKING_FN* table, void* connection);
// Stores the friendly name (info key "friendly_name") exactly as given. True when the row holds it.
bool SetLocationFriendlyName(const TQUERNASO_WORKING_FN* table, void* connection, const std::string& name);
// True for a database whose version is below 3 or missing; false when it cannot be opened.
bool IsNeedCheckFirstUnitSec(const TQUERNASO_WORKING_FN* table, const boost::filesystem::path& path);

}}}} // namespace KRVN::SDK::Zerc::Utility
