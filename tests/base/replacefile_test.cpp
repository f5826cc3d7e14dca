#include "platform/base/replacefile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "other_user.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

FileReplace Replace(const fs::path& path, const std::string& bytes)
{
    return ReplaceFileContents(path.string(), [&bytes](std::FILE* out) {
        return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    });
}

struct stat StatOf(const fs::path& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

std::set<std::string> NamesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class ReplaceFileTest : public ::testing::Test {
protected:
    TempDir m_dir;
    const fs::path m_file = m_dir.path() / "verses.tum";
    const std::string m_old = "the old content";
};

// The file that takes the old one's place is what the old one was to everyone else: the same
// permissions, owner and group. Where a new file cannot be given its owner or group, the old file
// is written where it stands.
TEST_F(ReplaceFileTest, KeepsPermissionsOwnerAndGroup)
{
    const uid_t self = ::geteuid();
    const gid_t selfGroup = ::getegid();
    const struct {
        const char* name;
        bool needsRoot;
        uid_t uid;
        gid_t gid;
        mode_t mode;
        bool asNobody;  // the save runs as nobody
        bool inPlace;
    } cases[] = {
        {"permissions", false, self, selfGroup, 0640, false, false},
        {"set-user and set-group bits", false, self, selfGroup, 06750, false, false},
        {"another owner and group", true, 12345, 12346, 06755, false, false},
        {"another group", true, self, 12346, 0660, false, false},
        {"set-user and set-group bits of a user's file", true, NOBODY, NOBODY, 06750, true, false},
        {"an owner that cannot be given to a new file", true, 12345, 12346, 0666, true, true},
        {"a group that cannot be given to a new file", true, NOBODY, 12346, 0664, true, true},
    };
    fs::permissions(m_dir.path(), fs::perms(0777));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && self != 0)
            GTEST_SKIP() << "another owner or group can be given to a file as root only";
        fs::remove(m_file);
        WriteBytes(m_file, m_old);
        ASSERT_EQ(::chown(m_file.c_str(), c.uid, c.gid), 0);
        ASSERT_EQ(::chmod(m_file.c_str(), c.mode), 0);
        const ino_t before = StatOf(m_file).st_ino;

        const std::string bytes = std::string("new content for ") + c.name;
        const auto save = [&] { return static_cast<int>(Replace(m_file, bytes)); };
        const std::optional<int> result = c.asNobody ? RunAsNobody(save) : save();
        ASSERT_TRUE(result) << "cannot save as nobody here";
        EXPECT_EQ(*result, static_cast<int>(FileReplace::Replaced));
        EXPECT_EQ(ReadBytes(m_file), bytes);
        const struct stat after = StatOf(m_file);
        EXPECT_EQ(after.st_uid, c.uid);
        EXPECT_EQ(after.st_gid, c.gid);
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        EXPECT_EQ(after.st_ino == before, c.inPlace);
        EXPECT_EQ(NamesIn(m_dir.path()), std::set<std::string>{"verses.tum"});
    }
}

// A file with a second name is written where it stands, so that both names see the new
// content; made to fail past 1,024 bytes (the file size limit standing in for a full disk), the
// save says so and both keep the old content.
TEST_F(ReplaceFileTest, HardLinkedFileIsWrittenInPlace)
{
    const fs::path other = m_dir.path() / "second name.tum";
    const std::string bytes(2000, 'n');
    fs::permissions(m_dir.path(), fs::perms(0777));  // a new file could be made beside it
    const struct {
        const char* name;
        rlim_t limit;
        FileReplace expected;
        const std::string* after;
    } cases[] = {
        {"written", RLIM_INFINITY, FileReplace::Replaced, &bytes},
        {"past 1,024 bytes", 1024, FileReplace::Failed, &m_old},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(m_file);
        fs::remove(other);
        WriteBytes(m_file, m_old);
        fs::create_hard_link(m_file, other);
        fs::permissions(m_file, fs::perms(0666));
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(m_file.c_str(), NOBODY, NOBODY), 0);  // so that a new file could take its owner
        }
        const ino_t before = StatOf(m_file).st_ino;

        const std::optional<int> result = RunAsNobody([&] {
            ::signal(SIGXFSZ, SIG_IGN);
            const struct rlimit limit{c.limit, c.limit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 70;
            return static_cast<int>(Replace(m_file, bytes));
        });
        ASSERT_TRUE(result) << "cannot save as nobody here";
        EXPECT_EQ(*result, static_cast<int>(c.expected));
        EXPECT_EQ(ReadBytes(m_file), *c.after);
        EXPECT_EQ(ReadBytes(other), *c.after);
        EXPECT_EQ(StatOf(m_file).st_ino, before);
        EXPECT_EQ(StatOf(other).st_ino, before);
        EXPECT_EQ(NamesIn(m_dir.path()), (std::set<std::string>{"verses.tum", "second name.tum"}));
    }
}

// A save through a symbolic link writes the file the link ends at and leaves every link as it
// was; where that file is gone, it is made, as writing to the link makes it.
TEST_F(ReplaceFileTest, WritesThroughSymbolicLinksToTheirFile)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // link, what it names
        std::string target;                                       // the file written; "" for none
        bool targetExists;
    };
    const fs::path d = m_dir.path();
    const Case cases[] = {
        {"relative", {{"tumo.ini", "conf/real.ini"}}, "conf/real.ini", true},
        {"absolute", {{"tumo.ini", (d / "conf/real.ini").string()}}, "conf/real.ini", true},
        {"chain", {{"tumo.ini", "conf/step.ini"}, {"conf/step.ini", "real.ini"}}, "conf/real.ini", true},
        {"to a file not made yet", {{"tumo.ini", "conf/new.ini"}}, "conf/new.ini", false},
        {"chain to a file that is gone", {{"tumo.ini", "conf/step.ini"}, {"conf/step.ini", "../gone.ini"}},
         "gone.ini", false},
        {"loop", {{"tumo.ini", "conf/step.ini"}, {"conf/step.ini", "../tumo.ini"}}, "", false},
    };
    const mode_t oldMask = ::umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(d))
            fs::remove_all(entry.path());
        fs::create_directories(d / "conf");
        if (c.targetExists) {
            WriteBytes(d / c.target, m_old);
            fs::permissions(d / c.target, fs::perms(0600));
        }
        for (const auto& [link, names] : c.links)
            fs::create_symlink(names, d / link);

        EXPECT_EQ(Replace(d / "tumo.ini", "new"), c.target.empty() ? FileReplace::CannotOpen : FileReplace::Replaced);
        std::set<std::string> expected;
        for (const auto& [link, names] : c.links) {
            EXPECT_TRUE(fs::is_symlink(d / link)) << link;
            EXPECT_EQ(fs::read_symlink(d / link).string(), names);
            expected.insert(link);
        }
        if (!c.target.empty()) {
            EXPECT_EQ(ReadBytes(d / c.target), "new");
            EXPECT_EQ(fs::status(d / c.target).permissions(), fs::perms(c.targetExists ? 0600 : 0644));
            expected.insert(c.target);
        }
        // Nothing left beside the links or the file.
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(d))
            if (!fs::is_directory(entry.symlink_status()))
                names.insert(entry.path().lexically_relative(d).string());
        EXPECT_EQ(names, expected);
    }
    ::umask(oldMask);
}

// The temporary file's name does not grow with the file's own, so the longest name a folder
// takes can be saved.
TEST_F(ReplaceFileTest, LongestNameSaves)
{
    const std::string name(255, 'v');
    for (const bool exists : {false, true}) {
        SCOPED_TRACE(exists ? "replaced" : "new");
        EXPECT_EQ(Replace(m_dir.path() / name, exists ? "second" : "first"), FileReplace::Replaced);
        EXPECT_EQ(ReadBytes(m_dir.path() / name), exists ? "second" : "first");
        EXPECT_EQ(NamesIn(m_dir.path()), std::set<std::string>{name});
    }
}

// Starts a save of `path` that is killed half-way through its write; returns the names it left.
std::set<std::string> KilledSave(const fs::path& path)
{
    const std::set<std::string> before = NamesIn(path.parent_path());
    const pid_t pid = ::fork();
    if (pid == 0) {
        ReplaceFileContents(path.string(), [](std::FILE* out) {
            std::fputs("half of the new content", out);
            std::fflush(out);
            ::kill(::getpid(), SIGKILL);
            return true;
        });
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    std::set<std::string> left;
    for (const std::string& name : NamesIn(path.parent_path()))
        if (!before.count(name))
            left.insert(name);
    return left;
}

// A save killed half-way leaves a temporary file, which the next save of that file removes. It
// removes nothing else: not a temporary file of another file, nor one a save under way is
// writing, nor a file that only looks like one.
TEST_F(ReplaceFileTest, NextSaveRemovesTheLeftoverOfAKilledSave)
{
    const fs::path other = m_dir.path() / "other.tum";
    WriteBytes(m_file, m_old);
    WriteBytes(other, m_old);
    const std::set<std::string> left = KilledSave(m_file);
    const std::set<std::string> otherLeft = KilledSave(other);
    ASSERT_EQ(left.size(), 1u);
    ASSERT_EQ(otherLeft.size(), 1u);
    EXPECT_EQ(ReadBytes(m_file), m_old);
    EXPECT_EQ(left.begin()->size(), otherLeft.begin()->size()) << "a name of fixed length";

    // Names like the leftover's, made by the user.
    const std::string leftover = *left.begin();
    const auto endingIn = [&leftover](std::string_view letters) {
        std::string name = leftover;
        name.back() = letters[letters[0] == leftover.back() ? 1 : 0];
        return name;
    };
    const struct {
        std::string name;
        const char* what;  // "file", "link" (to the user's file) or "second name" (of it)
    } foreign[] = {
        {leftover + "x", "file"},
        {leftover.substr(0, leftover.size() - 1), "file"},
        {endingIn("."), "file"},
        {leftover.substr(1), "file"},
        {endingIn("qr"), "link"},
        {endingIn("st"), "second name"},
    };
    std::set<std::string> expected{"verses.tum", "other.tum", *otherLeft.begin()};
    const fs::path users = m_dir.path() / "user's file";
    WriteBytes(users, "the user's");
    expected.insert("user's file");
    for (const auto& f : foreign) {
        const fs::path p = m_dir.path() / f.name;
        if (std::string(f.what) == "link")
            fs::create_symlink(users, p);
        else if (std::string(f.what) == "second name")
            fs::create_hard_link(users, p);
        else
            WriteBytes(p, "the user's");
        expected.insert(f.name);
    }

    // A save under way, held half-way while another save of the same file runs.
    int started[2], go[2];
    ASSERT_EQ(::pipe(started), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        bool first = true;  // a save that falls back to writing in place writes twice
        const FileReplace result = ReplaceFileContents(m_file.string(), [&](std::FILE* out) {
            std::fputs("the held save's", out);
            char c = 0;
            const bool held = !first || (::write(started[1], "s", 1) == 1 && ::read(go[0], &c, 1) == 1);
            first = false;
            return held;
        });
        ::_exit(static_cast<int>(result));
    }
    char c = 0;
    ASSERT_EQ(::read(started[0], &c, 1), 1);
    const std::set<std::string> held = [&] {
        std::set<std::string> names;
        for (const std::string& name : NamesIn(m_dir.path()))
            if (name != leftover && !expected.count(name))
                names.insert(name);
        return names;
    }();
    ASSERT_EQ(held.size(), 1u);

    EXPECT_EQ(Replace(m_file, "new"), FileReplace::Replaced);
    EXPECT_EQ(ReadBytes(m_file), "new");
    std::set<std::string> withHeld = expected;
    withHeld.insert(*held.begin());
    EXPECT_EQ(NamesIn(m_dir.path()), withHeld);

    ASSERT_EQ(::write(go[1], "g", 1), 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == static_cast<int>(FileReplace::Replaced));
    EXPECT_EQ(ReadBytes(m_file), "the held save's");
    EXPECT_EQ(NamesIn(m_dir.path()), expected);
    EXPECT_EQ(ReadBytes(users), "the user's");
    EXPECT_EQ(ReadBytes(other), m_old);
    for (int fd : {started[0], started[1], go[0], go[1]})
        ::close(fd);
}

} // namespace

// Saves of one file from several processes at once: none may take another's temporary file for
// a leftover, which would make that save fall back to writing in place (its writer called twice)
// or fail.
TEST_F(ReplaceFileTest, SavesAtOnceFromSeveralProcessesEachReplaceTheFile)
{
    WriteBytes(m_file, m_old);
    constexpr int kProcesses = 4;
    constexpr int kSaves = 400;
    std::vector<pid_t> pids;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            int bad = 0;
            for (int i = 0; i < kSaves; ++i) {
                int calls = 0;
                const FileReplace result = ReplaceFileContents(m_file.string(), [&calls](std::FILE* out) {
                    ++calls;
                    return std::fputs("a save's content", out) >= 0;
                });
                bad += result != FileReplace::Replaced || calls != 1;
            }
            ::_exit(bad > 0 ? 1 : 0);
        }
        pids.push_back(pid);
    }
    for (const pid_t pid : pids) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save fell back or failed";
    }
    EXPECT_EQ(ReadBytes(m_file), "a save's content");
    EXPECT_EQ(NamesIn(m_dir.path()), std::set<std::string>{"verses.tum"});
}
