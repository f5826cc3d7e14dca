#include <signal.h>
#include <sys/resource.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "tests/base/other_user.h"
#include "tests/core/verse_files.h"

namespace {

// An unbuffered stream that takes nBudget bytes and then fails every write, as a full disk does.
struct FailingSink {
    std::string written;
    size_t nBudget;
};

ssize_t SinkWrite(void* cookie, const char* p, size_t n)
{
    auto* sink = static_cast<FailingSink*>(cookie);
    if (sink->written.size() + n > sink->nBudget)
        return -1;
    sink->written.append(p, n);
    return static_cast<ssize_t>(n);
}

FilePtr OpenSink(FailingSink& sink)
{
    cookie_io_functions_t io{};
    io.write = SinkWrite;
    FILE* f = fopencookie(&sink, "wb", io);
    std::setvbuf(f, nullptr, _IONBF, 0);
    return FilePtr(f);
}

void AddExampleVerse(VerseArray& verses)
{
    verses.Add({"abc", "de\r\nf"});
}

TEST(WriteVerseFile, FailedWriteIsReported)
{
    // The writer hands its bytes on in blocks of some 256 KiB: 400 verses of 1 KiB take two.
    const size_t nLarge = 8 + 400 * (12 + 1 + 999) + 7;  // "\r\n" is one byte in the file
    const struct {
        int verses;
        size_t budget;
        BOOL ok;
    } cases[] = {
        {1, 0, FALSE}, {1, 33, FALSE}, {1, 34, TRUE},
        {400, 1000, FALSE}, {400, 300000, FALSE}, {400, nLarge - 1, FALSE}, {400, nLarge, TRUE},
    };
    for (const auto& c : cases) {
        FailingSink sink{{}, c.budget};
        VerseArray verses;
        if (c.verses == 1)
            AddExampleVerse(verses);
        for (int i = 0; c.verses > 1 && i < c.verses; ++i)
            verses.Add({"r", CString('x', 499) + "\r\n" + CString('y', 499)});
        {
            FilePtr f = OpenSink(sink);
            EXPECT_EQ(WriteVerseFile(f.get(), verses, Options(0, "60", 1)), c.ok) << c.verses << " " << c.budget;
        }
        EXPECT_EQ(verses[0].text.Find("\r\n"), c.verses == 1 ? 2 : 499) << c.budget;
        if (c.ok) {
            EXPECT_EQ(sink.written.size(), c.budget);
        }
    }
}

class Save : public ScratchDir {
public:
    const std::string kOld = "old verse file contents";

    static DisplayOptions Defaults() { return Options(0, "60", 1); }
};

TEST_F(Save, FailedSaveLeavesOldFileAsItWas)
{
    const std::string path = Put("verses.tum", kOld);
    chmod(path.c_str(), 0640);
    VerseArray verses;
    for (int i = 0; i < 200; ++i)
        verses.Add({"reference", CString('x', 1000)});

    // Files may grow to 4 KiB only: the new content's writes fail, as on a full disk.
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const VerseSave result = ReplaceVerseFile(path.c_str(), verses, Defaults());
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result, VerseSave::Failed);
    EXPECT_EQ(Get(path), kOld);
    EXPECT_EQ(EntryCount(), 1u);
    EXPECT_EQ(verses[199].text.GetLength(), 1000);
    EXPECT_EQ(VerseSaveFailedMessage(path.c_str()), "Couldn't save " + path + "\nNothing has been changed.");

    // The same save without the limit goes through and keeps the file's permissions.
    ASSERT_EQ(ReplaceVerseFile(path.c_str(), verses, Defaults()), VerseSave::Saved);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_size, 8 + 200 * (12 + 9 + 1000) + 7);
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(Save, NewFileTakesUmask)
{
    const mode_t oldMask = umask(027);
    VerseArray verses;
    AddExampleVerse(verses);
    const VerseSave result = ReplaceVerseFile(PathOf("new.tum").c_str(), verses, Defaults());
    umask(oldMask);
    ASSERT_EQ(result, VerseSave::Saved);
    struct stat st;
    ASSERT_EQ(stat(PathOf("new.tum").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(Save, ThroughSymbolicLinkReplacesTarget)
{
    const std::string target = Put("target.tum", kOld);
    ASSERT_EQ(symlink(target.c_str(), PathOf("link.tum").c_str()), 0);
    VerseArray verses;
    AddExampleVerse(verses);
    ASSERT_EQ(ReplaceVerseFile(PathOf("link.tum").c_str(), verses, Defaults()), VerseSave::Saved);
    EXPECT_TRUE(std::filesystem::is_symlink(PathOf("link.tum")));
    EXPECT_EQ(Get(target).size(), 34u);
}

TEST_F(Save, UnwritableTargetCannotBeOpened)
{
    const struct {
        const char* name;
        bool needsNonRoot;  // root may write where permissions say no
        std::function<std::string(Save&)> prepare;  // returns the path to save to
    } cases[] = {
        {"folder", false, [](Save& t) { std::filesystem::create_directory(t.PathOf("dir.tum")); return t.PathOf("dir.tum"); }},
        {"missing folder", false, [](Save& t) { return t.PathOf("nowhere/new.tum"); }},
        {"under a file", false, [](Save& t) { t.Put("plain", "x"); return t.PathOf("plain/new.tum"); }},
        {"read-only file", true, [](Save& t) { const auto p = t.Put("ro.tum", t.kOld); chmod(p.c_str(), 0444); return p; }},
        {"read-only folder", true, [](Save& t) {
             std::filesystem::create_directory(t.PathOf("ro"));
             chmod(t.PathOf("ro").c_str(), 0555);
             return t.PathOf("ro/new.tum");
         }},
    };
    for (const auto& c : cases) {
        if (c.needsNonRoot && geteuid() == 0)
            continue;
        const std::string path = c.prepare(*this);
        const std::string before = std::filesystem::is_regular_file(path) ? Get(path) : "";
        VerseArray verses;
        AddExampleVerse(verses);
        EXPECT_EQ(ReplaceVerseFile(path.c_str(), verses, Defaults()), VerseSave::CannotOpen) << c.name;
        EXPECT_EQ(verses[0].text, "de\r\nf") << c.name;
        if (std::filesystem::is_regular_file(path))
            EXPECT_EQ(Get(path), before) << c.name;
        else
            EXPECT_FALSE(std::filesystem::exists(path) && !std::filesystem::is_directory(path)) << c.name;
    }
}

// Runs `save` in a child process in a folder that takes no new file, as another user than root
// where the test runs as root (root may write in any folder). Returns its result, or nothing
// where the child could not become that user.
std::optional<VerseSave> SaveInLockedFolder(const std::string& folder, const std::string& file,
                                            const std::function<VerseSave()>& save)
{
    if (geteuid() == 0 && access(file.c_str(), F_OK) == 0 && chown(file.c_str(), NOBODY, NOBODY) != 0)
        return std::nullopt;
    chmod(folder.c_str(), 0555);
    const std::optional<int> result = RunAsNobody([&] { return static_cast<int>(save()); });
    chmod(folder.c_str(), 0755);
    if (!result)
        return std::nullopt;
    return static_cast<VerseSave>(*result);
}

// A writable file in a folder that takes no temporary file is written where it stands; only
// there. A write that would not fit leaves the old file as it was.
TEST_F(Save, WritableFileInAFolderThatTakesNoNewFileIsWrittenInPlace)
{
    chmod(PathOf(".").c_str(), 0755);  // the other user reaches the folder
    std::filesystem::create_directory(PathOf("locked"));
    const std::string folder = PathOf("locked");
    const std::string file = folder + "/verses.tum";
    VerseArray small;
    AddExampleVerse(small);
    VerseArray large;
    for (int i = 0; i < 200; ++i)
        large.Add({"reference", CString('x', 1000)});
    const std::string longOld(5000, 'o');
    const auto saveAs = [&](VerseArray& verses, rlim_t limit = RLIM_INFINITY) {
        return SaveInLockedFolder(folder, file, [&] {
            struct rlimit l{limit, limit};
            signal(SIGXFSZ, SIG_IGN);
            if (limit != RLIM_INFINITY && setrlimit(RLIMIT_FSIZE, &l) != 0)
                return VerseSave::Saved;  // shows as a wrong result
            return ReplaceVerseFileNative(file, verses, Defaults());
        });
    };

    const struct {
        const char* name;
        const std::string* old;  // null: no file
        mode_t mode;
        VerseArray* verses;
        rlim_t limit;
        VerseSave expected;
        size_t size;  // of the file after, when saved
    } cases[] = {
        {"shorter than before", &longOld, 0640, &small, RLIM_INFINITY, VerseSave::Saved, 34},
        {"longer than before", &kOld, 0600, &large, RLIM_INFINITY, VerseSave::Saved, 8 + 200 * (12 + 9 + 1000) + 7},
        {"too large to fit", &kOld, 0600, &large, 4096, VerseSave::Failed, 0},
        {"read-only file", &kOld, 0444, &small, RLIM_INFINITY, VerseSave::CannotOpen, 0},
        {"no file yet", nullptr, 0, &small, RLIM_INFINITY, VerseSave::CannotOpen, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file);
        if (c.old) {
            Put("locked/verses.tum", *c.old);
            chmod(file.c_str(), c.mode);
        }
        const std::optional<VerseSave> result = saveAs(*c.verses, c.limit);
        if (!result)
            GTEST_SKIP() << "cannot run a save as another user than root here";
        EXPECT_EQ(*result, c.expected);
        if (c.expected == VerseSave::Saved) {
            // Byte for byte what a save where a new file may be made writes.
            ASSERT_EQ(ReplaceVerseFileNative(PathOf("free.tum"), *c.verses, Defaults()), VerseSave::Saved);
            EXPECT_EQ(Get(file).size(), c.size);
            EXPECT_TRUE(Get(file) == Get(PathOf("free.tum")));
            struct stat st;
            ASSERT_EQ(stat(file.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, c.mode);
        } else if (c.old) {
            EXPECT_TRUE(Get(file) == *c.old) << "the old file as it was";
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()),
                  c.old ? 1 : 0);
    }
}

} // namespace
