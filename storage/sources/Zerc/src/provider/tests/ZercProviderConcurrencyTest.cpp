// Storages added, replaced and removed while other threads choose folders and take snapshots. Built
// under ThreadSanitizer as well; the end state must hold every storage exactly once, in memory and in
// storages.db, with the same id in both.
#include "ProviderTestSupport.h"

#include <atomic>
#include <map>
#include <thread>

using namespace KRVN::SDK::Zerc;
using namespace zerc_test;

namespace {

// Three writers, two folder choosers and one snapshot reader share the single handle this fixture
// opens. Each writer works on its own folders, so a failed call points to the shared list and not
// to two writers wanting the same path. The readers run until the writers are done; then memory
// and storages.db are compared with the set of paths the rounds must leave behind.
class Concurrency : public HandleFixture {
protected:
    uint32_t flags() const override { return ZERC_FLAG_IGNORE_MIN_RESERVED_SIZE; }
};

TEST_F(Concurrency, ChangesBesideFolderChoiceAndSnapshots)
{
    constexpr int kWriters = 3, kRounds = 12;
    // Gives paths such as w0a3 and w0b3: writer 0, round 3, first the folder that is added and
    // then the one that replaces it.
    auto name = [&](int w, const char* kind, int k) {
        return (dir.path() / ("w" + std::to_string(w) + kind + std::to_string(k))).string();
    };
    // Made up front: making folders is not what is under test.
    for (int w = 0; w < kWriters; ++w) {
        for (int k = 0; k < kRounds; ++k) {
            fs::create_directories(name(w, "a", k));
            fs::create_directories(name(w, "b", k));
        }
    }
    std::atomic<bool> writing{true};
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w) {
        threads.emplace_back([&, w] {
            for (int k = 0; k < kRounds; ++k) {
                const std::string a = name(w, "a", k), b = name(w, "b", k);
                // The order matters, as each call needs the result of the one before. The || stops
                // at the first failure, so a round counts at most once. Odd rounds remove their b
                // folder again, even rounds keep it.
                if (ZERC_StorageProvider_aux_AddPath(handle, a.c_str()) != 0 ||
                    ZERC_StorageProvider_aux_ReplacePath(handle, a.c_str(), b.c_str()) != 0 ||
                    (k % 2 == 1 && ZERC_StorageProvider_aux_RemovePath(handle, b.c_str()) != 0))
                    ++failures;
            }
        });
    }
    for (int r = 0; r < 2; ++r) {
        threads.emplace_back([&, r] {
            // What these calls return is not checked, because the list may be empty at that
            // moment; they are here to read while the writers change it.
            while (writing.load()) {
                std::string folder;
                ZERC_StorageProvider_aux_FindAvailableFolderV2(handle, "Cam" + std::to_string(r), "", "2024-03-05",
                                                               folder);
                std::vector<std::string> forRecording;
                ZERC_StorageProvider_aux_GetStoragesForRecording(handle, forRecording);
            }
        });
    }
    threads.emplace_back([&] {
        while (writing.load()) {
            std::vector<StorageRecord> snapshot;
            handle->pStorageProvider->GetStorages(snapshot);
            // Every snapshot must be sorted by id without repeats, also in the middle of an add or
            // a replace.
            for (size_t i = 1; i < snapshot.size(); ++i) {
                if (snapshot[i - 1].id >= snapshot[i].id)
                    ++failures;
            }
            handle->pStorageProvider->GetOldestDate();
        }
    });
    // The writers are the first kWriters threads. They must be joined before the flag is cleared,
    // and the readers after it: a reader leaves its loop only when writing is false, so joining it
    // earlier would hang.
    for (int w = 0; w < kWriters; ++w)
        threads[w].join();
    writing = false;
    for (size_t i = kWriters; i < threads.size(); ++i)
        threads[i].join();
    EXPECT_EQ(failures.load(), 0) << log.dump();

    std::set<std::string> expected;
    for (int w = 0; w < kWriters; ++w) {
        // Rounds 0, 2, 4, 6, 8 and 10 keep their b folder, which makes 6 per writer and 18 in all.
        for (int k = 0; k < kRounds; k += 2)
            expected.insert(name(w, "b", k));
    }
    std::vector<StorageRecord> memory;
    handle->pStorageProvider->GetStorages(memory);
    std::map<std::string, std::string> memoryIds;
    for (const StorageRecord& r : memory)
        memoryIds[r.path.string()] = std::to_string(r.id);
    std::map<std::string, std::string> dbIds;
    const auto stored = rows("SELECT path, id FROM storage");
    for (const auto& row : stored)
        dbIds[row[0]] = row[1];
    // The map holds a path once, so it is smaller than the row list if storages.db has the same
    // root in two rows. The check on memory below works the same way.
    EXPECT_EQ(stored.size(), dbIds.size()) << "a root stored twice";
    EXPECT_EQ(memory.size(), memoryIds.size());
    EXPECT_EQ(memoryIds, dbIds);
    std::set<std::string> paths;
    for (const auto& kv : memoryIds)
        paths.insert(kv.first);
    EXPECT_EQ(paths, expected);
    EXPECT_EQ(handle->pStorageProvider->StorageCounter(), expected.size());
    // Released only now, when no thread uses the handle any more.
    EXPECT_EQ(Zerc_ReleaseDatabase(&handle), 0);
}

} // namespace
