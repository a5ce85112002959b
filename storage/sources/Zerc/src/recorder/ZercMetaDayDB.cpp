// Finding and making the metadata day database of a location.

#include "ZercMetaDayDB.h"
#include "ZercDBHandle.h"
#include "ZercDBSchema.h"
#include "ZercDayDB.h"
#include "ZercStorageLayout.h"
#include "ZercStorageProvider.h"

#include <boost/filesystem/operations.hpp>

#include <unistd.h>

#include <cerrno>
#include <fstream>

namespace fs = boost::filesystem;

namespace KRVN { namespace SDK { namespace Zerc {

namespace {

// YYYY-MM-DD exactly, a calendar date: the text becomes a file name, so no other separator passes.
bool IsDayText(const std::string& text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9')
            return false;
    boost::gregorian::date date;
    return Utility::ReadDateText(text, date);
}

// boost's copy_file (1.74) fails between two file systems (copy_file_range answers EXDEV), and the template
// lies beside the storages database while the storages are volumes of their own: the bytes go through streams.
void CopyByStreams(const fs::path& from, const fs::path& to, boost::system::error_code& ec)
{
    std::ifstream in(from.string(), std::ios::binary);
    if (!in) {
        ec.assign(errno ? errno : EIO, boost::system::system_category());
        return;
    }
    std::ofstream out(to.string(), std::ios::binary | std::ios::trunc);
    if (!out) {
        ec.assign(errno ? errno : EIO, boost::system::system_category());
        return;
    }
    if (in.peek() != std::ifstream::traits_type::eof())
        out << in.rdbuf();
    out.close();
    if (!out || in.bad())
        ec.assign(EIO, boost::system::system_category());
}

} // namespace

ZRESULT InitMetaDB(const t_zerc_db_handle* handle, const fs::path& metaPath)
{
    boost::system::error_code ec;
    if (fs::exists(metaPath, ec))
        return ZERC_OK;
    const fs::path templatePath = Utility::GetZercDBPath(handle, szMetaDBTemplateName);
    if (!fs::exists(templatePath, ec)) {
        ZERC_LOG_WARNING("%s - %s is not exist", "InitMetaDB", templatePath.c_str());
        return E_ZERC_TEMPLATE_MISSING;
    }
    // The copy goes to a name of its own first: an existing file is taken as good without a look inside,
    // so a copy cut short (full storage, crash) must never stand under the final name.
    const fs::path partial = metaPath.parent_path() / fs::unique_path(metaPath.filename().string() + ".%%%%%%%%.tmp");
    CopyByStreams(templatePath, partial, ec);
    if (!ec)
        fs::rename(partial, metaPath, ec);
    if (ec) {
        ZERC_LOG_WARNING("%s - copy %s to %s failed: %s", "InitMetaDB", templatePath.c_str(), metaPath.c_str(),
                         ec.message().c_str());
        boost::system::error_code ignored;
        fs::remove(partial, ignored);
        return E_ZERC_FILE_COPY;
    }
    return ZERC_OK;
}

ZRESULT InitAvailableMetaDB(const t_zerc_db_handle* handle, const std::string& locationId,
                            const std::string& friendlyName, const std::string& date, fs::path& metaPath)
{
    // The date names the file: a text of another form would put it elsewhere, and no storage can offer a
    // folder for it, so the six waits are not spent on it.
    if (!IsDayText(date)) {
        ZERC_LOG_WARNING("%s - date: %s is not YYYY-MM-DD", "InitAvailableMetaDB", date.c_str());
        return ERR_INVALID_ARG;
    }
    std::string folder;
    for (int attempt = 0; attempt < 6 && folder.empty(); ++attempt) {
        ZERC_StorageProvider_aux_FindAvailableFolderV2(const_cast<t_zerc_db_handle*>(handle), locationId, friendlyName,
                                                       date, folder);
        if (folder.empty())
            usleep(500000);
    }
    if (!folder.empty())
        ZERC_LOG_DEBUG("%s - findFreeStorage freePath:%s", "InitAvailableMetaDB", folder.c_str());
    const fs::path location(folder);
    if (folder.empty() || !Utility::MatchDateFormat(location.parent_path().filename().string())) {
        ZERC_LOG_WARNING("%s - no proper storage", "InitAvailableMetaDB");
        return E_ZERC_NO_PROPER_STORAGE;
    }
    metaPath = location / (date + "." + szMetaDBExtension);
    return InitMetaDB(handle, metaPath);
}

}}} // namespace KRVN::SDK::Zerc
