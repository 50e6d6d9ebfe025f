// SPDX-License-Identifier: MIT
// Preloaded into the built program (LD_PRELOAD): records, one line each in
// the file ORV_CALL_LOG names, the calls that decide when written data
// reaches the disk, then makes them.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

// Without ORV_CALL_LOG nothing is written. The log is reopened in append mode on every call, so
// lines from several processes and descriptors interleave whole. A negative descriptor, or a
// failing fstat, leaves the kind suffix empty.
void Record(const char* call, int fd)
{
    const char* path = getenv("ORV_CALL_LOG");
    if (!path)
        return;
    const char* kind = "";
    struct stat st {};
    if (fd >= 0 && fstat(fd, &st) == 0)
        kind = S_ISDIR(st.st_mode) ? " folder" : " file";
    char line[64];
    int n = snprintf(line, sizeof line, "%s%s\n", call, kind);
    int log = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (log >= 0) {
        (void)!write(log, line, size_t(n));
        close(log);
    }
}

// RTLD_NEXT finds the next definition after this library, so each wrapper forwards to the one it
// hides. The lookup is repeated on every call.
template <typename F> F Next(const char* name) { return reinterpret_cast<F>(dlsym(RTLD_NEXT, name)); }

} // namespace

extern "C" {

// The line is recorded before forwarding, so a call that fails is still logged.
int fsync(int fd)
{
    Record("fsync", fd);
    return Next<int (*)(int)>("fsync")(fd);
}

int fdatasync(int fd)
{
    Record("fdatasync", fd);
    return Next<int (*)(int)>("fdatasync")(fd);
}

int sync_file_range(int fd, off64_t from, off64_t count, unsigned int flags)
{
    // The descriptor is not examined, so the line never says whether it is a file or a folder.
    // Only the wait-after flag changes the word.
    Record((flags & SYNC_FILE_RANGE_WAIT_AFTER) ? "sync_file_range wait" : "sync_file_range", -1);
    return Next<int (*)(int, off64_t, off64_t, unsigned)>("sync_file_range")(fd, from, count, flags);
}

int rename(const char* from, const char* to)
{
    Record("rename", -1);
    return Next<int (*)(const char*, const char*)>("rename")(from, to);
}

// All three rename forms log the same word, so the log does not depend on which one the C library
// chose.
int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    Record("rename", -1);
    return Next<int (*)(int, const char*, int, const char*)>("renameat")(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags)
{
    Record("rename", -1);
    return Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2")(fromDir, from, toDir, to, flags);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags)
{
    Record("linkat", -1);
    return Next<int (*)(int, const char*, int, const char*, int)>("linkat")(fromDir, from, toDir, to, flags);
}

} // extern "C"
