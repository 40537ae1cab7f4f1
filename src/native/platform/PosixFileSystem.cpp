/*
 * Answers each file or folder request with fresh POSIX calls, keeping nothing in between, and
 * turns failures into false, an empty string or a ListResult. Questions about folders follow links
 * with stat, while existence is asked of the link itself with lstat. Replacing a file writes a
 * temporary one first and renames it over the target only after its bytes are flushed, so a failed
 * write leaves the old file in place.
 */
#include "native/platform/PosixFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

// Closes a file descriptor on every path out.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// write may take fewer bytes than asked: when it takes 4 of 10, p moves on by 4 and left becomes
// 6. EINTR means a signal came before anything was written, so the call is repeated.
bool writeAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    std::size_t left = size;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool PosixFileSystem::isFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A dangling link exists, and so does a path that cannot be checked, such as one behind a folder
// without search permission (EACCES).
bool PosixFileSystem::exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

FileSystem::ListResult PosixFileSystem::listFolder(const std::string& folder, std::vector<std::string>& names) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return errno == ENOENT || errno == ENOTDIR ? ListResult::NotFound : ListResult::Unreadable;
    errno = 0;
    while (struct dirent* e = ::readdir(dir)) names.emplace_back(e->d_name);
    bool failed = errno != 0;
    ::closedir(dir);
    return failed ? ListResult::Unreadable : ListResult::Listed;
}

FileSystem::ListResult PosixFileSystem::listEntries(const std::string& folder, std::vector<Entry>& entries) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return errno == ENOENT || errno == ENOTDIR ? ListResult::NotFound : ListResult::Unreadable;
    // readdir returns null both at the end and on an error; only errno, cleared beforehand, tells
    // them apart.
    errno = 0;
    while (struct dirent* d = ::readdir(dir)) {
        const char* name = d->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
        Entry e;
        e.name = name;
        e.hidden = name[0] == '.';
        // The kind the directory itself records spares a call per entry;
        // only a file system that records none is asked with lstat, which
        // tells a link from what it points to. A link's target is looked at
        // only to say whether it leads to a folder.
        unsigned char type = d->d_type;
        if (type == DT_UNKNOWN) {
            struct stat st;
            // The name is appended as it is, so folder must end in a slash. An entry whose lstat
            // fails is still listed, as neither link nor folder.
            if (::lstat((folder + e.name).c_str(), &st) == 0)
                type = S_ISLNK(st.st_mode) ? DT_LNK : S_ISDIR(st.st_mode) ? DT_DIR : DT_REG;
        }
        e.link = type == DT_LNK;
        e.folder = type == DT_DIR || (e.link && isFolder(folder + e.name));
        entries.push_back(std::move(e));
        // The calls above may leave errno set, which would make a normal end look like an error.
        errno = 0;
    }
    const bool failed = errno != 0;
    ::closedir(dir);
    return failed ? ListResult::Unreadable : ListResult::Listed;
}

// Paths that lead to the same folder give the same string, such as "5:42" for device 5 and inode
// 42.
std::string PosixFileSystem::folderIdentity(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::string();
    return std::to_string(static_cast<unsigned long long>(st.st_dev)) + ":" +
           std::to_string(static_cast<unsigned long long>(st.st_ino));
}

bool PosixFileSystem::readFile(const std::string& path, std::string& bytes) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return false;
    struct stat st;
    if (::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    // Until here a failure leaves bytes as it was; a read error later on leaves the part already
    // read in it.
    bytes.clear();
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        bytes.append(buf, static_cast<std::size_t>(n));
    }
}

bool PosixFileSystem::replaceFile(const std::string& path, const std::vector<Piece>& pieces) {
    // The temporary file lies in the target's folder, since rename cannot cross file systems.
    std::string temp = path + ".XXXXXX";
    Fd fd(::mkstemp(&temp[0]));
    if (fd.get() < 0) return false;
    // The new file keeps the old one's permissions; mkstemp makes it private.
    struct stat old;
    mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    bool ok = true;
    for (const Piece& piece : pieces) ok = ok && writeAll(fd.get(), piece.data, piece.size);
    ok = ok && ::fchmod(fd.get(), mode) == 0 && ::fsync(fd.get()) == 0;
    // Standing left of &&, close runs even after a failed write, and its own error counts.
    // release() keeps the destructor from closing the descriptor again.
    ok = ::close(fd.release()) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

bool PosixFileSystem::removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }
