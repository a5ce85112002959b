#pragma once
// Exception of the recording-file composer, its tracks and libQuillon2's recording class: a message plus
// an error-info text "(scRet=0x<16 hex digits> <source>=<line>)", or "(<source>=<line>)" for a failure
// without a status. The text also travels as a boost::error_info item, so a catcher of boost::exception
// sees it through boost::get_error_info or boost::diagnostic_information.

#include <boost/exception/exception.hpp>
#include <boost/exception/info.hpp>

#include <cinttypes>
#include <cstdio>
#include <exception>
#include <string>

#include "ZercStatus.h"

namespace KRVN {
namespace SDK {
namespace Utility {

struct tag_error_info;
typedef boost::error_info<tag_error_info, std::string> ErrorInfo;

class Exception : public virtual boost::exception, public virtual std::exception {
public:
    Exception(std::string message, const char* source, int line, ZRESULT status)
        : m_message(std::move(message)), m_status(status)
    {
        char info[160];
        std::snprintf(info, sizeof info, "(scRet=0x%016" PRIx64 " %s=%d)", uint64_t(status), source ? source : "", line);
        Attach(info);
    }
    // A failure without a status of its own; status() answers all ones.
    Exception(std::string message, const char* source, int line) : m_message(std::move(message)), m_status(ZERC_ALL_ONES)
    {
        char info[160];
        std::snprintf(info, sizeof info, "(%s=%d)", source ? source : "", line);
        Attach(info);
    }
    const char* what() const noexcept override { return m_message.c_str(); }
    const std::string& errorInfo() const noexcept { return m_errorInfo; }
    ZRESULT status() const noexcept { return m_status; }

private:
    void Attach(const char* info)
    {
        m_errorInfo = info;
        *this << ErrorInfo(m_errorInfo);
    }

    std::string m_message;
    std::string m_errorInfo;
    ZRESULT m_status;
};

}  // namespace Utility
}  // namespace SDK
}  // namespace KRVN
