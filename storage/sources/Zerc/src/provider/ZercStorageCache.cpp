// storages.db's rows kept against the file's identity.
#include "ZercStorageCache.h"

#include <ctime>

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

CStorageListCache::CStorageListCache(std::chrono::milliseconds settle) : m_settle(settle) {}

bool CStorageListCache::Roots(const FileIdentity& identity, std::vector<boost::filesystem::path>& out) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    // The settled test matters even when the identity matches: Switch also records the identity of
    // a file that was too fresh. A miss leaves `out` untouched.
    if (!m_haveRoots || !m_settled || !(m_identity == identity))
        return false;
    out = m_roots;
    return true;
}

bool CStorageListCache::Ids(const FileIdentity& identity, std::map<std::string, uint32_t>& out) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_haveIds || !m_settled || !(m_identity == identity))
        return false;
    out = m_ids;
    return true;
}

// Runs under m_lock, which both Keep functions take first; the mutex is not recursive, so it must
// not be locked again here.
bool CStorageListCache::Switch(const FileIdentity& identity)
{
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const int64_t nowNs = int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
    const int64_t settleNs = int64_t(m_settle.count()) * 1000000;
    // Both ages must exceed the settle time. With 2000 ms, settleNs is 2,000,000,000: a file
    // changed 1.5 s ago is unsettled, and so is one whose time lies ahead of the clock, since its
    // age is negative.
    const bool settled = nowNs - identity.modifiedNs > settleNs && nowNs - identity.changedNs > settleNs;
    if (!(m_identity == identity) || settled != m_settled) {
        m_identity = identity;
        m_settled = settled;
        // Roots and ids share one identity, so both go together; otherwise keeping new roots would
        // let old ids answer under the new identity.
        m_haveRoots = m_haveIds = false;
        m_roots.clear();
        m_ids.clear();
    }
    return settled;
}

void CStorageListCache::KeepRoots(const FileIdentity& identity, const std::vector<boost::filesystem::path>& roots)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!Switch(identity))
        return;
    m_roots = roots;
    m_haveRoots = true;
    ++m_kept;
}

void CStorageListCache::KeepIds(const FileIdentity& identity, const std::map<std::string, uint32_t>& ids)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!Switch(identity))
        return;
    m_ids = ids;
    m_haveIds = true;
    ++m_kept;
}

uint64_t CStorageListCache::Kept() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_kept;
}

}}}} // namespace KRVN::SDK::Zerc::Utility
