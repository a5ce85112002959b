#include "HeapRelease.h"

#include <QFile>
#include <QtTest>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

class TestHeapRelease : public QObject {
    Q_OBJECT
private slots:
    void freedMiddleOfTheHeapGoesBack();
};

namespace {
// The process's resident memory, from /proc/self/statm (its second field, in pages).
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().simplified().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}
} // namespace

// What a closed view leaves: many small blocks freed in the middle of the heap, below a block that
// is still in use, so the allocator cannot give them back from the top. They stay resident until the
// release runs.
void TestHeapRelease::freedMiddleOfTheHeapGoesBack()
{
    constexpr size_t block = 64 * 1024; // below the allocator's mmap threshold: taken from the heap
    constexpr int blocks = 1536;        // 96 MiB
    std::vector<char*> held;
    held.reserve(blocks);
    for (int i = 0; i < blocks; ++i) {
        char* p = static_cast<char*>(std::malloc(block));
        QVERIFY(p);
        std::memset(p, i & 0xff, block);
        held.push_back(p);
    }
    char* above = static_cast<char*>(std::malloc(block));
    QVERIFY(above);
    std::memset(above, 1, block);
    for (char* p : held)
        std::free(p);
    const qint64 freedButResident = residentBytes();
    QVERIFY(freedButResident > 0);

    HeapRelease release(50);
    release.request();
    QTRY_VERIFY2_WITH_TIMEOUT(residentBytes() < freedButResident - 64 * 1024 * 1024,
                              qPrintable(QStringLiteral("resident %1 kB, %2 kB before the release")
                                             .arg(residentBytes() / 1024)
                                             .arg(freedButResident / 1024)),
                              10000);
    std::free(above);
}

QTEST_MAIN(TestHeapRelease)
#include "tst_heaprelease.moc"
