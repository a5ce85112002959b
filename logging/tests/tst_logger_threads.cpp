// Many threads writing through one logger: every record lands once, whole, in a well-formed file.
#include "LogTestUtil.h"

#include <map>
#include <thread>

namespace {

TEST(LoggerThreads, RecordsAreCompleteAndNotInterleaved)
{
    // 8 writers times 20000 records make 160000 in all, so with 1000 records to a file the run
    // must leave exactly 160 files.
    const int threads = 8;
    const int perThread = 20000;
    lt::TempDir dir;
    {
        lt::Logger log(dir.path(), false);
        log.Option(LT_OPT_MAX_OPER_PER_FILE, 1000);
        log.Option(LT_OPT_MAX_SEQUENCE, 1000);
        std::vector<std::thread> workers;
        // Each worker touches only its own slot, so the counts need no lock; they are read after
        // the joins.
        std::vector<int> failures(threads, 0);
        for (int t = 0; t < threads; ++t) {
            // The loop variable t is captured by value because it changes while workers run; log
            // and failures go by reference and outlive the threads, which are joined in this
            // scope.
            workers.emplace_back([&log, &failures, t] {
                for (int i = 0; i < perThread; ++i)
                    if (log.Write(lt::Word(1, 1), "w.cpp", t, "t%d i%d payload-%s", t, i, "abcdefghij") != LT_OK)
                        ++failures[t];
            });
        }
        for (auto& w : workers)
            w.join();
        for (int t = 0; t < threads; ++t)
            EXPECT_EQ(failures[t], 0) << t;
    }

    // The inner scope has destroyed the logger by now, so the files are read only after it has
    // finished with them.
    auto names = lt::ListDir(dir.path());
    EXPECT_EQ(names.size(), static_cast<size_t>(threads * perThread / 1000));
    std::map<int, int> perWriter;
    size_t records = 0;
    std::string xmllint = "xmllint --noout";
    for (const auto& name : names) {
        std::string path = dir / name;
        xmllint += " '" + path + "'";
        auto lines = lt::Lines(lt::ReadAll(path));
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines.front(), "<Logs>");
        EXPECT_EQ(lines.back(), "</Logs>");
        // Between the root tags each record takes two lines, "<Log>" and then its content. A file
        // of 1000 records has 2002 lines, and i runs 1, 3, up to 1999.
        for (size_t i = 1; i + 1 < lines.size(); i += 2) {
            ASSERT_EQ(lines[i], "<Log>") << name << ":" << i;
            const std::string& rec = lines[i + 1];
            ASSERT_EQ(rec.rfind("<HEAD>", 0), 0u) << name << ":" << i;
            const std::string tail = "payload-abcdefghij</CONT></Log>";
            // Without this check the subtraction below could wrap for a record shorter than the
            // tail.
            ASSERT_GT(rec.size(), tail.size());
            ASSERT_EQ(rec.compare(rec.size() - tail.size(), tail.size(), tail), 0) << rec;
            int t = -1, n = -1;
            size_t cont = rec.find("<CONT>");
            ASSERT_EQ(sscanf(rec.c_str() + cont, "<CONT>t%d i%d", &t, &n), 2) << rec;
            ++perWriter[t];
            ++records;
        }
    }
    EXPECT_EQ(records, static_cast<size_t>(threads * perThread));
    // A writer with no records gets a fresh zero from the map and fails here, which the total
    // alone would not pin on it.
    for (int t = 0; t < threads; ++t)
        EXPECT_EQ(perWriter[t], perThread) << t;
    EXPECT_EQ(system((xmllint + " 2>/dev/null").c_str()), 0);
}

} // namespace
