// Runs the Qt Quick compiler for one document through a cache of compiled documents, as the compiler
// cache does for C++: a fresh checkout (CI, a second build tree) compiles its ~1,300 documents again
// although nothing in them changed, and one compiler start costs a tenth of a second.
//
//   qml_unit_cache <qmlcachegen> --resource=<qrc> <document> -o <output>
//
// An entry is keyed by what the compiled unit depends on: the compiler (path, size, time), the
// document's resource path (its alias in the qrc) and the document's text. The entry stores that key
// in full and is used only when it matches byte for byte, so a clash of the file name's hash cannot
// hand out another document's unit. An output that already holds the unit is left untouched (its time
// too), so a changed resource list does not rebuild what uses the units.
//
// Folder: $KESL_QML_CACHE_DIR, else ~/.cache/kesl-qml-units. CCACHE_DISABLE=1 (a cold measurement)
// or KESL_QML_CACHE_DISABLE=1 runs the compiler without the cache. Any other command line, or a
// document the qrc does not list, runs the compiler as it is. Entries not used for 30 days go.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

namespace {

bool readFile(const std::string &path, std::string &out)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    out.clear();
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        out.append(buf, size_t(n));
    }
    ::close(fd);
    return true;
}

bool writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Written beside its final name and renamed: readers (other builds sharing the cache) see the whole
// file or none.
bool writeFileAtomically(const std::string &path, const std::string &a, const std::string &b = std::string())
{
    const std::string tmp = path + ".tmp." + std::to_string(::getpid());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = writeAll(fd, a.data(), a.size()) && writeAll(fd, b.data(), b.size());
    if (::close(fd) != 0 || !ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

std::uint64_t fnv1a(const std::string &s)
{
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// The alias under which the qrc lists the document: `<file alias="A">document</file>`.
bool aliasOf(const std::string &qrc, const std::string &document, std::string &alias)
{
    const std::string tail = ">" + document + "</file>";
    const size_t at = qrc.find(tail);
    if (at == std::string::npos || qrc.find(tail, at + 1) != std::string::npos)
        return false;
    const size_t open = qrc.rfind("<file", at);
    if (open == std::string::npos)
        return false;
    const std::string element = qrc.substr(open, at - open);
    const size_t a = element.find("alias=\"");
    if (a == std::string::npos)
        return false;
    const size_t end = element.find('"', a + 7);
    if (end == std::string::npos)
        return false;
    alias = element.substr(a + 7, end - a - 7);
    return !alias.empty();
}

int runCompiler(char **argv)
{
    const pid_t pid = ::fork();
    if (pid < 0) {
        std::perror("qml_unit_cache: fork");
        return 1;
    }
    if (pid == 0) {
        ::execv(argv[0], argv);
        std::fprintf(stderr, "qml_unit_cache: cannot run %s: %s\n", argv[0], std::strerror(errno));
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return 1;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

bool envSet(const char *name)
{
    const char *v = std::getenv(name);
    return v && *v && std::strcmp(v, "0") != 0;
}

void makeDirs(const std::string &path)
{
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at == path.size() || path[at] == '/')
            ::mkdir(path.substr(0, at).c_str(), 0755);
    }
}

// Now and then (about one store in 64) drops the entries of one shard not used for 30 days.
void dropStaleEntries(const std::string &shardDir, std::uint64_t hash)
{
    if ((hash >> 20) % 64 != 0)
        return;
    DIR *dir = ::opendir(shardDir.c_str());
    if (!dir)
        return;
    const time_t limit = ::time(nullptr) - 30 * 24 * 3600;
    while (const dirent *e = ::readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        const std::string path = shardDir + "/" + e->d_name;
        struct stat st;
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_mtime < limit)
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: qml_unit_cache <qmlcachegen> --resource=<qrc> <document> -o <output>\n");
        return 2;
    }
    char **compiler = argv + 1;
    // Only the one form this build uses is cached; anything else runs as it is.
    if (argc != 6 || std::strncmp(argv[2], "--resource=", 11) != 0 || std::strcmp(argv[4], "-o") != 0
        || envSet("CCACHE_DISABLE") || envSet("KESL_QML_CACHE_DISABLE"))
        return runCompiler(compiler);
    const std::string qrcPath = argv[2] + 11;
    const std::string document = argv[3];
    const std::string output = argv[5];

    std::string qrc, text, alias;
    struct stat compilerStat;
    if (::stat(argv[1], &compilerStat) != 0 || !readFile(qrcPath, qrc) || !readFile(document, text)
        || !aliasOf(qrc, document, alias))
        return runCompiler(compiler);

    std::string dir;
    if (const char *d = std::getenv("KESL_QML_CACHE_DIR"); d && *d) {
        dir = d;
    } else if (const char *home = std::getenv("HOME"); home && *home) {
        dir = std::string(home) + "/.cache/kesl-qml-units";
    } else {
        return runCompiler(compiler);
    }

    std::string key = "qml_unit_cache 1\n";
    key += std::string(argv[1]) + "\n" + std::to_string(compilerStat.st_size) + "\n"
        + std::to_string(compilerStat.st_mtim.tv_sec) + "." + std::to_string(compilerStat.st_mtim.tv_nsec) + "\n";
    key += alias + "\n" + std::to_string(text.size()) + "\n" + text;
    const std::uint64_t hash = fnv1a(key);
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
    const std::string shardDir = dir + "/" + std::string(name, 2);
    const std::string entryPath = shardDir + "/" + name;
    // Entry: the key's length (decimal, one line), the key, the unit.
    const std::string header = std::to_string(key.size()) + "\n";

    std::string entry;
    if (readFile(entryPath, entry) && entry.size() >= header.size() + key.size()
        && entry.compare(0, header.size(), header) == 0 && entry.compare(header.size(), key.size(), key) == 0) {
        const std::string unit = entry.substr(header.size() + key.size());
        std::string current;
        if (!(readFile(output, current) && current == unit) && !writeFileAtomically(output, unit)) {
            std::fprintf(stderr, "qml_unit_cache: cannot write %s: %s\n", output.c_str(), std::strerror(errno));
            return 1;
        }
        ::utime(entryPath.c_str(), nullptr); // used: kept from the 30-day clean-up
        return 0;
    }

    const int rc = runCompiler(compiler);
    std::string unit;
    if (rc == 0 && readFile(output, unit)) {
        makeDirs(shardDir);
        writeFileAtomically(entryPath, header + key, unit); // a cache that cannot be written only misses
        dropStaleEntries(shardDir, hash);
    }
    return rc;
}
