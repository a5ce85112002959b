#pragma once
// The space of the volume that holds a path. Every free-space decision of the library (folder choice,
// storage status, disk sizes) reads it here, so a test can stand in for the file system with a source of
// its own; without one the file system is asked.

#include <boost/filesystem/path.hpp>
#include <boost/system/error_code.hpp>

#include <stdint.h>

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

struct DiskSpace {
    uint64_t capacity = 0;  // bytes of the volume
    uint64_t free = 0;      // free bytes, blocks reserved for the system included
    uint64_t available = 0; // free bytes that an unprivileged writer may use
};

// Fills `space`, or sets `error` and leaves `space` alone.
void QueryDiskSpace(const boost::filesystem::path& path, DiskSpace& space, boost::system::error_code& error);

// A stand-in answers instead of the file system; NULL restores the file system.
using DiskSpaceSource = void (*)(const boost::filesystem::path& path, DiskSpace& space,
                                 boost::system::error_code& error);
void SetDiskSpaceSource(DiskSpaceSource source);

}}}} // namespace KRVN::SDK::Zerc::Utility
