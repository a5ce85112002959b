#pragma once
// Shared helpers of the storage-provider tests: a database handle over a temporary folder that the
// set-up program prepared, storage roots, a settable "today", and tmpfs mounts in a private mount
// namespace.

#include "DBTestSupport.h"
#include "RecorderProgram.h"
#include "ZercAdmin.h"
#include "ZercDayDB.h"
#include "ZercStorageProvider.h"

#include <linux/loop.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <unistd.h>

#include <boost/date_time/gregorian/gregorian.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

extern char** environ;

namespace zerc_test {

// Runs the set-up program on `folder`: <folder>/ZercDB with storages.db, recycle.db, dbtemplate.meta.
inline bool MakeDatabases(const fs::path& folder)
{
    return recorder_program::MakeDatabases(folder.string());
}

inline TZERC_INIT_DATABASE InitRecord(uint32_t flags = 0)
{
    TZERC_INIT_DATABASE init;
    std::memset(&init, 0, sizeof init);
    init.wSize = ZERC_SIZE_INIT_DATABASE;
    init.wVersion[0] = 14;
    init.dwFlags = flags;
    return init;
}

// "Today" for the library, as the tests set it.
inline boost::gregorian::date& TestToday()
{
    static boost::gregorian::date today(2024, 3, 5);
    return today;
}
inline boost::gregorian::date TestTodaySource()
{
    return TestToday();
}
// "Now" for the library (seconds since 1970 UTC); the default lies late on the default today in UTC.
inline int64_t& TestNow()
{
    static int64_t now = 1709661600;  // 2024-03-05 18:00:00 UTC
    return now;
}
inline int64_t TestNowSource()
{
    return TestNow();
}

// A handle (provider mode) whose storages.db lives in a fresh temporary folder; roots are made below it.
class HandleFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        KRVN::SDK::Zerc::Utility::SetTodaySource(&TestTodaySource);
        KRVN::SDK::Zerc::Utility::SetNowSource(&TestNowSource);
        TestToday() = boost::gregorian::date(2024, 3, 5);
        TestNow() = 1709661600;
        ASSERT_TRUE(MakeDatabases(dir.path()));
        open(flags());
    }
    void TearDown() override
    {
        if (handle) {
            EXPECT_EQ(Zerc_ReleaseDatabase(&handle), 0);
        }
        KRVN::SDK::Zerc::Utility::SetTodaySource(nullptr);
        KRVN::SDK::Zerc::Utility::SetNowSource(nullptr);
    }
    virtual uint32_t flags() const { return 0; }
    void open(uint32_t withFlags)
    {
        if (handle) {
            ASSERT_EQ(Zerc_ReleaseDatabase(&handle), 0);
        }
        const TZERC_INIT_DATABASE init = InitRecord(withFlags);
        ASSERT_EQ(Zerc_InitDatabase(&handle, &init), 0);
        ASSERT_EQ(Zerc_SetStoragesDBPath(handle, dir.path().c_str()), 0);
    }
    // A folder below the temporary folder (made when missing).
    std::string root(const std::string& name)
    {
        const fs::path p = dir.path() / name;
        fs::create_directories(p);
        return p.string();
    }
    std::string storagesDB() const { return (dir.path() / "ZercDB" / "storages.db").string(); }
    std::vector<std::vector<std::string>> rows(const std::string& sql = "SELECT id, path, recgroupid, disable, "
                                                                         "IFNULL(recycleddate, '') FROM storage ORDER BY id")
    {
        return Query(storagesDB(), sql);
    }
    KRVN::SDK::Zerc::CStorageProviderImpl& provider() { return *handle->pStorageProvider; }
    ZRESULT add(const std::string& path) { return Zerc_ManageStorage(handle, eZercStorageAdd, path.c_str(), nullptr); }

    TempDir dir;
    LogCapture log;
    t_zerc_db_handle* handle = nullptr;
};

// A private mount namespace for the whole test process, made before any thread starts. Without it (not
// root, no namespaces) the tests that mount skip with a message.
inline bool& PrivateMounts()
{
    static bool ok = unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return ok;
}

inline bool MountTmpfs(const fs::path& at, uint64_t bytes, bool readOnly = false)
{
    fs::create_directories(at);
    const std::string options = "size=" + std::to_string(bytes);
    return mount("tmpfs", at.c_str(), "tmpfs", readOnly ? MS_RDONLY : 0, options.c_str()) == 0;
}

} // namespace zerc_test

namespace zerc_test {

// tmpfs and loop mounts made by one test, taken down at its end.
class Mounts {
public:
    ~Mounts()
    {
        for (auto it = m_points.rbegin(); it != m_points.rend(); ++it)
            if (umount2(it->c_str(), 0) != 0)
                umount2(it->c_str(), MNT_DETACH);
    }
    bool tmpfs(const fs::path& at, uint64_t bytes, bool readOnly = false)
    {
        if (!PrivateMounts() || !MountTmpfs(at, bytes, readOnly))
            return false;
        m_points.push_back(at);
        return true;
    }

    // Takes one of the mounts down before the others.
    bool unmount(const fs::path& at)
    {
        const auto it = std::find(m_points.begin(), m_points.end(), at);
        if (it == m_points.end() || umount2(at.c_str(), 0) != 0)
            return false;
        m_points.erase(it);
        return true;
    }

    static bool remountReadOnly(const fs::path& at)
    {
        return mount(nullptr, at.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

    // A real file system of `bytes` at `at`: an ext4 image file made with mkfs.ext4 (no blocks reserved for
    // root, so a filler takes every byte), on a loop device that goes by itself with the last unmount
    // (also when the process dies: its private namespace takes the mount with it). false with the reason
    // in *why, starting with "needs root: " or "missing tool: " when this machine cannot do it.
    bool ext4(const fs::path& image, const fs::path& at, uint64_t bytes, std::string* why)
    {
        if (!PrivateMounts()) {
            *why = "needs root: a private mount namespace for a loop-mounted file system";
            return false;
        }
        const char* mkfs = nullptr;
        for (const char* p : {"/usr/sbin/mkfs.ext4", "/sbin/mkfs.ext4"})
            if (!mkfs && access(p, X_OK) == 0)
                mkfs = p;
        if (!mkfs) {
            *why = "missing tool: mkfs.ext4 (e2fsprogs)";
            return false;
        }
        fs::create_directories(at);
        {
            const int fd = ::open(image.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            const bool sized = fd >= 0 && ftruncate(fd, off_t(bytes)) == 0;
            if (fd >= 0)
                ::close(fd);
            if (!sized) {
                *why = "cannot make the image " + image.string() + ": " + std::strerror(errno);
                return false;
            }
        }
        const char* argv[] = {mkfs, "-q", "-F", "-m", "0", image.c_str(), nullptr};
        pid_t pid = 0;
        int status = 0;
        if (posix_spawn(&pid, mkfs, nullptr, nullptr, const_cast<char**>(argv), environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            *why = std::string(mkfs) + " failed on " + image.string();
            return false;
        }
        return mountImage(image, at, why);
    }

    // The ext4 file system an image file already holds (one copied from a mounted one: its journal is
    // replayed as after a power cut), mounted at `at` on a loop device as ext4() does.
    bool mountImage(const fs::path& image, const fs::path& at, std::string* why)
    {
        if (!PrivateMounts()) {
            *why = "needs root: a private mount namespace for a loop-mounted file system";
            return false;
        }
        fs::create_directories(at);
        const int control = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
        if (control < 0) {
            *why = std::string("needs root: no loop devices (/dev/loop-control: ") + std::strerror(errno) + ")";
            return false;
        }
        const int file = ::open(image.c_str(), O_RDWR | O_CLOEXEC);
        int device = -1;
        std::string node;
        // Another process may take the free device between the question and the attach: ask again.
        for (int attempt = 0; attempt < 8 && device < 0 && file >= 0; ++attempt) {
            const int n = ioctl(control, LOOP_CTL_GET_FREE);
            if (n < 0)
                break;
            node = "/dev/loop" + std::to_string(n);
            int fd = ::open(node.c_str(), O_RDWR | O_CLOEXEC);
            if (fd < 0 && errno == ENOENT && mknod(node.c_str(), S_IFBLK | 0600, makedev(7, unsigned(n))) == 0)
                fd = ::open(node.c_str(), O_RDWR | O_CLOEXEC);
            if (fd < 0)
                break;
            if (ioctl(fd, LOOP_SET_FD, file) == 0) {
                loop_info64 info;
                std::memset(&info, 0, sizeof info);
                info.lo_flags = LO_FLAGS_AUTOCLEAR;
                std::strncpy(reinterpret_cast<char*>(info.lo_file_name), image.c_str(), LO_NAME_SIZE - 1);
                if (ioctl(fd, LOOP_SET_STATUS64, &info) == 0) {
                    device = fd;
                    break;
                }
                ioctl(fd, LOOP_CLR_FD, 0);
            }
            ::close(fd);
        }
        const int error = errno;
        if (file >= 0)
            ::close(file);
        ::close(control);
        if (device < 0) {
            *why = std::string("needs root: no free loop device (") + std::strerror(error) + ")";
            return false;
        }
        const bool mounted = mount(node.c_str(), at.c_str(), "ext4", 0, nullptr) == 0;
        const int mountError = errno;
        ::close(device);  // the mount holds the device now; without it the device goes at once
        if (!mounted) {
            *why = std::string(mountError == EPERM || mountError == EACCES ? "needs root: " : "") + "mounting " + node +
                   " at " + at.string() + ": " + std::strerror(mountError);
            return false;
        }
        m_points.push_back(at);
        return true;
    }

private:
    std::vector<fs::path> m_points;
};

} // namespace zerc_test
