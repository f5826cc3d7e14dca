// tumo-verses end to end: the real program, run on files in a scratch folder.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tests/core/verse_files.h"
#ifdef TUMO_HAVE_SWORD
#include "tests/core/bible_verses.h"
#endif

namespace {

// What one run of the tool left behind. The code is -1 when the shell did not exit normally, and
// out is empty when the caller sent the output to a file of its own.
struct Result {
    int code;
    std::string out;
    std::string err;
};

class TumoVerses : public ScratchDir {
protected:
    // Runs tumo-verses with `args` (already quoted for the shell), its output into `out` (a file
    // of the scratch folder unless given).
    Result Tool(const std::string& args, std::string out = "") const
    {
        // Noted before out gets its default name, because afterwards out is not empty in either
        // case and the return could not tell whose file it is.
        const bool own = out.empty();
        if (own)
            out = PathOf("out");
        // Only the paths put in here are quoted. The arguments go to the shell as they stand, so a
        // caller can add a redirection such as <'in.txt' to them, and must quote each path itself.
        const std::string cmd = std::string("'") + TUMO_VERSES + "' " + args + " >'" + out + "' 2>'" +
                                PathOf("err") + "'";
        // The call returns when the shell has ended, so both output files are complete before they
        // are read.
        const int status = std::system(cmd.c_str());
        // Output sent to a place the caller named is not read back: /dev/full, for one, gives zero
        // bytes without end when read.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, own ? Get(out) : "", Get(PathOf("err"))};
    }
};

// For UTF-8 text that ends in a newline, make followed by dump must give back the same bytes. The
// comparison is on the whole output, so a lost blank line or a changed separator fails it.
TEST_F(TumoVerses, DumpOfMakeGivesInputBack)
{
    // The first input has only characters that Windows-1252 holds, so it is converted on the way
    // in and again on the way out. Its last literal is split before "ber" because a hex escape
    // takes in every hex digit that follows, and b and e are such digits.
    const char* inputs[] = {
        "John 3:16\nFor God so loved the world\nthat he gave\n%\nCaf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x82\xAC\n\xC3\x9C" "ber\n",
        "Only a reference\n",
        "a\nb\n%\n\n%\nc\nd\n",   // an empty verse between two others
        "r\ntext ending in a blank line\n\n",
        "r\n  indented\n%%\n%\nlast\n",  // "%%" is text, only "%" separates
    };
    // Every round writes the same v.tum, so from the second round on make also has to replace a
    // file that exists, with nothing of the longer or shorter one before it left over.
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
    // The row without options pins the defaults: file order, 60 minutes, on top. The minutes are
    // text because that is how GetMinutesText gives them back.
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
        // Only the target is named as an argument, so make takes the verses from the redirected
        // standard input.
        ASSERT_EQ(Tool(std::string("make ") + c.options + " '" + PathOf("v.tum") + "' <'" + PathOf("in.txt") + "'").code, 0);

        const WholeVerseFile back = ReadWholeVerseFile(PathOf("v.tum"));
        ASSERT_TRUE(back.read);
        const VerseArray& verses = back.verses;
        const DisplayOptions& options = back.options;
        ASSERT_EQ(verses.GetSize(), 2);
        EXPECT_EQ(verses[0].reference, "Caf\u00E9");
        EXPECT_EQ(verses[0].text, "line one\nline two");
        EXPECT_EQ(verses[1].reference, "\u2014");
        const std::string bytes = Get(PathOf("v.tum"));
        // The search string runs across three stored strings: the first reference, its text and
        // the second reference follow one another with nothing between them. The bytes E9 and 97
        // are the Windows-1252 forms of the accented e and the em dash.
        EXPECT_NE(bytes.find("Caf\xE9line one\nline two\x97"), std::string::npos) << "Windows-1252 bytes";
        // In this sum 4, 17 and 1 are the lengths of the three stored strings, 22 bytes together.
        // In UTF-8 the same strings would take 5 + 17 + 3 = 25, so the size also shows which
        // encoding was used.
        EXPECT_EQ(bytes.size(), 8 + 2 * 12 + 4 + 17 + 1 + 7u) << "no marker";
        EXPECT_EQ(options.randomOrder, c.random) << c.options;
        EXPECT_EQ(GetMinutesText(options), c.minutes) << c.options;
        EXPECT_EQ(options.alwaysOnTop, c.onTop) << c.options;
    }
}

TEST_F(TumoVerses, MakeChoosesTheEncodingAndInfoSaysWhich)
{
    const std::string latin = "Caf\u00E9\n\u00C4pfel \u20AC\n";
    // Only the first verse has characters that Windows-1252 lacks. The second would fit, so this
    // input shows that a single verse decides the encoding of the whole file.
    const std::string greek = "John 1:1\n\u1F41 \u03BB\u03CC\u03B3\u03BF\u03C2\n%\nCaf\u00E9\nna\u00EFve\n";
    const struct {
        const char* name;
        // A reference and not a copy: the expected verse count below is chosen by comparing the
        // address of this input with that of latin.
        const std::string& input;
        const char* option;
        const char* encoding;
    } cases[] = {
        {"fits", latin, "", "Windows-1252"},
        {"does not fit", greek, "", "UTF-8"},
        {"forced UTF-8", latin, "--encoding utf-8", "UTF-8"},
        {"forced Windows-1252", latin, "--encoding windows-1252", "Windows-1252"},
        {"forced UTF-8, needed anyway", greek, "--encoding utf-8", "UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Put("in.txt", c.input);
        ASSERT_EQ(Tool(std::string("make ") + c.option + " '" + PathOf("v.tum") + "' '" + PathOf("in.txt") + "'").code, 0);
        const Result info = Tool("info '" + PathOf("v.tum") + "'");
        EXPECT_EQ(info.code, 0);
        // The count is 1 for latin, which has no separator, and 2 for greek. The remaining lines
        // are the defaults, as no case sets an option other than the encoding.
        EXPECT_EQ(info.out, std::string("verses: ") + (&c.input == &latin ? "1" : "2") + "\nencoding: " + c.encoding +
                                "\norder: file order\nminutes: 60\non top: yes\n");
        EXPECT_EQ(Tool("dump '" + PathOf("v.tum") + "'").out, c.input);
        const std::string first = c.input.substr(0, c.input.find('\n'));
        // The 3 stands for the "0", the tab and the newline around the reference. For latin the
        // reference is 5 bytes long in UTF-8, so 8 bytes are compared, and any later lines of the
        // list are left out.
        EXPECT_EQ(Tool("list '" + PathOf("v.tum") + "'").out.substr(0, first.size() + 3), "0\t" + first + "\n");
        // Verse 0 ends before the first separator line. The + 1 keeps the newline that closes its
        // text; when there is no separator, npos makes substr return the whole input.
        const size_t nEnd = c.input.find("\n%\n");
        EXPECT_EQ(Tool("show '" + PathOf("v.tum") + "' 0").out, c.input.substr(0, nEnd == std::string::npos ? nEnd : nEnd + 1));
    }
}

TEST_F(TumoVerses, ForcedWindows1252ThatDoesNotFitNamesTheVerseAndWritesNothing)
{
    // The verse that does not fit comes last, behind two that do. Verses are counted from 0, so
    // the message has to call it verse 2, and the failure must be found before anything is
    // written.
    Put("in.txt", "first\nplain\n%\nsecond\nstill plain\n%\n\u0411\u043E\u0433\ntext\n");
    Put("old.tum", "old content");
    // One target does not exist and the other does: the failed run may neither create the first
    // nor touch the second.
    for (const char* target : {"new.tum", "old.tum"}) {
        const Result run = Tool("make --encoding windows-1252 '" + PathOf(target) + "' '" + PathOf("in.txt") + "'");
        EXPECT_EQ(run.code, 1) << target;
        EXPECT_NE(run.err.find("verse 2 (\u0411\u043E\u0433) holds characters that Windows-1252 lacks"), std::string::npos)
            << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(PathOf("new.tum")));
    EXPECT_EQ(Get(PathOf("old.tum")), "old content");
}

TEST_F(TumoVerses, FortuneEntriesBecomeVerses)
{
    // Colours around the title, a two-byte escape, CR LF ends, blank lines around an entry, an
    // entry of blank lines only, and no "%" after the last entry.
    Put("poems", "\x1B[32m\u300A\u975C\u591C\u601D\u300B\x1B[m\r\n\x1B[33m\u674E\u767D\x1B[0m\r\n"
                 "\u5E8A\u524D\u660E\u6708\u5149\r\n%\r\n\n  \nOne line\x1B" "c only\n\n%\n \n%\n%\nLast\nof all");
    // Without --title a reference is the file name and a number, and the title line stays in the
    // text. With it the entry's first line becomes the reference. The two blank entries take no
    // number: "Last" is the fifth entry of the file and yet "poems 3".
    const struct {
        const char* options;
        std::string dump;
    } cases[] = {
        {"", "poems 1\n\u300A\u975C\u591C\u601D\u300B\n\u674E\u767D\n\u5E8A\u524D\u660E\u6708\u5149\n%\n"
             "poems 2\nOne line only\n%\npoems 3\nLast\nof all\n"},
        {"--title", "\u300A\u975C\u591C\u601D\u300B\n\u674E\u767D\n\u5E8A\u524D\u660E\u6708\u5149\n%\n"
                    "One line only\n%\nLast\nof all\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        ASSERT_EQ(Tool(std::string("make --fortune '") + PathOf("poems") + "' " + c.options + " '" + PathOf("p.tum") + "'").code, 0);
        EXPECT_EQ(Tool("dump '" + PathOf("p.tum") + "'").out, c.dump);
    }
    // ASCII fortunes fit Windows-1252.
    Put("plain", "A saying.\n\t\t-- Someone\n%\nAnother.\n%\n");
    ASSERT_EQ(Tool("make --fortune '" + PathOf("plain") + "' '" + PathOf("a.tum") + "'").code, 0);
    EXPECT_NE(Tool("info '" + PathOf("a.tum") + "'").out.find("encoding: Windows-1252"), std::string::npos);
    // The tabs that indent the attribution are kept.
    EXPECT_EQ(Tool("show '" + PathOf("a.tum") + "' 0").out, "plain 1\nA saying.\n\t\t-- Someone\n");
}

TEST_F(TumoVerses, ShowListAndRandomPick)
{
    // Each record is written as show prints it, so the same strings serve as input and as expected
    // output. The third has a reference and no text, and takes a single line.
    const std::string records[] = {"first\nalpha\n", "second\nbeta\ngamma\n", "third\n"};
    Put("in.txt", records[0] + "%\n" + records[1] + "%\n" + records[2]);
    const std::string file = PathOf("v.tum");
    // The random order is stored in the file, yet list and show with an index must still follow
    // the order of the file.
    ASSERT_EQ(Tool("make --random '" + file + "' '" + PathOf("in.txt") + "'").code, 0);

    for (int i = 0; i < 3; ++i) {
        const Result show = Tool("show '" + file + "' " + std::to_string(i));
        EXPECT_EQ(show.code, 0);
        EXPECT_EQ(show.out, records[i]);
    }
    const Result list = Tool("list '" + file + "'");
    EXPECT_EQ(list.out, "0\tfirst\n1\tsecond\n2\tthird\n");

    // Without an index show picks a verse by itself. Any of the three whole records will do, so
    // the outcome does not hang on chance.
    const std::set<std::string> all(std::begin(records), std::end(records));
    const Result pick = Tool("show '" + file + "'");
    EXPECT_EQ(pick.code, 0);
    EXPECT_TRUE(all.count(pick.out)) << pick.out;
}

TEST_F(TumoVerses, OutputThatCannotBeWrittenFails)
{
    // Enough verses that dump and list fill the output buffer more than once.
    std::string input;
    // This makes 38388 bytes for dump and 8780 for list, whose 500 lines hold only the index and
    // the reference.
    for (int i = 0; i < 500; ++i)
        input += (i ? "%\n" : "") + std::string("Reference ") + std::to_string(i) + "\n" + std::string(60, 'x') + "\n";
    Put("in.txt", input);
    const std::string file = "'" + PathOf("v.tum") + "'";
    ASSERT_EQ(Tool("make " + file + " '" + PathOf("in.txt") + "'").code, 0);
    // One verse is short enough to wait in a buffer until the program ends, so show also checks
    // that a failure of the last flush is reported. The explicit std::string gives all four
    // elements one type, which the braced list needs.
    for (const std::string& args : {"dump " + file, "list " + file, "show " + file + " 3", std::string("--help")}) {
        // On Linux /dev/full can be opened like any file, but every write to it fails with "No
        // space left on device".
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
    // Only the end is missing, so the file is still taken for a verse file and reported as
    // damaged, where in.txt is turned away as no Tumo file at all.
    Put("cut.tum", good.substr(0, good.size() - 3));
    Put("empty.txt", "");

    // Exit code 2 means that the command line is wrong, 1 that a proper command could not be
    // carried out. With the two verses of v.tum, index "x" gives 2, while index 2 is well formed
    // but one past the last and gives 1.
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
        {"make --encoding latin1 '" + PathOf("n.tum") + "' '" + PathOf("in.txt") + "'", 2, "--encoding takes"},
        {"make --encoding", 2, "--encoding takes a value"},
        {"make --title '" + PathOf("n.tum") + "' '" + PathOf("in.txt") + "'", 2, "--title goes with --fortune"},
        {"make --fortune '" + PathOf("in.txt") + "' '" + PathOf("n.tum") + "' '" + PathOf("in.txt") + "'", 2, "make --fortune takes"},
        {"make --fortune '" + PathOf("missing") + "' '" + PathOf("n.tum") + "'", 1, "No such file"},
        {"info '" + PathOf("in.txt") + "'", 1, "Doesn't seem to be a valid Tumo file."},
        {"info", 2, "info takes"},
        {"dump --fortune x '" + PathOf("v.tum") + "'", 2, "make only"},
    };
    for (const auto& c : cases) {
        const Result run = Tool(c.args);
        EXPECT_EQ(run.code, c.code) << c.args;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << ": " << run.err;
        // Nothing may reach the standard output when a command fails, not even the verses of a
        // damaged file that come before the damage.
        EXPECT_EQ(run.out, "") << c.args;
    }
    // Looked at once after all cases: n.tum is the target of nearly every failing make above, and
    // none of them may leave it behind.
    EXPECT_FALSE(std::filesystem::exists(PathOf("n.tum")));

    const Result help = Tool("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("Usage: tumo-verses"), std::string::npos);
}

TEST_F(TumoVerses, MakeFromTables)
{
    // The CSV case covers a header row that is left out, a comma and doubled quotes inside a
    // quoted field, and a CR LF in a field that becomes a plain newline. In the TSV case the first
    // row is a verse, the comma is text, and the lone byte E9, which is not valid UTF-8, comes out
    // as an accented e.
    const struct {
        const char* name;
        const char* input;
        const char* dump;
    } cases[] = {
        {"t.csv", "Reference,Text\r\n\"John 3:16\",\"For God, so \"\"loved\"\"\r\nthe world\"\r\n", "John 3:16\nFor God, so \"loved\"\nthe world\n"},
        {"t.tsv", "A 1\tone, two\nB 2\tcaf\xE9\n", "A 1\none, two\n%\nB 2\ncaf\xC3\xA9\n"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Tool("make --csv '" + Put(c.name, c.input) + "' '" + PathOf("v.tum") + "'").code, 0) << c.name;
        EXPECT_EQ(Tool("dump '" + PathOf("v.tum") + "'").out, c.dump) << c.name;
    }

    const struct {
        const char* input;
        const char* message;
    } damaged[] = {
        {"A 1,one\nB 2\n", "bad.csv: line 2: the row has no text"},
        {"A 1,one\n\nB 2,\"two\n", "bad.csv: line 3: a quote is not closed"},
    };
    for (const auto& c : damaged) {
        const Result run = Tool("make --csv '" + Put("bad.csv", c.input) + "' '" + PathOf("n.tum") + "'");
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(PathOf("n.tum")));
    }
}

#ifdef TUMO_HAVE_SWORD
TEST_F(TumoVerses, MakeFromAnInstalledBible)
{
    // Each case needs its module installed, and must give a file of exactly one verse.
    for (const VerseCase& c : kVerses) {
        ASSERT_EQ(Tool("make --sword " + std::string(c.module) + " --refs '" + c.asked + "' '" + PathOf("v.tum") + "'").code, 0)
            << c.asked;
        EXPECT_EQ(Tool("dump '" + PathOf("v.tum") + "'").out, std::string(c.reference) + "\n" + c.text + "\n");
    }

    // Psalms takes the indexes 0 to 2460 and Proverbs 2461 to 3375, so the numbering runs on from
    // one book to the next and index 3376 must not exist.
    ASSERT_EQ(Tool("make --sword engKJV2006eb --books Psalms,Proverbs '" + PathOf("v.tum") + "'").code, 0);
    const Result list = Tool("list '" + PathOf("v.tum") + "'");
    EXPECT_EQ(list.out.substr(0, 13), "0\tPsalms 1:1\n");
    // The newline in front ties the index to the start of a line, so that it cannot match the tail
    // of a longer number.
    EXPECT_NE(list.out.find("\n2460\tPsalms 150:6\n2461\tProverbs 1:1\n"), std::string::npos);
    EXPECT_NE(list.out.find("\n3375\tProverbs 31:31\n"), std::string::npos);
    EXPECT_EQ(list.out.find("\n3376\t"), std::string::npos);

    EXPECT_NE(Tool("bibles").out.find("engKJV2006eb\ten\tKing James Version\n"), std::string::npos);

    // In the last two cases the first book or reference is good and the second is not: one bad
    // item fails the whole command, and no file is written.
    const struct {
        const char* args;
        const char* message;
    } errors[] = {
        {"--sword NoSuchBible", "no Bible named NoSuchBible"},
        {"--sword engKJV2006eb --books 'Psalms,Tobit'", "engKJV2006eb has no book Tobit"},
        {"--sword engKJV2006eb --refs 'John 3:16; John 30:1'", "engKJV2006eb has no verse John 30:1"},
    };
    for (const auto& c : errors) {
        const Result run = Tool("make " + std::string(c.args) + " '" + PathOf("n.tum") + "'");
        EXPECT_EQ(run.code, 1) << c.args;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(PathOf("n.tum"))) << c.args;
    }
    // --books without --sword is a mistake in the command line, hence 2 and not 1.
    EXPECT_EQ(Tool("make --books Psalms '" + PathOf("n.tum") + "'").code, 2);
}
#endif

} // namespace
