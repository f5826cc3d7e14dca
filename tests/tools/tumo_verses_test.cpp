// tumo-verses end to end: the real program, run on files in a scratch folder.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/versefile.h"

namespace {

struct Result {
    int code;
    std::string out;
    std::string err;
};

class TumoVerses : public testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/tumo-verses-test.XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string PathOf(const std::string& name) const { return m_dir + "/" + name; }

    std::string Put(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
        return PathOf(name);
    }

    static std::string Get(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Runs tumo-verses with `args` (already quoted for the shell), its output into `out` (a file
    // of the scratch folder unless given).
    Result Tool(const std::string& args, std::string out = "") const
    {
        const bool own = out.empty();
        if (own)
            out = PathOf("out");
        const std::string cmd = std::string("'") + TUMO_VERSES + "' " + args + " >'" + out + "' 2>'" +
                                PathOf("err") + "'";
        const int status = std::system(cmd.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, own ? Get(out) : "", Get(PathOf("err"))};
    }

    std::string m_dir;
};

TEST_F(TumoVerses, DumpOfMakeGivesInputBack)
{
    const char* inputs[] = {
        "John 3:16\nFor God so loved the world\nthat he gave\n%\nCaf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x82\xAC\n\xC3\x9C" "ber\n",
        "Only a reference\n",
        "a\nb\n%\n\n%\nc\nd\n",   // an empty verse between two others
        "r\ntext ending in a blank line\n\n",
        "r\n  indented\n%%\n%\nlast\n",  // "%%" is text, only "%" separates
    };
    for (const char* input : inputs) {
        const std::string text = Put("in.txt", input);
        ASSERT_EQ(Tool("make '" + PathOf("v.tum") + "' '" + text + "'").code, 0) << input;
        const Result dump = Tool("dump '" + PathOf("v.tum") + "'");
        EXPECT_EQ(dump.code, 0);
        EXPECT_EQ(dump.out, input);
    }
}

TEST_F(TumoVerses, MakeStoresWhatFitsAsWindows1252AndOptions)
{
    const struct {
        const char* options;
        BYTE random;
        const char* minutes;
        BYTE onTop;
    } cases[] = {
        {"", 0, "60", 1},
        {"--random --minutes 5 --not-on-top", 1, "5", 0},
        {"--minutes 9999 --on-top --in-order", 0, "9999", 1},
    };
    for (const auto& c : cases) {
        // From standard input this time.
        Put("in.txt", "Caf\xC3\xA9\nline one\nline two\n%\n\xE2\x80\x94\n");
        ASSERT_EQ(Tool(std::string("make ") + c.options + " '" + PathOf("v.tum") + "' <'" + PathOf("in.txt") + "'").code, 0);

        FILE* f = std::fopen(PathOf("v.tum").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        VerseIndexArray entries;
        VerseArray verses;
        DisplayOptions options;
        const BOOL ok = ReadVerseFile(f, entries, verses, &options);
        std::fclose(f);
        ASSERT_TRUE(ok);
        ASSERT_EQ(verses.GetSize(), 2);
        EXPECT_EQ(verses[0].reference, "Caf\u00E9");
        EXPECT_EQ(verses[0].text, "line one\nline two");
        EXPECT_EQ(verses[1].reference, "\u2014");
        const std::string bytes = Get(PathOf("v.tum"));
        EXPECT_NE(bytes.find("Caf\xE9line one\nline two\x97"), std::string::npos) << "Windows-1252 bytes";
        EXPECT_EQ(bytes.size(), 8 + 2 * 12 + 4 + 17 + 1 + 7u) << "no marker";
        EXPECT_EQ(options.randomOrder, c.random) << c.options;
        EXPECT_EQ(GetMinutesText(options), c.minutes) << c.options;
        EXPECT_EQ(options.alwaysOnTop, c.onTop) << c.options;
    }
}

TEST_F(TumoVerses, ShowListAndRandomPick)
{
    const std::string records[] = {"first\nalpha\n", "second\nbeta\ngamma\n", "third\n"};
    Put("in.txt", records[0] + "%\n" + records[1] + "%\n" + records[2]);
    const std::string file = PathOf("v.tum");
    ASSERT_EQ(Tool("make --random '" + file + "' '" + PathOf("in.txt") + "'").code, 0);

    for (int i = 0; i < 3; ++i) {
        const Result show = Tool("show '" + file + "' " + std::to_string(i));
        EXPECT_EQ(show.code, 0);
        EXPECT_EQ(show.out, records[i]);
    }
    const Result list = Tool("list '" + file + "'");
    EXPECT_EQ(list.out, "0\tfirst\n1\tsecond\n2\tthird\n");

    const std::set<std::string> all(std::begin(records), std::end(records));
    const Result pick = Tool("show '" + file + "'");
    EXPECT_EQ(pick.code, 0);
    EXPECT_TRUE(all.count(pick.out)) << pick.out;
}

TEST_F(TumoVerses, OutputThatCannotBeWrittenFails)
{
    // Enough verses that dump and list fill the output buffer more than once.
    std::string input;
    for (int i = 0; i < 500; ++i)
        input += (i ? "%\n" : "") + std::string("Reference ") + std::to_string(i) + "\n" + std::string(60, 'x') + "\n";
    Put("in.txt", input);
    const std::string file = "'" + PathOf("v.tum") + "'";
    ASSERT_EQ(Tool("make " + file + " '" + PathOf("in.txt") + "'").code, 0);
    for (const std::string& args : {"dump " + file, "list " + file, "show " + file + " 3", std::string("--help")}) {
        const Result full = Tool(args, "/dev/full");
        EXPECT_EQ(full.code, 1) << args;
        EXPECT_NE(full.err.find("tumo-verses: write error: No space left on device"), std::string::npos)
            << args << ": " << full.err;
    }
}

TEST_F(TumoVerses, BadFilesAndArgumentsFail)
{
    Put("in.txt", "r\nt\n%\ns\nu\n");
    ASSERT_EQ(Tool("make '" + PathOf("v.tum") + "' '" + PathOf("in.txt") + "'").code, 0);
    const std::string good = Get(PathOf("v.tum"));
    Put("cut.tum", good.substr(0, good.size() - 3));
    Put("empty.txt", "");

    const struct {
        std::string args;
        int code;
        const char* message;
    } cases[] = {
        {"", 2, "no command"},
        {"frobnicate x", 2, "unknown command"},
        {"show", 2, "show takes"},
        {"show '" + PathOf("v.tum") + "' x", 2, "index"},
        {"show '" + PathOf("v.tum") + "' 2", 1, "no verse 2"},
        {"show '" + PathOf("missing.tum") + "'", 1, "No such file"},
        {"show '" + PathOf("in.txt") + "'", 1, "Doesn't seem to be a valid Tumo file."},
        {"show '" + PathOf("cut.tum") + "' 1", 1, "The verse file is damaged."},
        {"dump '" + PathOf("cut.tum") + "'", 1, "The verse file is damaged."},
        {"list '" + PathOf("in.txt") + "'", 1, "Doesn't seem to be a valid Tumo file."},
        {"dump a b", 2, "dump takes"},
        {"list --random '" + PathOf("v.tum") + "'", 2, "make only"},
        {"make --minutes 12345 '" + PathOf("n.tum") + "' '" + PathOf("in.txt") + "'", 2, "--minutes"},
        {"make '" + PathOf("n.tum") + "' '" + PathOf("empty.txt") + "'", 1, "no verses"},
        {"make '" + PathOf("nowhere/n.tum") + "' '" + PathOf("in.txt") + "'", 1, "Couldn't open"},
        {"--bogus", 2, "unknown option"},
    };
    for (const auto& c : cases) {
        const Result run = Tool(c.args);
        EXPECT_EQ(run.code, c.code) << c.args;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.args;
    }
    EXPECT_FALSE(std::filesystem::exists(PathOf("n.tum")));

    const Result help = Tool("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("Usage: tumo-verses"), std::string::npos);
}

} // namespace
