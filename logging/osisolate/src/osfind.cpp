// Find-first / find-next over glob(3): the whole match list is taken at once (sorted by name)
// and handed out one entry per call.
#include "osisolate.h"

#include <glob.h>
#include <new>
#include <string.h>
#include <sys/stat.h>

namespace {

// Turns a wildcard pattern into a handle that steps through its matches. _findfirst takes the
// whole list and reports entry 0, _findnext reports one more per call, and both go through
// FillData, which asks stat for the times and the size. The caller owns the handle and must pass
// it to _findclose once; a _findfirst that fails has already freed everything.
struct FindHandle {
    glob_t matches;
    size_t next;
};

int FillData(const char* path, struct _finddata_t* data)
{
    struct stat st;
    if (stat(path, &st) != 0)
        return -1;
    if (data) {
        memset(data, 0, sizeof(*data));
        data->attrib = 0;
        data->time_create = static_cast<int64_t>(st.st_ctime);
        data->time_access = static_cast<int64_t>(st.st_atime);
        data->time_write = static_cast<int64_t>(st.st_mtime);
        data->size = static_cast<uint32_t>(st.st_size);
        const char* slash = strrchr(path, '/');
        const char* name = slash ? slash + 1 : path;
        // The record was zeroed above, so a name cut to 259 characters still ends in a NUL.
        strncpy(data->name, name, sizeof(data->name) - 1);
    }
    return 0;
}

} // namespace

intptr_t _findfirst(const char* pattern, struct _finddata_t* data)
{
    if (!pattern)
        return -1;
    FindHandle* h = new (std::nothrow) FindHandle;
    if (!h)
        return -1;
    memset(&h->matches, 0, sizeof(h->matches));
    h->next = 0;
    if (glob(pattern, 0, nullptr, &h->matches) != 0 || h->matches.gl_pathc == 0) {
        globfree(&h->matches);
        delete h;
        return -1;
    }
    if (FillData(h->matches.gl_pathv[0], data) != 0) {
        globfree(&h->matches);
        delete h;
        return -1;
    }
    h->next = 1;
    return reinterpret_cast<intptr_t>(h);
}

int _findnext(intptr_t handle, struct _finddata_t* data)
{
    if (handle == 0 || handle == -1)
        return -1;
    FindHandle* h = reinterpret_cast<FindHandle*>(handle);
    if (h->next >= h->matches.gl_pathc)
        return -1;
    // The index moves on even when stat fails, so -1 can also mean a match that vanished after the
    // search; a further call then tries the one behind it.
    return FillData(h->matches.gl_pathv[h->next++], data);
}

int _findclose(intptr_t handle)
{
    if (handle == 0 || handle == -1)
        return -1;
    FindHandle* h = reinterpret_cast<FindHandle*>(handle);
    globfree(&h->matches);
    delete h;
    return 0;
}
