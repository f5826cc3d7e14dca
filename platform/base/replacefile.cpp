#include "replacefile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string_view>

namespace {

// Temporary files are named ".tumo-" + 8 hex digits from the target's name + "-" + 6 random
// letters or digits: short whatever the target's name, recognisable as Tumo's, and tied to
// their target without naming it.
constexpr std::string_view TEMP_PREFIX = ".tumo-";
constexpr size_t HASH_DIGITS = 8;
constexpr size_t RANDOM_CHARS = 6;
constexpr std::string_view RANDOM_ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// The kernel's own limit on links followed for one name.
constexpr int MAX_LINK_HOPS = 40;

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

// Follows symbolic links to the file they end at; a link to a file that is not there names that
// file. False for a loop, or a link that cannot be read.
bool FollowLinks(std::string& path)
{
    for (int hops = 0; hops < MAX_LINK_HOPS; ++hops) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<size_t>(n) == target.size())
            return false;
        target.resize(static_cast<size_t>(n));
        path = target.front() == '/' ? target : FolderOf(path) + "/" + target;
    }
    return false;
}

// ".tumo-<hash of the name>-": what every temporary file of that target begins with.
std::string TempPrefix(const std::string& name)
{
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    static constexpr char digits[] = "0123456789abcdef";
    std::string prefix(TEMP_PREFIX);
    for (int shift = 28; shift >= 0; shift -= 4)
        prefix += digits[(hash >> shift) & 0xF];
    return prefix + "-";
}

bool IsTempOf(std::string_view name, const std::string& prefix)
{
    if (name.size() != prefix.size() + RANDOM_CHARS || name.substr(0, prefix.size()) != prefix)
        return false;
    return name.substr(prefix.size()).find_first_not_of(RANDOM_ALPHABET) == std::string_view::npos;
}

// Removes the temporary files that saves of this target left when they were killed. A save
// under way holds its temporary file locked, so only a file nobody holds goes; a file that is no
// plain file with a single name is no temporary file of ours.
void RemoveLeftovers(const std::string& folder, const std::string& prefix)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    const int dirFd = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        if (!IsTempOf(entry->d_name, prefix))
            continue;
        const int fd = openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held, named;
        if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_nlink == 1 &&
            flock(fd, LOCK_EX | LOCK_NB) == 0 && fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            unlinkat(dirFd, entry->d_name, 0);
        close(fd);
    }
    closedir(dir);
}

// Makes a new temporary file for the target and locks it under its name; -1 with errno set when
// none can be made.
// A new file is made as the target will be (the umask and the folder's defaults apply); one that
// replaces a file is made for its owner alone until its permissions are copied.
int MakeTempFile(const std::string& folder, const std::string& prefix, mode_t mode, std::string& path)
{
    std::random_device random;
    std::uniform_int_distribution<size_t> pick(0, RANDOM_ALPHABET.size() - 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = folder + "/" + prefix;
        for (size_t i = 0; i < RANDOM_CHARS; ++i)
            path += RANDOM_ALPHABET[pick(random)];
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno != EEXIST)
                return -1;
            continue;
        }
        // Between the open and the lock, another save of the target may have taken the new
        // file for a leftover and removed it; once locked it stays, so the name is checked then.
        struct stat held, named;
        if (flock(fd, LOCK_EX) == 0 && fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 &&
            named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            return fd;
        close(fd);
    }
    return -1;
}

bool PutAll(int fd, const std::string& bytes)
{
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && fsync(fd) == 0;
}

bool GetAll(int fd, std::string& bytes)
{
    bytes.clear();
    char buffer[1 << 16];
    for (off_t at = 0;;) {
        const ssize_t n = pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        bytes.append(buffer, static_cast<size_t>(n));
        at += n;
    }
}

bool WriteToMemory(const FileContentWriter& write, std::string& bytes)
{
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* memory = open_memstream(&buffer, &size);
    if (!memory)
        return false;
    bool ok = write(memory);
    ok = std::fclose(memory) == 0 && ok;
    if (ok)
        bytes.assign(buffer, size);
    std::free(buffer);
    return ok;
}

// Rewrites the file where it stands. The new content is made in memory and room for it claimed
// before the first byte is written, so a full disk fails before anything is lost; what was
// written is read back, and a write that fails puts the old content back.
FileReplace WriteInPlace(const std::string& path, const FileContentWriter& write)
{
    std::string bytes;
    if (!WriteToMemory(write, bytes))
        return FileReplace::Failed;
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return FileReplace::CannotOpen;
    std::string old, back;
    const int room = GetAll(fd, old) ? posix_fallocate(fd, 0, static_cast<off_t>(bytes.size())) : EIO;
    // A file system that claims no room ahead still takes the write (and an empty file claims none).
    const bool claimed = room == 0 || room == EINVAL || room == EOPNOTSUPP;
    bool ok = claimed && PutAll(fd, bytes) && GetAll(fd, back) && back == bytes;
    if (!ok && claimed)
        static_cast<void>(PutAll(fd, old));
    ok = close(fd) == 0 && ok;
    return ok ? FileReplace::Replaced : FileReplace::Failed;
}

void SyncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

} // namespace

FileReplace ReplaceFileContents(const std::string& path, const FileContentWriter& write)
{
    std::string target = path;
    if (target.empty() || !FollowLinks(target))
        return FileReplace::CannotOpen;

    // What opening the file for writing would refuse is refused before anything is written.
    struct stat old;
    const bool exists = stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return FileReplace::CannotOpen;
    if (exists && (!S_ISREG(old.st_mode) || access(target.c_str(), W_OK) != 0))
        return FileReplace::CannotOpen;
    // A new file would leave the file's other names with the old content.
    if (exists && old.st_nlink > 1)
        return WriteInPlace(target, write);

    const std::string folder = FolderOf(target);
    const std::string prefix = TempPrefix(NameOf(target));
    RemoveLeftovers(folder, prefix);
    std::string temp;
    const int fd = MakeTempFile(folder, prefix, exists ? 0600 : 0666, temp);
    if (fd < 0) {
        if (exists && (errno == EACCES || errno == EPERM))
            return WriteInPlace(target, write);
        return FileReplace::CannotOpen;
    }

    // Owner and group before the content, so that one that may not be given away costs no
    // write: the file is written in place then.
    if (exists) {
        struct stat made;
        if (fstat(fd, &made) != 0 || ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
                                      fchown(fd, old.st_uid, old.st_gid) != 0)) {
            const int error = errno;
            close(fd);
            unlink(temp.c_str());
            return error == EPERM || error == EINVAL ? WriteInPlace(target, write) : FileReplace::Failed;
        }
    }

    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        unlink(temp.c_str());
        return FileReplace::Failed;
    }
    static_cast<void>(std::setvbuf(file, nullptr, _IOFBF, 1 << 16));
    // The permissions after the content: a write clears the set-user and set-group bits, and so
    // does a change of owner.
    const bool written = write(file) && std::fflush(file) == 0 && std::ferror(file) == 0 &&
                         (!exists || fchmod(fd, old.st_mode & 07777) == 0) && fsync(fd) == 0;
    // The lock is held until the file has its place, so no other save takes it for a leftover.
    const bool renamed = written && std::rename(temp.c_str(), target.c_str()) == 0;
    if (!renamed)
        unlink(temp.c_str());
    // Everything is on disk already: closing can no longer lose any of it.
    std::fclose(file);
    if (!renamed)
        return written && exists ? WriteInPlace(target, write) : FileReplace::Failed;

    // Makes the rename itself durable; the file has been replaced whether or not this works.
    SyncFolder(folder);
    return FileReplace::Replaced;
}
