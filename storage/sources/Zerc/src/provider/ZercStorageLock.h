#pragma once
// The owner of a storage: one process at a time records into a storage root, runs its start-up recovery
// and recycles it. It holds an advisory lock (flock) on "<root>/zerc.lock", which names its pid; another
// process asking for the same root is refused and told that pid. The lock goes with the process (a killed
// recorder leaves the file, not the lock). Reading, queries and export take no lock.
//
// Example: recorder A records into /srv/s1; a second recorder B started on the same storage runs its
// recovery: B gets E_ZERC_STORAGE_IN_USE and the log line "storage /srv/s1 is in use by process 4242".

#include "ZercStatus.h"

#include <boost/filesystem/path.hpp>

#include <map>
#include <mutex>
#include <string>

namespace KRVN { namespace SDK { namespace Zerc {

#define ZERC_STORAGE_LOCK_FILE "zerc.lock"

class CStorageLocks {
public:
    CStorageLocks() = default;
    ~CStorageLocks();
    CStorageLocks(const CStorageLocks&) = delete;
    CStorageLocks& operator=(const CStorageLocks&) = delete;

    // 0 when this holder owns `root` (now or before); E_ZERC_STORAGE_IN_USE when another open file holds
    // its lock (another process, or another handle of this one). A root where the lock file can neither be
    // made nor opened (a read-only medium) cannot be written by anyone: 0, with a warning.
    ZRESULT Take(const boost::filesystem::path& root);
    void Release(const boost::filesystem::path& root);

private:
    std::mutex m_lock;
    std::map<std::string, int> m_held;  // root -> descriptor holding its lock
};

}}} // namespace KRVN::SDK::Zerc
