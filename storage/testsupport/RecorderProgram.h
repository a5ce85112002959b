#pragma once
// What the recorder programs of the storage tests and the tests that run them share: the set-up program
// run on a work folder, a program run with its output in a file, the packet record of the recordings'
// clock and the failure line. ZERC_MAKE_DATABASES names the set-up program (a compile definition).
#include "TestPaths.h"
#include "ZercRecordInput.h"

#include <sys/wait.h>
#include <errno.h>
#include <fcntl.h>
#include <spawn.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace recorder_program {

// The library's own databases in `folder`, made by the set-up program; true when it ended with status 0.
inline bool MakeDatabases(const std::string& folder)
{
    return zerc_record::MakeDatabases(ZERC_MAKE_DATABASES, folder);
}

using zerc_record::InitDatabase;
using zerc_record::InputAt;

// `program` with `args`, its standard output into the file `out`; its exit status, -1 when it could not
// start or did not end by itself.
inline int RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& out)
{
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    int status = 0;
    const bool ran = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0 &&
                     waitpid(pid, &status, 0) == pid && WIFEXITED(status);
    posix_spawn_file_actions_destroy(&actions);
    return ran ? WEXITSTATUS(status) : -1;
}

// The recording record of a packet on the recordings' clock: record time the camera time one hour back,
// in zone +3600. It points at its own time point: made in place, never copied.
struct HourBehindRecord {
    explicit HourBehindRecord(_TMediaDataPacketInfoV3* packet)
    {
        time.dwSec = packet->localSeconds - 3600;
        time.dwMSec = packet->milliseconds;
        time.nTimeZoneOffset = 3600;
        time.bOffsetFormGiven = 1;
        record.wSize = ZERC_SIZE_REC_PACKET;
        record.ptPacket = packet;
        record.ptRecordTime = &time;
    }
    HourBehindRecord(const HourBehindRecord&) = delete;
    HourBehindRecord& operator=(const HourBehindRecord&) = delete;

    TZERC_TIMEPOINT_TZDS time{};
    TZERC_REC_PACKET record{};
};

// "<program>: <what> failed: 0x<status>" on standard error; answers the program's exit status 1.
inline int Fail(const char* what, unsigned long long status)
{
    std::fprintf(stderr, "%s: %s failed: 0x%llx\n", program_invocation_short_name, what, status);
    return 1;
}

} // namespace recorder_program
