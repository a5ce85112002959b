#pragma once
// Listings of the folders that the walks over day databases read again and again (storage roots and
// date folders), kept between calls so that a query does not list a root of a year's date folders, or a
// date folder of every location, each time it runs.
//
// A kept listing is used again only while the folder still has the device, inode, modification time and
// change time that it was read under, and only once those times lie far enough in the past (the settle
// time) that no later change can share their timestamp tick: a folder changed within the settle time is
// listed anew on every use. Adding, removing or renaming an entry changes the folder's times, so a folder
// never answers from a listing older than its entries. The entries' own contents are not kept.

#include "ZercReadPool.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

class CFolderListCache {
public:
    struct Entry {
        std::string name;
        bool folder; // a folder, or a link to one, when the listing was read
    };
    using Listing = std::shared_ptr<const std::vector<Entry>>;

    CFolderListCache(size_t capacity, std::chrono::milliseconds settle);
    CFolderListCache(const CFolderListCache&) = delete;
    CFolderListCache& operator=(const CFolderListCache&) = delete;

    // The entries of `folder` in listing order, without "." and ".."; NULL with the errno value in
    // `error` when it is no folder or cannot be read.
    Listing List(const std::string& folder, int& error);
    // The same read from the folder itself, keeping nothing.
    static Listing Read(const std::string& folder, int& error);
    // Whether `folder` (listed as List lists it) has an entry called `name`: 1 yes, 0 no, -1 not known:
    // the folder could not be listed (`error` tells why) or changed within the settle time (a listing
    // that would not be kept is not read for it). A kept listing answers by a sorted copy of its names.
    int Has(const std::string& folder, const std::string& name, int& error);
    // The kept listing's names, sorted, for asking Has's question of many names after one look at the
    // folder; NULL where Has answers -1.
    using Names = std::shared_ptr<const std::vector<std::string>>;
    Names SortedNames(const std::string& folder, int& error);

    // Listings read from the folders so far (the benchmark's account of the work).
    uint64_t Reads() const;

private:
    struct Kept {
        FileIdentity identity;
        bool settled; // the times were older than the settle time when the listing was read
        Listing listing;
        uint64_t used;
        Names sorted; // the names, made on the first Has
    };

    const size_t m_capacity;
    const std::chrono::milliseconds m_settle;
    mutable std::mutex m_lock;
    std::unordered_map<std::string, Kept> m_kept;
    uint64_t m_clock = 0;
    uint64_t m_reads = 0;
};

}}}} // namespace KRVN::SDK::Zerc::Utility
