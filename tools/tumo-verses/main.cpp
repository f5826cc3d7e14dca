// tumo-verses: makes, shows, lists and dumps Tumo verse files from the command line.
// Text on the terminal and in text files is UTF-8; a verse file holds Windows-1252 when all of
// its texts fit, else UTF-8 (marked after its display options).

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "core/verse.h"
#include "core/versefile.h"
#include "platform/base/codepage.h"
#include "platform/base/translate.h"

namespace {

constexpr int EXIT_BAD_FILE = 1;
constexpr int EXIT_USAGE = 2;

const char USAGE[] = TR_NOOP(
    "Usage: tumo-verses COMMAND [OPTIONS] FILE [ARG]\n"
    "\n"
    "Commands:\n"
    "  make FILE [INPUT]   make the verse file FILE from the text INPUT (standard input\n"
    "                      when INPUT is missing or \"-\")\n"
    "  show FILE [INDEX]   print verse INDEX (from 0), or one at random as Tumo picks it\n"
    "  list FILE           print the index and reference of every verse\n"
    "  dump FILE           print all verses as text, in the form make reads\n"
    "  info FILE           print the number of verses, the encoding and the display options\n"
    "\n"
    "Text form (UTF-8): records separated by lines holding only \"%\"; the first line of a\n"
    "record is the reference, the lines after it are the verse text.\n"
    "\n"
    "Options of make:\n"
    "  --fortune FORTUNES  make one verse of each entry of the fortune file FORTUNES (in\n"
    "                      place of INPUT); its reference is the file's name and the\n"
    "                      entry's number (\"tang300 1\"); terminal colours are dropped\n"
    "  --title             with --fortune: the entry's first line is the reference\n"
    "  --encoding ENC      write the texts in ENC, windows-1252 or utf-8 (default:\n"
    "                      Windows-1252 when every text fits, else UTF-8)\n"
    "  --random            show the verses in random order (default: file order)\n"
    "  --in-order          show the verses in file order\n"
    "  --minutes N         show a verse every N minutes, 0 to 9999 (default: 60)\n"
    "  --on-top            the verse window stays on top (default)\n"
    "  --not-on-top        the verse window does not stay on top\n"
    "\n"
    "  --help              print this help\n");

int Usage(const char* pszProblem)
{
    std::fputs(TrF("tumo-verses: %s\nTry 'tumo-verses --help'.\n", pszProblem), stderr);
    return EXIT_USAGE;
}

int FileError(const std::string& strPath, const char* pszProblem)
{
    std::fprintf(stderr, "tumo-verses: %s: %s\n", strPath.c_str(), pszProblem);
    return EXIT_BAD_FILE;
}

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

bool ReadAll(FILE* pFile, std::string& strOut)
{
    char buffer[1 << 16];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), pFile)) > 0)
        strOut.append(buffer, n);
    return std::ferror(pFile) == 0;
}

using Lines = std::vector<std::string_view>;

// The groups of lines between lines holding only "%", each line without its "\r\n" or "\n". A
// group of no lines at all (from a leading, trailing or doubled "%") is left out.
std::vector<Lines> SplitRecords(std::string_view input)
{
    std::vector<Lines> records;
    if (input.empty())
        return records;
    if (input.back() == '\n')
        input.remove_suffix(1);
    Lines record;
    for (size_t pos = 0;;) {
        const size_t nl = input.find('\n', pos);
        std::string_view line = input.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line == "%") {
            if (!record.empty())
                records.push_back(std::move(record));
            record.clear();
        } else {
            record.push_back(line);
        }
        if (nl == std::string_view::npos)
            break;
        pos = nl + 1;
    }
    if (!record.empty())
        records.push_back(std::move(record));
    return records;
}

// Lines joined by "\n"; a text that is not UTF-8 is taken as Windows-1252.
CString JoinLines(Lines::const_iterator first, Lines::const_iterator last)
{
    std::string text;
    for (auto it = first; it != last; ++it) {
        if (it != first)
            text += '\n';
        text += *it;
    }
    return CString(Utf8OrCp1252(text));
}

// A record whose first line is the reference and the rest its text.
Verse TitledVerse(const Lines& record)
{
    return {JoinLines(record.begin(), record.begin() + 1), JoinLines(record.begin() + 1, record.end())};
}

// The text form: every record a titled verse.
VerseArray ParseRecords(std::string_view input)
{
    VerseArray verses;
    for (const Lines& record : SplitRecords(input))
        verses.Add(TitledVerse(record));
    return verses;
}

// A terminal's control sequences (ESC "[", parameters, one final byte), as fortune files colour
// their titles with.
std::string WithoutEscapes(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\x1B') {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '[') {
            i += 2;
            while (i < text.size() && !(text[i] >= 0x40 && text[i] <= 0x7E))
                ++i;
        } else {
            ++i;  // a two-byte escape: ESC and one character
        }
    }
    return out;
}

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

// A fortune file: every entry one verse, its blank lines at either end dropped. The reference is
// the collection's name and the entry's number from 1, or with bTitle the entry's first line.
VerseArray ParseFortunes(std::string_view input, const std::string& strCollection, bool bTitle)
{
    const std::string strPlain = WithoutEscapes(input);
    VerseArray verses;
    for (Lines record : SplitRecords(strPlain)) {
        while (!record.empty() && IsBlank(record.front()))
            record.erase(record.begin());
        while (!record.empty() && IsBlank(record.back()))
            record.pop_back();
        if (record.empty())
            continue;
        if (bTitle) {
            verses.Add(TitledVerse(record));
        } else {
            const std::string strReference = strCollection + " " + std::to_string(verses.GetSize() + 1);
            verses.Add({CString(strReference), JoinLines(record.begin(), record.end())});
        }
    }
    return verses;
}

std::string BaseName(const std::string& strPath)
{
    const size_t nSlash = strPath.rfind('/');
    return nSlash == std::string::npos ? strPath : strPath.substr(nSlash + 1);
}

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

struct Args {
    std::vector<std::string> operands;
    DisplayOptions options;
    bool bMakeOptions = false;  // an option that only make takes was given
    std::string strFortunes;    // --fortune
    bool bTitle = false;
    std::string strEncoding;    // --encoding, as given
};

int Make(const Args& args)
{
    const bool bFortune = !args.strFortunes.empty();
    if (args.operands.empty() || args.operands.size() > (bFortune ? 1 : 2))
        return Usage(bFortune ? Tr("make --fortune takes the verse file to make")
                              : Tr("make takes the verse file to make and at most one input file"));
    if (args.bTitle && !bFortune)
        return Usage(Tr("--title goes with --fortune"));
    if (!args.strEncoding.empty() && args.strEncoding != "utf-8" && args.strEncoding != "windows-1252")
        return Usage(Tr("--encoding takes utf-8 or windows-1252"));
    const std::string& strPath = args.operands[0];
    const std::string strInput = bFortune ? args.strFortunes : args.operands.size() == 2 ? args.operands[1] : "-";

    std::string text;
    FILE* pIn = strInput == "-" ? stdin : std::fopen(strInput.c_str(), "rb");
    if (!pIn)
        return FileError(strInput, std::strerror(errno));
    const bool bRead = ReadAll(pIn, text);
    if (pIn != stdin)
        std::fclose(pIn);
    if (!bRead)
        return FileError(strInput, Tr("could not be read"));

    VerseArray verses = bFortune ? ParseFortunes(text, BaseName(strInput), args.bTitle) : ParseRecords(text);
    if (verses.GetSize() == 0)
        return FileError(strInput, Tr("holds no verses"));
    const VerseEncoding encoding = args.strEncoding == "utf-8" ? VerseEncoding::Utf8 : VerseEncoding::Windows1252;
    if (args.strEncoding == "windows-1252") {
        const int nBeyond = FindVerseBeyondWindows1252(verses);
        if (nBeyond >= 0) {
            std::fputs(TrF("tumo-verses: %s: verse %d (%s) holds characters that Windows-1252 lacks\n",
                           strInput.c_str(), nBeyond, verses[nBeyond].reference.c_str()),
                       stderr);
            return EXIT_BAD_FILE;
        }
    }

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

struct FileCloser {
    FILE* pFile;
    ~FileCloser()
    {
        if (pFile)
            std::fclose(pFile);
    }
};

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

int Show(const Args& args)
{
    if (args.operands.empty() || args.operands.size() > 2)
        return Usage(Tr("show takes the verse file and at most one index"));
    const std::string& strPath = args.operands[0];
    if (args.operands.size() == 2 && !IsDigits(args.operands[1], 10))
        return Usage(Tr("the index must be a number from 0"));

    FileCloser file{std::fopen(strPath.c_str(), "rb")};
    if (!file.pFile)
        return FileError(strPath, std::strerror(errno));
    DWORD nCount = 0;
    VerseRead result = ReadVerseHeader(file.pFile, nCount);
    if (result != VerseRead::Ok)
        return FileError(strPath, ReadProblem(result));
    if (nCount == 0)
        return FileError(strPath, Tr("holds no verses"));

    DWORD nIndex = 0;
    if (args.operands.size() == 2) {
        const unsigned long long n = std::strtoull(args.operands[1].c_str(), nullptr, 10);
        if (n >= nCount) {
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
        nIndex = static_cast<DWORD>(std::rand()) % nCount;
    }

    VerseIndexEntry entry;
    Verse verse;
    result = ReadIndexEntry(file.pFile, nIndex, entry);
    if (result == VerseRead::Ok)
        result = ReadVerseAt(file.pFile, nCount, entry, verse.reference, verse.text);
    if (result != VerseRead::Ok)
        return FileError(strPath, ReadProblem(result));
    PrintRecord(verse.reference, verse.text);
    return 0;
}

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
        return FileError(strPath, ReadProblem(ReadVerseHeader(file.pFile, nCount) == VerseRead::NotVerseFile
                                                  ? VerseRead::NotVerseFile
                                                  : VerseRead::Damaged));
    }
    return 0;
}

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
        if (i > 0)
            std::fputs("%\n", stdout);
        PrintRecord(verses[i].reference, verses[i].text);
    }
    return 0;
}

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
    errno = 0;
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0)
        return rc;
    std::fputs(TrF("tumo-verses: write error: %s\n",
                   errno ? std::strerror(errno) : Tr("standard output could not be written")),
               stderr);
    return rc != 0 ? rc : EXIT_BAD_FILE;
}

int Run(int argc, char** argv)
{
    Args args;
    args.options.alwaysOnTop = 1;
    SetMinutesText(args.options, "60");

    std::string strCommand;
    bool bOptionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!bOptionsEnd && arg.size() > 1 && arg[0] == '-') {
            if (arg == "--help" || arg == "-h") {
                std::fputs(Tr(USAGE), stdout);
                return 0;
            } else if (arg == "--") {
                bOptionsEnd = true;
            } else if (arg == "--random" || arg == "--in-order") {
                args.options.randomOrder = arg == "--random";
                args.bMakeOptions = true;
            } else if (arg == "--on-top" || arg == "--not-on-top") {
                args.options.alwaysOnTop = arg == "--on-top";
                args.bMakeOptions = true;
            } else if (arg == "--fortune" || arg == "--encoding") {
                if (i + 1 >= argc)
                    return Usage(TrF("%s takes a value", std::string(arg).c_str()));
                (arg == "--fortune" ? args.strFortunes : args.strEncoding) = argv[++i];
                args.bMakeOptions = true;
            } else if (arg == "--title") {
                args.bTitle = true;
                args.bMakeOptions = true;
            } else if (arg == "--minutes") {
                if (i + 1 >= argc || !IsDigits(argv[i + 1], 4))
                    return Usage(Tr("--minutes takes a number from 0 to 9999"));
                SetMinutesText(args.options, argv[++i]);
                args.bMakeOptions = true;
            } else {
                return Usage(TrF("unknown option %s", std::string(arg).c_str()));
            }
        } else if (strCommand.empty()) {
            strCommand = arg;
        } else {
            args.operands.emplace_back(arg);
        }
    }

    if (strCommand.empty())
        return Usage(Tr("no command given"));
    if (strCommand == "make")
        return Make(args);
    if (args.bMakeOptions)
        return Usage(Tr("--random, --in-order, --minutes, --on-top, --not-on-top, --fortune, --title and "
                        "--encoding go with make only"));
    if (strCommand == "show")
        return Show(args);
    if (strCommand == "list")
        return List(args);
    if (strCommand == "dump")
        return Dump(args);
    if (strCommand == "info")
        return Info(args);
    return Usage(TrF("unknown command %s", strCommand.c_str()));
}

} // namespace

int main(int argc, char** argv)
{
    InitTranslations();
    const int rc = Run(argc, argv);
    return FinishOutput(rc);
}
