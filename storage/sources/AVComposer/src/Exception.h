#pragma once
// Exception of the recording-file composer and its tracks: a message plus an error-info text
// "(scRet=0x<16 hex digits> <source>=<line>)".

#include <cinttypes>
#include <cstdio>
#include <exception>
#include <string>

#include "ZercStatus.h"

namespace KRVN {
namespace SDK {
namespace Utility {

class Exception : public std::exception {
public:
    Exception(std::string message, const char* source, int line, ZRESULT status)
        : m_message(std::move(message)), m_status(status)
    {
        char info[160];
        std::snprintf(info, sizeof info, "(scRet=0x%016" PRIx64 " %s=%d)", uint64_t(status), source ? source : "", line);
        m_errorInfo = info;
    }
    const char* what() const noexcept override { return m_message.c_str(); }
    const std::string& errorInfo() const noexcept { return m_errorInfo; }
    ZRESULT status() const noexcept { return m_status; }

private:
    std::string m_message;
    std::string m_errorInfo;
    ZRESULT m_status;
};

}  // namespace Utility
}  // namespace SDK
}  // namespace KRVN
