// The importer: writes exported packets into the disc folders of a backup target, each a recording
// storage of its own, and keeps every location's video since its last key frame so that a location
// continued on the next disc starts with a picture.
#include "ZercBackup.h"
#include "ZercAdmin.h"
#include "ZercBackupSupport.h"

#include <boost/filesystem.hpp>

#include <cstdio>
#include <cstring>
#include <deque>
#include <new>

namespace fs = boost::filesystem;

namespace KRVN { namespace ZERC {

using namespace KRVN::SDK::Zerc;

namespace backup {

// Codecs 0x00 to 0xFE are video and 0x100 to 0xFEFF audio; the three IVA values must match
// exactly, so 0x30000 is refused, as are 0xFF and 0xFF00 to 0xFFFF. On refusal track keeps its old
// value.
ZRESULT TrackTypeOf(uint32_t codec, EZERC_TRACK_TYPE& track)
{
    if (codec < 0xFF)
        track = eZercTrackMainVideo;
    else if (codec >= 0x100 && codec <= 0xFEFF)
        track = eZercTrackAudio1;
    else if (codec == 0x10000)
        track = eZercTrackIVA1;
    else if (codec == 0x20000)
        track = eZercTrackIVA2;
    else if (codec == 0x40000)
        track = eZercTrackIVA3;
    else
        return E_ZERC_IMPORT_PACKET_KIND;
    return ZERC_OK;
}

uint64_t PacketBytes(const _TMediaDataPacketInfoV3& p)
{
    // Casting the first term makes the whole sum 64 bits wide. Lengths of 40, 1000 and 12 give
    // 1084; the exporter's dwPacketLength for the same packet is 1056, as it adds 4 instead of 32.
    return uint64_t(p.headerLength) + p.payloadLength + p.extensionLength + 32;
}

// On success the caller owns the record and must pass it to DropPacket once. Copying the record
// copies just the pointers, so ownership moves with the copy. On failure the held packet is
// released and out holds no pointers.
ZRESULT HoldPacket(_TMediaDataPacketInfoV3* packet, const TZERC_TIMEPOINT_TZDS& recordTime, TZERC_REC_PACKET& out)
{
    std::memset(&out, 0, sizeof out);
    out.wSize = ZERC_SIZE_REC_PACKET;
    _TMediaDataPacketInfoV3* held = nullptr;
    try {
        // A packet without a function table lives only during the call that lent it: keep a copy.
        if (packet->functionTable) {
            // A counted packet is shared, not copied, so the change to its local seconds below is
            // made on the packet itself.
            PacketAddRef(packet);
            held = packet;
        } else {
            held = ClonePacket(*packet);
        }
        out.ptRecordTime = new TZERC_TIMEPOINT_TZDS(recordTime);
    } catch (const std::bad_alloc&) {
        PacketRelease(held);
        return ERR_OUT_OF_MEMORY;
    } catch (const std::exception&) {
        PacketRelease(held);
        return ERR_INVALID_ARG;
    }
    out.ptPacket = held;
    // Packets whose local seconds carry UTC get their zone back, as the recorder takes local seconds.
    if (held->localSeconds == held->utcSeconds)
        held->localSeconds = uint32_t(held->localSeconds + uint32_t(held->zoneOffset));
    return ZERC_OK;
}

// Undoes HoldPacket. The record holds a pointer to const, hence the cast for the release, and both
// pointers are nulled so that the record does not keep dangling ones.
void DropPacket(TZERC_REC_PACKET& record)
{
    PacketRelease(const_cast<_TMediaDataPacketInfoV3*>(record.ptPacket));
    delete record.ptRecordTime;
    record.ptPacket = nullptr;
    record.ptRecordTime = nullptr;
}

// Creates a handle without a storage folder; InitZERC adds the folder of the current disc to it.
// The caller releases it with Zerc_ReleaseDatabase.
ZRESULT InitBackupDatabase(t_zerc_db_handle*& db)
{
    TZERC_INIT_DATABASE init;
    std::memset(&init, 0, sizeof init);
    init.wSize = ZERC_SIZE_INIT_DATABASE;
    init.wVersion[0] = 14;
    init.dwReserved656 = 64;
    init.dwFlags = ZERC_FLAG_IGNORE_MIN_RESERVED_SIZE | ZERC_FLAG_BACKUP_MODE;
    init.dwReserved664 = 16;
    init.dwRecGroupID = 1;
    return Zerc_InitDatabase(&db, &init);
}

std::string DiscFolder(const std::string& target, uint32_t disc)
{
    char name[32];
    // Three digits are a minimum, not a limit: disc 1 gives DISC_001 and disc 1000 gives
    // DISC_1000.
    std::snprintf(name, sizeof name, "DISC_%03u", disc);
    return (fs::path(target) / name).string();
}

TZERC_LOC_OPENOPT WriteOpen(const std::string& location, const std::string& friendly)
{
    TZERC_LOC_OPENOPT open;
    std::memset(&open, 0, sizeof open);
    open.wSize = ZERC_SIZE_OPEN_LOCATION;
    std::strncpy(open.szLocation, location.c_str(), 64);
    std::strncpy(open.szFriendlyName, friendly.c_str(), 1024);
    open.dwFlags = 3;
    open.dwReserved = 0xFFFFFFFFu;
    return open;
}

} // namespace backup

using namespace backup;

// Writes to one disc at a time. InputPacket opens a location when its first packet for the disc
// arrives and keeps its recent video in a queue. When the disc is full, all locations are closed
// and the next folder is set up; each location is reopened by its next packet, and OpenOnDisc
// writes the queue ahead of it.
class CImporterImp {
public:
    ~CImporterImp() { Release(); }

    ZRESULT Init(const std::string& path, const std::map<std::string, std::string>& friendlyNames,
                 unsigned long long splitSize);
    ZRESULT SetJsonRulesResponse(const std::string& location, const std::string& response);
    ZRESULT InputPacket(const t_export_packet* packet);
    void Release();
    static ZRESULT Check(const std::string& path, const std::string& name);

    const std::string& Path() const { return m_path; }
    unsigned long long SplitSize() const { return m_splitSize; }

private:
    // Outlives a change of disc: the handle is null until the location is opened on the new one,
    // while queue and response are carried over. The queue owns its records, so they must go
    // through DropPacket.
    struct LocationState {
        t_zerc_loc_handle* handle = nullptr;
        std::deque<TZERC_REC_PACKET> queue;
        std::string response;
    };

    ZRESULT InitZERC();
    ZRESULT OpenOnDisc(const std::string& name, LocationState& state);

    t_zerc_db_handle* m_db = nullptr;
    std::string m_path;
    unsigned long long m_splitSize = 0;
    // Bytes written to the current disc, counted with PacketBytes and set back to 0 at each change
    // of disc.
    uint64_t m_discBytes = 0;
    std::map<std::string, std::string> m_friendlyNames;
    std::map<std::string, LocationState> m_locations;
    uint32_t m_disc = 1;
};

// The members are set before InitZERC, which builds the disc folder from m_path.
ZRESULT CImporterImp::Init(const std::string& path, const std::map<std::string, std::string>& friendlyNames,
                           unsigned long long splitSize)
{
    m_path = path;
    m_friendlyNames = friendlyNames;
    m_splitSize = splitSize;
    const ZRESULT sc = InitZERC();
    return ZERC_FAILED(sc) ? sc : ZERC_OK;
}

// Makes a fresh database whose storage is the folder of disc m_disc. It runs at Init and at each
// change of disc, when the old database has already been released.
ZRESULT CImporterImp::InitZERC()
{
    ZRESULT sc = InitBackupDatabase(m_db);
    if (ZERC_FAILED(sc))
        return sc;
    const std::string disc = DiscFolder(m_path, m_disc);
    boost::system::error_code ec;
    fs::create_directories(disc, ec);
    // A folder that cannot be created is just logged; the result comes from adding the storage
    // below.
    if (ec)
        ZERC_LOG_WARNING("CImporterImp::InitZERC - got exception: %s", ec.message().c_str());
    return Zerc_ManageStorage(m_db, eZercStorageAdd, disc.c_str(), nullptr);
}

// Accepts names given to Init or already seen by InputPacket. The text is written when the
// location is opened, so it should be set before the first packet; set later, it takes effect on
// the next disc.
ZRESULT CImporterImp::SetJsonRulesResponse(const std::string& location, const std::string& response)
{
    if (m_friendlyNames.find(location) == m_friendlyNames.end())
        return E_ZERC_IMPORT_LOCATION;
    m_locations[location].response = response;
    return ZERC_OK;
}

ZRESULT CImporterImp::OpenOnDisc(const std::string& name, LocationState& state)
{
    const TZERC_LOC_OPENOPT open = WriteOpen(name, m_friendlyNames[name]);
    ZRESULT sc = Zerc_OpenLocation(m_db, &state.handle, &open);
    if (ZERC_FAILED(sc))
        return sc;
    sc = Zerc_SetLocRecordingOption(state.handle, eZercLocOptJsRuBox, const_cast<char*>(state.response.data()),
                                    state.response.size());
    if (ZERC_FAILED(sc))
        return sc;
    while (!state.queue.empty()) {
        TZERC_REC_PACKET& record = state.queue.front();
        EZERC_TRACK_TYPE track = eZercTrackMainVideo;
        // The result needs no check, because InputPacket queues nothing but codecs below 0xFF,
        // which map to the main video track.
        TrackTypeOf(record.ptPacket->codec, track);
        sc = Zerc_InputOneMediaPacket(state.handle, &record, track);
        if (ZERC_FAILED(sc))
            return sc;
        // Replayed packets take up room on the new disc, so they count towards its split size too.
        m_discBytes += PacketBytes(*record.ptPacket);
        DropPacket(record);
        state.queue.pop_front();
    }
    return ZERC_OK;
}

// Opens the location if needed, writes the packet, queues it if it is video and then tests whether
// the disc is full. The packet is held first because the queue keeps it beyond this call.
ZRESULT CImporterImp::InputPacket(const t_export_packet* packet)
{
    if (!packet || !packet->ptPacket)
        return ERR_INVALID_ARG;
    // Names of 64 characters arrive without a terminator.
    const std::string name(packet->szLocation, strnlen(packet->szLocation, sizeof packet->szLocation));
    // Does not replace a friendly name given to Init. A location not listed there gets an empty
    // one.
    m_friendlyNames.emplace(name, std::string());
    LocationState& state = m_locations[name];
    if (!state.handle) {
        const ZRESULT sc = OpenOnDisc(name, state);
        if (ZERC_FAILED(sc))
            return sc;
    }
    // The interval is closed before the packet is written, so the packet starts a new one.
    if (packet->bNewSegment)
        Zerc_CloseCurrentTimeInterval(state.handle);

    EZERC_TRACK_TYPE track = eZercTrackMainVideo;
    if (ZERC_FAILED(TrackTypeOf(packet->ptPacket->codec, track)))
        return E_ZERC_IMPORT_PACKET_KIND;
    TZERC_REC_PACKET record;
    ZRESULT sc = HoldPacket(packet->ptPacket, packet->tRecordTime, record);
    if (ZERC_FAILED(sc))
        return sc;
    sc = Zerc_InputOneMediaPacket(state.handle, &record, track);
    if (ZERC_FAILED(sc)) {
        DropPacket(record);
        return sc;
    }
    m_discBytes += PacketBytes(*record.ptPacket);
    // Audio and IVA packets are written but not kept for the next disc.
    if (record.ptPacket->codec >= 0xFF) {
        DropPacket(record);
    } else {
        // A packet with frameType 0 makes the older ones needless for a restart. With 0 for such a
        // packet and 1 for others, the input 0, 1, 1, 0 leaves just the last packet in the queue.
        if (record.ptPacket->frameType == 0) {
            for (TZERC_REC_PACKET& queued : state.queue)
                DropPacket(queued);
            state.queue.clear();
        }
        try {
            // Copies the pointers, which hands the reference to the queue; record must not be
            // dropped after this succeeds.
            state.queue.push_back(record);
        } catch (const std::bad_alloc&) {
            DropPacket(record);
        }
    }

    // A split size of 0 means one disc without limit. The test comes after the write, so a disc
    // can exceed the limit by its last packets: at 990 of 1000 bytes, one of 84 brings it to 1074
    // before the change.
    if (m_splitSize != 0 && m_discBytes >= m_splitSize) {
        m_discBytes = 0;
        for (auto& l : m_locations)
            if (l.second.handle)
                Zerc_CloseLocation(&l.second.handle);
        // The locations were opened on this database and are closed before it. The disc number is
        // raised before InitZERC, which names the new folder by it.
        Zerc_ReleaseDatabase(&m_db);
        ++m_disc;
        const ZRESULT next = InitZERC();
        // The current packet is already on the finished disc, so the call still reports success.
        if (ZERC_FAILED(next))
            ZERC_LOG_WARNING("CImporterImp::InputPacket - disc %u not ready scRet: %x", m_disc, unsigned(next));
    }
    return ZERC_OK;
}

// Closes the locations and frees the queued packets before the database they belong to is
// released.
void CImporterImp::Release()
{
    for (auto& l : m_locations) {
        if (l.second.handle)
            Zerc_CloseLocation(&l.second.handle);
        for (TZERC_REC_PACKET& queued : l.second.queue)
            DropPacket(queued);
        l.second.queue.clear();
    }
    m_path.clear();
    m_disc = 0;
    m_discBytes = 0;
    m_splitSize = 0;
    m_friendlyNames.clear();
    m_locations.clear();
    if (m_db)
        Zerc_ReleaseDatabase(&m_db);
}

namespace {

// Texts are UTF-8 whatever the process locale says: a C locale must not refuse a folder name.
bool ValidUTF8(const std::string& text)
{
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        size_t more = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            more = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // Refuses a sequence cut off by the end of the text, so the loop below stays inside the
        // buffer.
        if (i + more >= n)
            return false;
        for (size_t k = 1; k <= more; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
            // Each following byte adds six bits: 0xC3 0xA9 starts with 3 and becomes 3 << 6 |
            // 0x29, which is 0xE9.
            cp = cp << 6 | (s[i + k] & 0x3F);
        }
        // Refuses characters written in more bytes than needed, values above 0x10FFFF and
        // surrogates. 0xC0 0xAF decodes to 0x2F, below 0x80, and 0xED 0xA0 0x80 decodes to 0xD800;
        // both fail.
        if ((more == 1 && cp < 0x80) || (more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

} // namespace

// Tests whether a backup of this name can be created by writing and removing a trial file. A
// missing target folder is created and stays afterwards. Exceptions from the file system calls end
// as E_ZERC_IMPORT_CHECK_0B.
ZRESULT CImporterImp::Check(const std::string& pathText, const std::string& name)
{
    if (!ValidUTF8(pathText) || !ValidUTF8(name))
        return E_ZERC_IMPORT_CHECK_0B;
    try {
        const fs::path path(pathText);
        boost::system::error_code ec;
        const fs::file_status status = fs::status(path, ec);
        if (!fs::exists(status)) {
            if (!fs::create_directories(path, ec) || ec)
                return E_ZERC_IMPORT_CHECK_0B;
        } else if (!fs::is_directory(status)) {
            return E_ZERC_STORAGE_NOT_FOLDER;
        }
        const fs::path dif = path / (name + ".dif"), db = path / (name + ".db");
        if (fs::exists(dif) || fs::exists(db))
            return E_ZERC_IMPORT_CHECK_0E;
        bool madeParent = false;
        // The parent differs from path when the name itself contains a folder, as in a/b. One
        // level is created here; if more are missing the call throws.
        if (!fs::exists(dif.parent_path()))
            madeParent = fs::create_directory(dif.parent_path());
        // Removes the parent only if this call made it. Errors are ignored so that they do not
        // replace the result of the check.
        const auto cleanParent = [&] {
            if (madeParent) {
                boost::system::error_code ignored;
                fs::remove(dif.parent_path(), ignored);
            }
        };
        if (fs::space(path).available == 0) {
            cleanParent();
            return E_ZERC_IMPORT_CHECK_0A;
        }
        // Opening for writing shows whether files can really be created here. The mode would empty
        // an existing file, which is why the test for existing names comes earlier.
        std::FILE* f = std::fopen(dif.c_str(), "wb");
        if (!f) {
            cleanParent();
            return E_ZERC_IMPORT_CHECK_0A;
        }
        std::fclose(f);
        // The trial file goes before its folder, as fs::remove does not delete a folder that still
        // has content.
        fs::remove(dif);
        cleanParent();
        return ZERC_OK;
    } catch (const std::exception&) {
        return E_ZERC_IMPORT_CHECK_0B;
    }
}

// ---- facade

CImporter* CImporter::FactoryCreate()
{
    return new (std::nothrow) CImporter;
}

long long CImporter::FactoryRelease(CImporter* importer)
{
    delete importer;
    return 0;
}

CImporter::CImporter() = default;

CImporter::~CImporter()
{
    delete m_pImp;
}

// Frees the queued packets and closes the disc through the destructor. It is also needed after a
// failed Init, since Init refuses to run while an implementation object exists.
long long CImporter::Release()
{
    if (!m_pImp)
        return -1;
    delete m_pImp;
    m_pImp = nullptr;
    return 0;
}

long long CImporter::Init(const std::string& path, const std::string&, ImportStatusCallback, void*,
                          std::map<std::string, std::string>& friendlyNames, unsigned long long splitSize)
{
    if (m_pImp)
        return -1;
    m_pImp = new (std::nothrow) CImporterImp;
    if (!m_pImp)
        return -1;
    try {
        return m_pImp->Init(path, friendlyNames, splitSize);
    } catch (const std::bad_alloc&) {
        return ERR_OUT_OF_MEMORY;
    }
}

long long CImporter::Init(const char* path, const char* second, ImportStatusCallback callback, void* user,
                          t_friendly_name_info* names, unsigned count, unsigned long long splitSize)
{
    if (!path || !names || count == 0)
        return ERR_INVALID_ARG;
    std::map<std::string, std::string> map;
    for (unsigned i = 0; i < count; ++i) {
        const t_friendly_name_info& n = names[i];
        // Skips entries of another size or without a closing zero in either text. If none remain,
        // Init still runs, and InputPacket adds locations as they arrive.
        if (n.wSize != ZERC_SIZE_FRIENDLY_NAME_INFO || n.szLocation[64] != 0 || n.szFriendlyName[1024] != 0)
            continue;
        map[n.szLocation] += n.szFriendlyName;
    }
    return Init(std::string(path), second ? std::string(second) : std::string(), callback, user, map, splitSize);
}

long long CImporter::SetJsonRulesResponse(const std::string& location, const std::string& response)
{
    // An empty response is refused, so an empty text in a location's state means that none was
    // set.
    if (location.empty() || response.empty())
        return ERR_INVALID_ARG;
    if (!m_pImp)
        return -1;
    return m_pImp->SetJsonRulesResponse(location, response);
}

long long CImporter::InputPacket(const t_export_packet* packet)
{
    if (!m_pImp)
        return -1;
    try {
        return m_pImp->InputPacket(packet);
    } catch (const std::bad_alloc&) {
        return ERR_OUT_OF_MEMORY;
    }
}

long long CImporter::GetPath(std::string& path)
{
    if (!m_pImp)
        return -1;
    path = m_pImp->Path();
    return 0;
}

long long CImporter::GetSplitSize(unsigned long long* size)
{
    if (!m_pImp)
        return -1;
    if (!size)
        return ERR_INVALID_ARG;
    *size = m_pImp->SplitSize();
    return 0;
}

// Needs no Init. The size is written even when the query fails, and it starts from 0.
long long CImporter::GetMinDiskSize(unsigned long long* size)
{
    if (!size)
        return ERR_INVALID_ARG;
    uint64_t value = 0;
    const ZRESULT sc = Zerc_GetMinBackupDiskSize(&value);
    *size = value;
    return sc;
}

long long CImporter::Check(const std::string& path, const std::string& name)
{
    return CImporterImp::Check(path, name);
}

long long CImporter::Check(const char* path, const char* name)
{
    // Allows up to 512 bytes of path and 256 bytes of name, without their terminators.
    if (!path || !name || std::strlen(path) >= 513 || std::strlen(name) >= 257)
        return ERR_INVALID_ARG;
    return CImporterImp::Check(path, name);
}

// True when a sorts before b: shorter names first, then by bytes. So cam9 comes before cam10, and
// cam10 before cam12. Equal names give false, as a sort comparator requires.
bool LocNameGreater(const char* a, const char* b)
{
    const size_t la = std::strlen(a), lb = std::strlen(b);
    return la != lb ? la < lb : std::strcmp(a, b) < 0;
}

}} // namespace KRVN::ZERC
