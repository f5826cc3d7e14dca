// tumo-verses: makes, shows, lists and dumps Tumo verse files from the command line.
// Text on the terminal and in text files is UTF-8; a verse file holds Windows-1252 when all of
// its texts fit, else UTF-8 (marked after its display options).

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "core/verse.h"
#include "core/versefile.h"
#include "core/versesource.h"
#ifdef TUMO_HAVE_SWORD
#include "core/bible/bible.h"
#endif
#include "platform/base/codepage.h"
#include "platform/base/translate.h"

namespace {

// Turns the command line into one Args, then passes it to the function of the command named, whose
// return value becomes the exit status: 0, EXIT_BAD_FILE or EXIT_USAGE. Each failure prints its
// message on standard error where it is found, so the callers only hand the status on. The
// commands that read a verse file open it through a FileCloser, while make gathers its verses in
// memory and writes the target as its last step. Standard output is buffered and its errors are
// checked once, after the command has returned.
constexpr int EXIT_BAD_FILE = 1;
// Kept apart from EXIT_BAD_FILE so that a script can tell a wrong command line from a file that
// could not be used.
constexpr int EXIT_USAGE = 2;

// The help in pieces, so that each piece is one text whether or not Bibles are built in.
const char USAGE_COMMANDS[] = TR_NOOP(
    "Usage: tumo-verses COMMAND [OPTIONS] FILE [ARG]\n"
    "\n"
    "Commands:\n"
    "  make FILE [INPUT]   make the verse file FILE from the text INPUT (standard input\n"
    "                      when INPUT is missing or \"-\")\n"
    "  show FILE [INDEX]   print verse INDEX (from 0), or one at random as Tumo picks it\n"
    "  list FILE           print the index and reference of every verse\n"
    "  dump FILE           print all verses as text, in the form make reads\n"
    "  info FILE           print the number of verses, the encoding and the display options\n");
#ifdef TUMO_HAVE_SWORD
const char USAGE_BIBLES[] = TR_NOOP(
    "  bibles              print the name, language and description of every installed\n"
    "                      Bible (SWORD module)\n");
#endif
const char USAGE_MAKE[] = TR_NOOP(
    "\n"
    "Text form (UTF-8): records separated by lines holding only \"%\"; the first line of a\n"
    "record is the reference, the lines after it are the verse text.\n"
    "\n"
    "Options of make:\n"
    "  --fortune FORTUNES  make one verse of each entry of the fortune file FORTUNES (in\n"
    "                      place of INPUT); its reference is the file's name and the\n"
    "                      entry's number (\"tang300 1\"); terminal colours are dropped\n"
    "  --title             with --fortune: the entry's first line is the reference\n"
    "  --csv TABLE         make one verse of each row of the CSV file TABLE (in place of\n"
    "                      INPUT; a .tsv file is read as TSV): the first column the\n"
    "                      reference, the second the text; a first row reading\n"
    "                      \"reference\" and \"text\" is skipped\n");
#ifdef TUMO_HAVE_SWORD
const char USAGE_SWORD[] = TR_NOOP(
    "  --sword MODULE      make the verse file of the installed Bible MODULE (in place of\n"
    "                      INPUT): all of it, or what --books and --refs name\n"
    "  --books LIST        with --sword: the books of LIST (\"Psalms,Proverbs\")\n"
    "  --refs LIST         with --sword: the verses of LIST (\"John 3:16-18; Rom 8:28\")\n");
#endif
const char USAGE_OPTIONS[] = TR_NOOP(
    "  --encoding ENC      write the texts in ENC, windows-1252 or utf-8 (default:\n"
    "                      Windows-1252 when every text fits, else UTF-8)\n"
    "  --random            show the verses in random order (default: file order)\n"
    "  --in-order          show the verses in file order\n"
    "  --minutes N         show a verse every N minutes, 0 to 9999 (default: 60)\n"
    "  --on-top            the verse window stays on top (default)\n"
    "  --not-on-top        the verse window does not stay on top\n"
    "\n"
    "  --help              print this help\n");

// Returns the status as well as printing, so that a check can be written as "return Usage(...)".
// The problem is put in through %s and must already be translated and formatted.
int Usage(const char* pszProblem)
{
    std::fputs(TrF("tumo-verses: %s\nTry 'tumo-verses --help'.\n", pszProblem), stderr);
    return EXIT_USAGE;
}

// The path goes in as an argument, never as part of the format, so a file name holding "%" prints
// as it is.
int FileError(const std::string& strPath, const char* pszProblem)
{
    std::fprintf(stderr, "tumo-verses: %s: %s\n", strPath.c_str(), pszProblem);
    return EXIT_BAD_FILE;
}

// Accepts 1 to nMax ASCII digits and nothing else. Signs and spaces, which strtoull would let
// through ("-1" would wrap to a huge number), are refused here, and the length limit keeps the
// later conversion from overflowing. Leading zeros count towards the length.
bool IsDigits(std::string_view s, size_t nMax)
{
    if (s.empty() || s.size() > nMax)
        return false;
    for (const char ch : s) {
        if (ch < '0' || ch > '9')
            return false;
    }
    return true;
}

// Writes one record in the text form that make reads: the reference line, then the text. An empty
// text adds no line at all, so the record is then the reference alone. The length is passed to
// fwrite, so nothing in the text is taken as a format.
void PrintRecord(const CString& strReference, const CString& strText)
{
    std::string out = strReference.str();
    out += '\n';
    if (!strText.IsEmpty()) {
        out += strText.str();
        out += '\n';
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
}

// What the command line gave. An empty string means that the option was not given; this holds
// because Run refuses an empty value for each of the options stored as strings here.
struct Args {
    std::vector<std::string> operands;
    DisplayOptions options;
    // Run sets this for make's options and tests it for the other commands. It does not record
    // which option it was, which is why the message there names them all.
    bool bMakeOptions = false;  // an option that only make takes was given
    std::string strFortunes;    // --fortune
    std::string strCsv;         // --csv
    std::string strSword;       // --sword
    std::string strBooks;       // --books
    std::string strRefs;        // --refs
    bool bTitle = false;
    std::string strEncoding;    // --encoding, as given
};

// Reads a whole input into text, with "-" standing for standard input. On failure the message has
// already been printed, so the caller only returns its status.
bool ReadInput(const std::string& strInput, std::string& text)
{
    FILE* pIn = strInput == "-" ? stdin : std::fopen(strInput.c_str(), "rb");
    if (!pIn) {
        FileError(strInput, std::strerror(errno));
        return false;
    }
    const bool bRead = ReadWholeStream(pIn, text);
    // Only a stream opened here is closed; standard input belongs to the program.
    if (pIn != stdin)
        std::fclose(pIn);
    if (!bRead)
        FileError(strInput, Tr("could not be read"));
    return bRead;
}

// Ignores the case of ASCII letters, so "A.TSV" ends with ".tsv". The length is compared first,
// since for a shorter string the start of the comparison would lie before its first character.
// With "x.tsv" and ".tsv" the comparison starts at 5 - 4 = 1.
bool EndsWith(const std::string& s, const char* pszSuffix)
{
    const size_t n = std::strlen(pszSuffix);
    return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, pszSuffix) == 0;
}

#ifdef TUMO_HAVE_SWORD
int ReadSword(const Args& args, VerseArray& verses)
{
    const BibleRead read = ReadBible(args.strSword, verses, args.strBooks, args.strRefs);
    switch (read.result) {
    case BibleRead::Ok:
        return 0;
    case BibleRead::NoModule:
        std::fputs(TrF("tumo-verses: no Bible named %s is installed (see tumo-verses bibles)\n", read.what.c_str()),
                   stderr);
        break;
    case BibleRead::NoBook:
        std::fputs(TrF("tumo-verses: %s has no book %s\n", args.strSword.c_str(), read.what.c_str()), stderr);
        break;
    case BibleRead::NoReference:
        std::fputs(TrF("tumo-verses: %s has no verse %s\n", args.strSword.c_str(), read.what.c_str()), stderr);
        break;
    }
    return EXIT_BAD_FILE;
}
#endif

// Checks the whole combination of options and operands before it reads any input, and writes the
// target only when the verses are complete. A wrong option, unreadable input or a text that does
// not fit therefore ends the run before the target is touched.
int Make(const Args& args)
{
    const bool bFortune = !args.strFortunes.empty();
    const bool bCsv = !args.strCsv.empty();
    const bool bSword = !args.strSword.empty();
    // The flags add up as integers: --fortune with --csv gives 1 + 1 + 0 = 2 and is refused.
    if (bFortune + bCsv + bSword > 1)
        return Usage(Tr("make takes one of --fortune, --csv and --sword"));
    const bool bOther = bFortune || bCsv || bSword;
    // An input named by an option takes the place of the INPUT operand, so just the target may
    // remain. "make a.tum in.txt" has two operands and passes; with --csv added it is refused.
    if (args.operands.empty() || args.operands.size() > (bOther ? 1 : 2))
        return Usage(!bOther    ? Tr("make takes the verse file to make and at most one input file")
                     : bFortune ? Tr("make --fortune takes the verse file to make")
                     : bCsv     ? Tr("make --csv takes the verse file to make")
                                : Tr("make --sword takes the verse file to make"));
    if (args.bTitle && !bFortune)
        return Usage(Tr("--title goes with --fortune"));
    if ((!args.strBooks.empty() || !args.strRefs.empty()) && !bSword)
        return Usage(Tr("--books and --refs go with --sword"));
    // The names are compared exactly, so "UTF-8" in capitals is refused.
    if (!args.strEncoding.empty() && args.strEncoding != "utf-8" && args.strEncoding != "windows-1252")
        return Usage(Tr("--encoding takes utf-8 or windows-1252"));
    const std::string& strPath = args.operands[0];

    VerseArray verses;
    std::string strInput;
    // In a build without SWORD, Run rejects --sword as unknown, so strSword stays empty and this
    // branch is not taken.
    if (bSword) {
#ifdef TUMO_HAVE_SWORD
        // The module's name stands in for the input's name in the messages below.
        strInput = args.strSword;
        if (const int rc = ReadSword(args, verses))
            return rc;
#endif
    } else {
        // The option's file comes first, then the second operand, then standard input. An option's
        // value may be "-" too: "--csv -" reads the table from standard input.
        strInput = bFortune ? args.strFortunes : bCsv ? args.strCsv : args.operands.size() == 2 ? args.operands[1] : "-";
        std::string text;
        if (!ReadInput(strInput, text))
            return EXIT_BAD_FILE;
        if (bCsv) {
            // The file's name alone decides the separator, so a table from standard input ("-") is
            // read with commas.
            const TableProblem problem =
                ParseTable(text, EndsWith(strInput, ".tsv") ? '\t' : ',', TableHeader::Auto, verses);
            if (problem.kind == TableProblem::NoText) {
                std::fputs(TrF("tumo-verses: %s: line %d: the row has no text\n", strInput.c_str(), problem.line),
                           stderr);
                return EXIT_BAD_FILE;
            }
            if (problem.kind == TableProblem::UnclosedQuote) {
                std::fputs(TrF("tumo-verses: %s: line %d: a quote is not closed\n", strInput.c_str(), problem.line),
                           stderr);
                return EXIT_BAD_FILE;
            }
        } else {
            // The base name becomes part of each reference: "/usr/share/fortunes/tang300" gives
            // "tang300 1" for the first entry.
            verses = bFortune ? ParseFortunes(text, PathBaseName(strInput), args.bTitle) : ParseRecords(text);
        }
    }
    // An input that was read without error can still give no verses; stopping here keeps an empty
    // file from replacing the target.
    if (verses.GetSize() == 0)
        return FileError(strInput, Tr("holds no verses"));
    // Without --encoding this is Windows1252 too, and nothing here checks whether the texts fit.
    // The change to UTF-8 that the help describes is left to the call that writes the file.
    const VerseEncoding encoding = args.strEncoding == "utf-8" ? VerseEncoding::Utf8 : VerseEncoding::Windows1252;
    // Asked for by name, Windows-1252 is a demand and not a preference, so a text that does not
    // fit is an error that names the verse. The result is an index from 0, so 0 is a find and only
    // a negative value means that all texts fit.
    if (args.strEncoding == "windows-1252") {
        const int nBeyond = FindVerseBeyondWindows1252(verses);
        if (nBeyond >= 0) {
            std::fputs(TrF("tumo-verses: %s: verse %d (%s) holds characters that Windows-1252 lacks\n",
                           strInput.c_str(), nBeyond, verses[nBeyond].reference.c_str()),
                       stderr);
            return EXIT_BAD_FILE;
        }
    }

    // Failed leaves the switch for the message below it; the other two results return from inside.
    switch (ReplaceVerseFileNative(strPath, verses, args.options, encoding)) {
    case VerseSave::Saved:
        return 0;
    case VerseSave::CannotOpen:
        std::fputs(TrF("tumo-verses: Couldn't open %s\n", strPath.c_str()), stderr);
        return EXIT_BAD_FILE;
    case VerseSave::Failed:
        break;
    }
    std::fputs(TrF("tumo-verses: Couldn't save %s\n", strPath.c_str()), stderr);
    return EXIT_BAD_FILE;
}

#ifdef TUMO_HAVE_SWORD
// Prints one module a line with tabs between the fields, so that a script can split a description
// that holds spaces.
int Bibles(const Args& args)
{
    if (!args.operands.empty())
        return Usage(Tr("bibles takes no argument"));
    for (const BibleModule& module : ListBibles())
        std::printf("%s\t%s\t%s\n", module.name.c_str(), module.language.c_str(), module.description.c_str());
    return 0;
}
#endif

// Closes the file on every way out of the function that holds it, the early error returns
// included. A null pFile is allowed, so the result of fopen can be stored before it is tested.
// Don't copy one: both copies would close the same FILE.
struct FileCloser {
    FILE* pFile;
    ~FileCloser()
    {
        if (pFile)
            std::fclose(pFile);
    }
};

// Gives the translated message for a failed read. Callers ask only after a failure, so Ok has no
// text and gives the empty string.
const char* ReadProblem(VerseRead result)
{
    switch (result) {
    case VerseRead::Ok:
        break;
    case VerseRead::NotVerseFile:
        return Tr("Doesn't seem to be a valid Tumo file.");
    case VerseRead::Damaged:
        return Tr(VERSE_FILE_DAMAGED_TEXT);
    case VerseRead::OutOfMemory:
        return Tr("out of memory");
    }
    return "";
}

// Reads the header, one index entry and one verse instead of loading the whole file as ReadWhole
// does.
int Show(const Args& args)
{
    if (args.operands.empty() || args.operands.size() > 2)
        return Usage(Tr("show takes the verse file and at most one index"));
    const std::string& strPath = args.operands[0];
    // Ten digits are enough for the largest 32-bit count, 4294967295.
    if (args.operands.size() == 2 && !IsDigits(args.operands[1], 10))
        return Usage(Tr("the index must be a number from 0"));

    FileCloser file{std::fopen(strPath.c_str(), "rb")};
    if (!file.pFile)
        return FileError(strPath, std::strerror(errno));
    DWORD nCount = 0;
    VerseRead result = ReadVerseHeader(file.pFile, nCount);
    if (result != VerseRead::Ok)
        return FileError(strPath, ReadProblem(result));
    // Must come before the code below, which divides by nCount and prints nCount - 1.
    if (nCount == 0)
        return FileError(strPath, Tr("holds no verses"));

    DWORD nIndex = 0;
    if (args.operands.size() == 2) {
        // Compared in 64 bits before it is narrowed, since ten digits can exceed a DWORD:
        // 4294967296 cast first would become 0 and show the wrong verse.
        const unsigned long long n = std::strtoull(args.operands[1].c_str(), nullptr, 10);
        if (n >= nCount) {
            // nCount is passed once more ahead of the format's arguments to choose the plural
            // form, which a translation may need although both English forms are the same. A file
            // of 3 verses prints "0 to 2".
            std::fputs(TrNF("tumo-verses: %s: no verse %s; the file has %u (0 to %u)\n",
                            "tumo-verses: %s: no verse %s; the file has %u (0 to %u)\n", nCount, strPath.c_str(),
                            args.operands[1].c_str(), nCount, nCount - 1),
                       stderr);
            return EXIT_BAD_FILE;
        }
        nIndex = static_cast<DWORD>(n);
    } else {
        // As the display picks at random: rand() seeded once with the time, modulo the count.
        std::srand(static_cast<unsigned>(std::time(nullptr)));
        // The remainder keeps the index within 0 to nCount - 1: a random 17 with 5 verses shows
        // verse 2.
        nIndex = static_cast<DWORD>(std::rand()) % nCount;
    }

    VerseIndexEntry entry;
    Verse verse;
    // The entry tells where the verse lies, so the verse is read only when the entry was. result
    // keeps the first failure for the single check after both reads.
    result = ReadIndexEntry(file.pFile, nIndex, entry);
    if (result == VerseRead::Ok)
        result = ReadVerseAt(file.pFile, nCount, entry, verse.reference, verse.text);
    if (result != VerseRead::Ok)
        return FileError(strPath, ReadProblem(result));
    PrintRecord(verse.reference, verse.text);
    return 0;
}

// Loads every verse, or prints the problem and returns a nonzero status. Its callers print only
// after it succeeds, so a damaged file gives an error and not half a listing. Leave pOptions and
// pEncoding null where they are not wanted.
int ReadWhole(const std::string& strPath, VerseArray& verses, DisplayOptions* pOptions = nullptr,
              VerseEncoding* pEncoding = nullptr)
{
    FileCloser file{std::fopen(strPath.c_str(), "rb")};
    if (!file.pFile)
        return FileError(strPath, std::strerror(errno));
    VerseIndexArray entries;
    if (!ReadVerseFile(file.pFile, entries, verses, pOptions, pEncoding)) {
        // Tell a wrong magic from damage for the user; the whole-file reader does not.
        DWORD nCount = 0;
        // Any header result other than NotVerseFile is reported as damage. That includes Ok: the
        // header can be good while the whole file still fails to read.
        return FileError(strPath, ReadProblem(ReadVerseHeader(file.pFile, nCount) == VerseRead::NotVerseFile
                                                  ? VerseRead::NotVerseFile
                                                  : VerseRead::Damaged));
    }
    return 0;
}

// The numbers printed start at 0 and are the ones that show takes as its INDEX.
int List(const Args& args)
{
    if (args.operands.size() != 1)
        return Usage(Tr("list takes one verse file"));
    VerseArray verses;
    if (const int rc = ReadWhole(args.operands[0], verses))
        return rc;
    for (int i = 0; i < verses.GetSize(); ++i)
        std::printf("%d\t%s\n", i, verses[i].reference.c_str());
    return 0;
}

int Dump(const Args& args)
{
    if (args.operands.size() != 1)
        return Usage(Tr("dump takes one verse file"));
    VerseArray verses;
    if (const int rc = ReadWhole(args.operands[0], verses))
        return rc;
    for (int i = 0; i < verses.GetSize(); ++i) {
        // The "%" line stands between records, not after the last: three verses give two such
        // lines. fputs takes no format, so a single "%" is enough.
        if (i > 0)
            std::fputs("%\n", stdout);
        PrintRecord(verses[i].reference, verses[i].text);
    }
    return 0;
}

// The labels and values are not passed through Tr, so a script finds the same words in every
// language.
int Info(const Args& args)
{
    if (args.operands.size() != 1)
        return Usage(Tr("info takes one verse file"));
    VerseArray verses;
    DisplayOptions options;
    VerseEncoding encoding = VerseEncoding::Windows1252;
    if (const int rc = ReadWhole(args.operands[0], verses, &options, &encoding))
        return rc;
    std::printf("verses: %d\nencoding: %s\norder: %s\nminutes: %s\non top: %s\n", verses.GetSize(),
                encoding == VerseEncoding::Utf8 ? "UTF-8" : "Windows-1252",
                options.randomOrder ? "random" : "file order", GetMinutesText(options).c_str(),
                options.alwaysOnTop ? "yes" : "no");
    return 0;
}

// A write to standard output that failed (a full disk, a closed file) is an error: a script's
// copy must not be cut short in silence. A closed pipe has ended the program already by SIGPIPE.
int FinishOutput(int rc)
{
    // Cleared so that a value left by some earlier call is not reported. If the flush succeeds and
    // only ferror tells of an earlier failed write, errno can still be 0, and the general text is
    // used instead.
    errno = 0;
    // The flush brings out errors of data still in the buffer; ferror remembers those of earlier
    // writes, whose results the commands do not check.
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0)
        return rc;
    std::fputs(TrF("tumo-verses: write error: %s\n",
                   errno ? std::strerror(errno) : Tr("standard output could not be written")),
               stderr);
    // A command that had already failed keeps its own status, so 2 stays 2; only a success turns
    // into EXIT_BAD_FILE.
    return rc != 0 ? rc : EXIT_BAD_FILE;
}

// Reads all arguments first and chooses the command afterwards, so options may stand before or
// after the command and its operands: "--random make a.tum" works like "make a.tum --random".
int Run(int argc, char** argv)
{
    Args args;
    // The defaults are set before the loop so that options overwrite them; where an option is
    // repeated or contradicted, the last one counts.
    args.options.alwaysOnTop = 1;
    SetMinutesText(args.options, "60");

    std::string strCommand;
    bool bOptionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A lone "-" has size 1 and so falls through to the operands, where make takes it as
        // standard input.
        if (!bOptionsEnd && arg.size() > 1 && arg[0] == '-') {
            if (arg == "--help" || arg == "-h") {
                std::fputs(Tr(USAGE_COMMANDS), stdout);
#ifdef TUMO_HAVE_SWORD
                std::fputs(Tr(USAGE_BIBLES), stdout);
#endif
                std::fputs(Tr(USAGE_MAKE), stdout);
#ifdef TUMO_HAVE_SWORD
                std::fputs(Tr(USAGE_SWORD), stdout);
#endif
                std::fputs(Tr(USAGE_OPTIONS), stdout);
                // Ends at once, so --help needs no command and the arguments after it are not
                // looked at.
                return 0;
            } else if (arg == "--") {
                // Everything after "--" is a command or an operand, which allows file names that
                // begin with a dash: "make -- -a.tum".
                bOptionsEnd = true;
            } else if (arg == "--random" || arg == "--in-order") {
                args.options.randomOrder = arg == "--random";
                args.bMakeOptions = true;
            } else if (arg == "--on-top" || arg == "--not-on-top") {
                args.options.alwaysOnTop = arg == "--on-top";
                args.bMakeOptions = true;
            } else if (arg == "--fortune" || arg == "--encoding" || arg == "--csv"
#ifdef TUMO_HAVE_SWORD
                       || arg == "--sword" || arg == "--books" || arg == "--refs"
#endif
            ) {
                if (i + 1 >= argc)
                    return Usage(TrF("%s takes a value", std::string(arg).c_str()));
                // A reference to the chosen field, so that the value is fetched and checked in one
                // place. The SWORD names can stand here in any build, because the condition above
                // lets them in only where they are supported.
                std::string& strValue = arg == "--fortune" ? args.strFortunes
                                        : arg == "--encoding" ? args.strEncoding
                                        : arg == "--csv"      ? args.strCsv
                                        : arg == "--sword"    ? args.strSword
                                        : arg == "--books"    ? args.strBooks
                                                              : args.strRefs;
                // Stepping i past the value keeps the loop from reading it again as an option or
                // operand. The value is taken as it is, even with a dash in front.
                strValue = argv[++i];
                // An empty value would look the same as an option that was not given, and would
                // then be ignored without a word.
                if (strValue.empty())
                    return Usage(TrF("%s takes a value", std::string(arg).c_str()));
                args.bMakeOptions = true;
            } else if (arg == "--title") {
                args.bTitle = true;
                args.bMakeOptions = true;
            } else if (arg == "--minutes") {
                // The limit of four digits is what enforces the range, as no number of four digits
                // exceeds 9999.
                if (i + 1 >= argc || !IsDigits(argv[i + 1], 4))
                    return Usage(Tr("--minutes takes a number from 0 to 9999"));
                SetMinutesText(args.options, argv[++i]);
                args.bMakeOptions = true;
            } else {
                return Usage(TrF("unknown option %s", std::string(arg).c_str()));
            }
        } else if (strCommand.empty()) {
            // The first argument that is not an option is the command; the later ones are its
            // operands, in order.
            strCommand = arg;
        } else {
            args.operands.emplace_back(arg);
        }
    }

    if (strCommand.empty())
        return Usage(Tr("no command given"));
    // make has to be handled before the test of bMakeOptions, which refuses its options for every
    // other command. That test also comes before the command's name is checked, so an unknown
    // command with --random gets the message about make.
    if (strCommand == "make")
        return Make(args);
    if (args.bMakeOptions)
        return Usage(Tr("--random, --in-order, --minutes, --on-top, --not-on-top, --fortune, --title, --csv, "
                        "--sword, --books, --refs and --encoding go with make only"));
    if (strCommand == "show")
        return Show(args);
    if (strCommand == "list")
        return List(args);
    if (strCommand == "dump")
        return Dump(args);
    if (strCommand == "info")
        return Info(args);
#ifdef TUMO_HAVE_SWORD
    if (strCommand == "bibles")
        return Bibles(args);
#endif
    return Usage(TrF("unknown command %s", strCommand.c_str()));
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before Run, which translates the help and the error messages as it prints them.
    InitTranslations();
    const int rc = Run(argc, argv);
    // Run returns here for every outcome, help and usage errors included, so the check of standard
    // output covers them all.
    return FinishOutput(rc);
}
