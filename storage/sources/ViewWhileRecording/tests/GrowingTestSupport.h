#pragma once
// Tests of the growing-file reader: an owned reader handle and reading every packet until the reader says
// why it stops. Recordings come from the composer over the media fixture (readertest::Compose).

#include <gtest/gtest.h>

#include "ReaderTestSupport.h"
#include "ViewWhileRec.h"

namespace growingtest {

using readertest::Got;

struct Handle {
    Handle() = default;
    explicit Handle(const std::string& path, ZRESULT* result = nullptr)
    {
        ZRESULT sc = ViewWhileRec_InitParser(&h, path.c_str());
        if (result)
            *result = sc;
    }
    ~Handle()
    {
        if (h)
            ViewWhileRec_ReleaseParser(&h);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    explicit operator bool() const { return h != nullptr; }
    void* h = nullptr;
};

// Packets until an answer other than 0; that answer in *last.
inline std::vector<Got> ReadAll(void* h, ZRESULT* last = nullptr, size_t limit = 1000000)
{
    std::vector<Got> v;
    ZRESULT sc = ZERC_OK;
    for (size_t i = 0; i < limit; ++i) {
        _TMediaDataPacketInfoV3* p = nullptr;
        sc = ViewWhileRec_OutputRawPacket(h, &p);
        if (sc != ZERC_OK)
            break;
        v.push_back(readertest::Take(p, 0));
    }
    if (last)
        *last = sc;
    return v;
}

inline uint64_t TimeMs(const Got& g) { return uint64_t(g.sec) * 1000 + g.ms; }

}  // namespace growingtest
