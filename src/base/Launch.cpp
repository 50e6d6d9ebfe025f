// SPDX-License-Identifier: MIT
#include "base/Launch.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace orv {

// Builds the URI one byte at a time: letters, digits, "-", ".", "_", "~" and "/" are kept, and any
// other byte becomes "%" followed by two uppercase hex digits, high nibble first; for example a
// space (0x20) gives "%20" and the byte 0xC3 gives "%C3".
std::string FileUri(const std::string& absolutePath)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (unsigned char c : absolutePath) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            uri += char(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

namespace {

// The program's file as execvp would find it; looked up before the fork, so
// the child does nothing but start it.
std::string FindOnPath(const std::string& name)
{
    // A name containing a slash is used as given, relative to the current folder, as execvp does.
    if (name.find('/') != std::string::npos)
        return name;
    const char* path = std::getenv("PATH");
    std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    // The bound includes dirs.size(), so a trailing colon yields a last, empty entry, which is
    // read as the current folder: "/bin:" tries "/bin/name" and then "./name".
    for (size_t from = 0; from <= dirs.size();) {
        size_t colon = std::min(dirs.find(':', from), dirs.size());
        std::string dir = dirs.substr(from, colon - from);
        std::string file = (dir.empty() ? "." : dir) + "/" + name;
        if (access(file.c_str(), X_OK) == 0)
            return file;
        from = colon + 1;
    }
    // Empty when no entry holds an executable file, so callers fail before they fork.
    return {};
}

} // namespace

bool StartDetached(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return false;
    const std::string file = FindOnPath(argv[0]);
    if (file.empty())
        return false;
    // The pointers point into argv's own strings, which live until execv; execv needs the list to
    // end with a null pointer.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Two forks: the program's parent ends at once, so it is never left
    // waiting to be reaped by this one.
    pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // The intermediate child starts a session of its own, so the program runs outside this
        // process's session and process group.
        setsid();
        pid_t grandchild = fork();
        if (grandchild == 0) {
            execv(file.c_str(), args.data());
            // _exit rather than exit, so the forked copy runs no atexit handlers and flushes no
            // inherited stdio buffers.
            _exit(127);
        }
        // The intermediate child's status reports only whether the second fork worked: 0 when it
        // did, 1 when it failed.
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    // Reaps the intermediate child, calling waitpid again whenever it returns early.
    while (waitpid(child, &status, 0) < 0)
        ;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int StartChild(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return -1;
    const std::string file = FindOnPath(argv[0]);
    if (file.empty())
        return -1;
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // No new session here, and the caller must reap this child with waitpid.
    pid_t child = fork();
    if (child == 0) {
        execv(file.c_str(), args.data());
        _exit(127);
    }
    return child < 0 ? -1 : int(child);
}

} // namespace orv
