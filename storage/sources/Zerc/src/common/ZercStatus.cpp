/*
 * Helpers for validating caller memory, logging, and carrying a status through C++ exceptions. The
 * two checks compare the leading bytes of a handle or record with an expected value and report the
 * result as a status. Exceptions hold a status that a catch block can turn back into a return
 * code.
 */
#include "ZercStatus.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#ifndef ZERC_NO_GLIB
#include <glib.h>
#endif

extern "C" ZRESULT TARVIK_CheckHandle(const void* handle, uint32_t expectedTag)
{
    if (handle == nullptr)
        return ERR_INVALID_HANDLE;
    if (expectedTag == 0)
        return ZERC_ALL_ONES;
    uint32_t tag;
    // Copying the bytes avoids alignment and aliasing assumptions; at least four must be readable.
    std::memcpy(&tag, handle, sizeof tag);
    return tag == expectedTag ? ZERC_OK : ERR_INVALID_HANDLE;
}

extern "C" ZRESULT ZERC_CheckRecordSize(const void* record, uint16_t expectedSize)
{
    if (record == nullptr)
        return ERR_INVALID_ARG;
    uint16_t size;
    std::memcpy(&size, record, sizeof size);
    return size == expectedSize ? ZERC_OK : E_ZERC_INCOMPATIBLE_STRUCT;
}

extern "C" void ZercLog(int level, const char* format, ...)
{
#ifndef ZERC_NO_GLIB
    va_list args;
    va_start(args, format);
    g_logv(ZERC_LOG_DOMAIN, static_cast<GLogLevelFlags>(level), format, args);
    va_end(args);
#else
    (void)level;
    (void)format;
#endif
}

extern "C" void ZercLogStatus(const char* where, const char* text, ZRESULT status)
{
    ZercLog(ZERC_LEVEL_WARNING, "%s - %s scRet: %x", where ? where : "", text ? text : "",
            static_cast<unsigned>(status));
}

namespace Zerc {

CZercException::CZercException(ZRESULT status, const char* file, int line, std::string message)
    : m_status(status), m_file(file ? file : ""), m_line(line), m_message(std::move(message))
{
    // Keeps only the part after the last '/'. m_file still points at the caller's string, which
    // must outlive this object.
    const char* base = std::strrchr(m_file, '/');
    base = base ? base + 1 : m_file;
    char info[96];
    std::snprintf(info, sizeof info, "scRet=0x%016" PRIx64 " ", static_cast<uint64_t>(status));
    m_what = m_message.empty() ? std::string() : m_message + " ";
    m_what += "(";
    m_what += info;
    m_what += base;
    m_what += "=" + std::to_string(line) + ")";
}

ZRESULT StatusOfCurrentException(ZRESULT fallback) noexcept
{
    try {
        // Rethrows the exception being handled, so call this only inside a handler; with none
        // active, throw terminates the process.
        throw;
    } catch (const CZercException& e) {
        return e.status();
    } catch (...) {
        return fallback;
    }
}

}  // namespace Zerc
