#pragma once
// 64-bit interval ids: an interval serial is unique only inside one day database, so the id the host
// sees packs the storage, the day and the serial:
//
//   bits 48-57 storage id (storages.db, 0 for the single-storage path) | bits 32-47 days since 1970-01-01
//   | bits 0-31 interval serial           ComposeQWORDIntervalID(3, 19000, 7) == 0x00034A3800000007
//
// CStorageIdPathMap turns storage ids into root paths and back, remembering each pair it learned, so a
// walk over many intervals opens storages.db once for the ids of all its roots (a map lives for one
// query and is used by one thread).

#include "ZercStatus.h"

#include <boost/filesystem/path.hpp>

#include <map>
#include <string>

struct t_zerc_db_handle;

namespace KRVN { namespace SDK { namespace Zerc {

namespace Utility {
class CFileLooks;
}

uint64_t ComposeQWORDIntervalID(uint32_t storageID, uint32_t dayCount, uint32_t serial);
// Always stores the three fields (storage id masked to 10 bits); a serial or day count of 0 gives
// 0x80431907 with a warning.
ZRESULT DecomposeQWORDIntervalID(uint64_t id, uint16_t& dayCount, uint16_t& storageID, uint32_t& serial);
// Days from 1970-01-01 to a date text (0 for text that is no date).
uint32_t GetDateDiff(const std::string& date);
// "YYYY-MM-DD" of 1970-01-01 plus `days`.
std::string GetDateStringByDif(uint16_t days);

class CStorageIdPathMap {
public:
    explicit CStorageIdPathMap(const t_zerc_db_handle* handle) : m_handle(handle) {}

    ZRESULT GetStoragePathById(uint32_t id, boost::filesystem::path& path);
    ZRESULT GetIdByPath(const boost::filesystem::path& path, uint32_t& id);
    // The path has the form root / date folder / location folder / date file; a file name whose stem is
    // no date gives 0x80000003.
    ZRESULT ComposeIntervalID(const boost::filesystem::path& dayDB, uint32_t serial, uint64_t& id);
    // The day database of `location` on the id's storage and day, and the serial.
    ZRESULT DecomposeIntervalID(const std::string& location, uint64_t id, boost::filesystem::path& dayDB,
                                uint32_t& serial);
    size_t Count() const { return m_byId.size(); }
    // Looks at files taken a moment ago (storages.db's among them) that the map may use instead of its own.
    void UseLooks(const Utility::CFileLooks* looks) { m_looks = looks; }

private:
    void Remember(uint32_t id, const boost::filesystem::path& path);
    bool ReadStorageIds(void* connection);

    const t_zerc_db_handle* m_handle;
    const Utility::CFileLooks* m_looks = nullptr;
    std::map<uint32_t, boost::filesystem::path> m_byId;
    std::map<boost::filesystem::path, uint32_t> m_byPath;
    bool m_tableRead = false;                 // storages.db's ids were read once (m_table)
    std::map<std::string, uint32_t> m_table;  // storages.db path text -> id
};

}}} // namespace KRVN::SDK::Zerc
