#pragma once
// What the queries read from storages.db on every run, kept while the file is unchanged: the readable
// storage roots (GetStorageList through the kept read connections) and the ids of every storage row
// (the storage part of interval ids). A query then costs a look at the file instead of two statements
// on it.
//
// Both answer only for the identity of storages.db (device, inode, size, modification and change time)
// they were read under, and only when those times were older than the settle time at the read, so that
// no later write (a storage added, removed, disabled or moved, by this process or another) can leave the
// file looking the same. The caller reads the identity before it reads the rows.

#include "ZercReadPool.h"

#include <boost/filesystem/path.hpp>

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

class CStorageListCache {
public:
    explicit CStorageListCache(std::chrono::milliseconds settle);
    CStorageListCache(const CStorageListCache&) = delete;
    CStorageListCache& operator=(const CStorageListCache&) = delete;

    // The kept roots (or ids, by path text) when storages.db still has `identity`; false otherwise.
    bool Roots(const FileIdentity& identity, std::vector<boost::filesystem::path>& out) const;
    bool Ids(const FileIdentity& identity, std::map<std::string, uint32_t>& out) const;
    // Keeps what was read from storages.db under `identity`.
    void KeepRoots(const FileIdentity& identity, const std::vector<boost::filesystem::path>& roots);
    void KeepIds(const FileIdentity& identity, const std::map<std::string, uint32_t>& ids);

    // Reads of storages.db kept so far (the tests' account of the work).
    uint64_t Kept() const;

private:
    // Forgets what was kept under another identity; whether `identity` is settled now.
    bool Switch(const FileIdentity& identity);

    const std::chrono::milliseconds m_settle;
    mutable std::mutex m_lock;
    FileIdentity m_identity;
    bool m_settled = false;
    bool m_haveRoots = false, m_haveIds = false;
    std::vector<boost::filesystem::path> m_roots;
    std::map<std::string, uint32_t> m_ids;
    uint64_t m_kept = 0;
};

}}}} // namespace KRVN::SDK::Zerc::Utility
