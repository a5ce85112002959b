// Folder listings kept against the folder's identity and times.
#include "ZercFolderCache.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <utility>

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

namespace {

// Lists folders and keeps the listings in a map keyed by the folder's path text, so a repeated
// question costs one look at the folder's identity. List compares that identity, reads the
// directory when nothing kept fits, and stores the result; SortedNames builds a sorted copy on top
// of a kept listing, and Has searches that copy. m_lock guards the map, the use clock and the read
// count, but is not held during directory reads. The wall clock read here is compared with the
// folder's times to decide whether they are settled.
int64_t NowNs()
{
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

CFolderListCache::CFolderListCache(size_t capacity, std::chrono::milliseconds settle)
    : m_capacity(capacity), m_settle(settle)
{
}

CFolderListCache::Listing CFolderListCache::Read(const std::string& folder, int& error)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        error = errno;
        return nullptr;
    }
    auto entries = std::make_shared<std::vector<Entry>>();
    error = 0;
    for (;;) {
        // readdir returns NULL both at the end and on failure and leaves errno alone at the end,
        // so errno must be cleared before each call to tell the two apart.
        errno = 0;
        const struct dirent* d = ::readdir(dir);
        if (!d) {
            error = errno;
            break;
        }
        if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0)
            continue;
        bool isFolder = d->d_type == DT_DIR;
        // A link, or an entry of unknown type, needs stat, which follows links; a dangling link
        // fails it and counts as no folder.
        if (d->d_type == DT_UNKNOWN || d->d_type == DT_LNK) {
            struct stat info;
            isFolder = ::stat((folder + "/" + d->d_name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        }
        entries->push_back(Entry{d->d_name, isFolder});
    }
    ::closedir(dir);
    // A read that failed midway yields NULL, so a partial listing is never kept as the folder's
    // contents.
    if (error != 0)
        return nullptr;
    return entries;
}

CFolderListCache::Listing CFolderListCache::List(const std::string& folder, int& error)
{
    FileIdentity identity;
    if (!ReadFileIdentity(folder, identity, true, &error))
        return nullptr;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_kept.find(folder);
        if (it != m_kept.end() && it->second.settled && it->second.identity == identity) {
            it->second.used = ++m_clock;
            error = 0;
            return it->second.listing;
        }
    }
    // Read after the identity: a change in between leaves a newer listing under older times, which the
    // next use finds changed and reads again.
    const int64_t now = NowNs();
    Listing listing = Read(folder, error);
    if (!listing)
        return nullptr;
    const int64_t settleNs = int64_t(m_settle.count()) * 1000000;
    // With a settle time of 2000 ms, a folder changed 1500 ms ago is not settled: its listing is
    // stored and returned, but the check above will not reuse it.
    const bool settled = now - identity.modifiedNs > settleNs && now - identity.changedNs > settleNs;
    std::lock_guard<std::mutex> lock(m_lock);
    ++m_reads;
    if (m_capacity == 0)
        return listing;
    // Only a folder not yet in the map needs room; a known one replaces its own entry.
    if (m_kept.size() >= m_capacity && m_kept.find(folder) == m_kept.end()) {
        // The least recently used listing makes room.
        auto oldest = m_kept.begin();
        for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
            if (it->second.used < oldest->second.used)
                oldest = it;
        }
        m_kept.erase(oldest);
    }
    // The null last field drops names sorted from the previous listing, so they cannot outlive it.
    m_kept[folder] = Kept{identity, settled, listing, ++m_clock, nullptr};
    return listing;
}

int CFolderListCache::Has(const std::string& folder, const std::string& name, int& error)
{
    const Names sorted = SortedNames(folder, error);
    if (!sorted)
        return -1;
    return std::binary_search(sorted->begin(), sorted->end(), name) ? 1 : 0;
}

CFolderListCache::Names CFolderListCache::SortedNames(const std::string& folder, int& error)
{
    // Only a listing that is kept (its folder settled) answers: a folder changed a moment ago would be
    // read in full for every name asked, which costs more than looking at the name's own path.
    FileIdentity identity;
    if (!ReadFileIdentity(folder, identity, true, &error))
        return nullptr;
    const int64_t settleNs = int64_t(m_settle.count()) * 1000000;
    const int64_t now = NowNs();
    if (m_capacity == 0 || now - identity.modifiedNs <= settleNs || now - identity.changedNs <= settleNs)
        return nullptr;
    Names sorted;
    // The first pass looks for a fitting kept listing; failing that, the second has List read one
    // and looks again. If it was evicted or the folder changed in between, the result stays NULL.
    for (int attempt = 0; attempt < 2 && !sorted; ++attempt) {
        if (attempt == 1 && !List(folder, error))
            return nullptr;
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_kept.find(folder);
        if (it == m_kept.end() || !it->second.settled || !(it->second.identity == identity))
            continue;
        // Sorted once per kept listing; shared ownership lets callers go on searching the names
        // after an eviction.
        if (!it->second.sorted) {
            auto names = std::make_shared<std::vector<std::string>>();
            names->reserve(it->second.listing->size());
            for (const Entry& e : *it->second.listing)
                names->push_back(e.name);
            std::sort(names->begin(), names->end());
            it->second.sorted = std::move(names);
        }
        it->second.used = ++m_clock;
        sorted = it->second.sorted;
    }
    return sorted;
}

uint64_t CFolderListCache::Reads() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_reads;
}

}}}} // namespace KRVN::SDK::Zerc::Utility
