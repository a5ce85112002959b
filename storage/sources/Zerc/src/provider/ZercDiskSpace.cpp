// Volume space through statvfs, or through the source a test set.
#include "ZercDiskSpace.h"

#include <sys/statvfs.h>

#include <atomic>
#include <cerrno>

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

namespace {
std::atomic<DiskSpaceSource> g_source{nullptr};
}

void SetDiskSpaceSource(DiskSpaceSource source)
{
    g_source.store(source);
}

void QueryDiskSpace(const boost::filesystem::path& path, DiskSpace& space, boost::system::error_code& error)
{
    error.clear();
    if (const DiskSpaceSource source = g_source.load()) {
        source(path, space, error);
        return;
    }
    struct statvfs info;
    if (statvfs(path.c_str(), &info) != 0) {
        error.assign(errno, boost::system::system_category());
        return;
    }
    // Block counts are in fragments: 1000 blocks of 4096 bytes give 4096000. f_bsize serves only
    // where f_frsize is 0.
    const uint64_t unit = info.f_frsize ? info.f_frsize : info.f_bsize;
    space.capacity = static_cast<uint64_t>(info.f_blocks) * unit;
    space.free = static_cast<uint64_t>(info.f_bfree) * unit;
    space.available = static_cast<uint64_t>(info.f_bavail) * unit;
}

}}}} // namespace KRVN::SDK::Zerc::Utility
