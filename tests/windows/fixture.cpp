/*
 * Gives every window test a private world and the tools to act in it. SetUp makes a temporary
 * directory the working directory and the home of config and cache, and the file helpers build
 * their paths on it, so they need SetUp first. RunMain scripts what happens inside the main
 * window, then blocks until that window closes. Answers to boxes, menus and dialogs are queued on
 * the shared desktop before the action that raises them, and TearDown checks the queue before it
 * puts the process back as it was.
 */
#include "tests/windows/fixture.h"

#include <QWidget>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "core/versefile.h"
#include "display/MainDlg.h"
#include "platform/base/profile.h"
#include "res/resource.h"
#include "tests/core/verse_files.h"
#include "tests/support/driver.h"

void WindowTest::SetUp()
{
    m_oldDir = std::filesystem::current_path();
    std::random_device rd;
    // The random number keeps test processes running at the same time out of each other's
    // directories.
    m_dir = std::filesystem::temp_directory_path() / ("tumo-window-" + std::to_string(rd()));
    std::filesystem::create_directories(m_dir);
    std::filesystem::current_path(m_dir);
    // The user's own autostart folder stays out of reach.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // An unset variable and an empty one are kept apart, so that TearDown can unset the first and
    // set the second. The value is copied because setenv may invalidate the pointer getenv
    // returned.
    m_oldConfigHome = config ? std::optional<std::string>(config) : std::nullopt;
    setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
    // So do the user's cache (the Bibles Add From File keeps).
    const char* cache = std::getenv("XDG_CACHE_HOME");
    m_oldCacheHome = cache ? std::optional<std::string>(cache) : std::nullopt;
    setenv("XDG_CACHE_HOME", (m_dir / "cache").c_str(), 1);
}

void WindowTest::TearDown()
{
    desktop.VerifyAllUsed();
    if (m_oldConfigHome)
        setenv("XDG_CONFIG_HOME", m_oldConfigHome->c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    if (m_oldCacheHome)
        setenv("XDG_CACHE_HOME", m_oldCacheHome->c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
    // The process leaves the directory before it is deleted, since some systems refuse to remove a
    // current directory. With the error_code a failed removal does not throw.
    std::filesystem::current_path(m_oldDir);
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
}

std::string WindowTest::Path(const std::string& name) const { return (m_dir / name).string(); }

std::string WindowTest::WriteVerses(const std::string& name, const std::vector<TestVerse>& verses, bool random,
                                    const char* minutes, bool onTop)
{
    VerseArray list;
    for (const TestVerse& v : verses) {
        CString text(v.text);
        // The list takes "\r\n" breaks, so "a\nb" goes in as "a\r\nb". Pass plain "\n" only: a
        // "\r\n" would end up as "\r\r\n".
        text.Replace("\n", "\r\n");
        list.Add(Verse{CString(v.reference), text});
    }
    DisplayOptions options;
    options.randomOrder = random ? 1 : 0;
    SetMinutesText(options, minutes);
    options.alwaysOnTop = onTop ? 1 : 0;
    const std::string path = Path(name);
    EXPECT_EQ(ReplaceVerseFileNative(path, list, options), VerseSave::Saved);
    return path;
}

void WindowTest::WriteFile(const std::string& name, const std::string& bytes) const
{
    std::ofstream(Path(name), std::ios::binary) << bytes;
}

// A missing file reads as an empty string; use Exists to tell the two apart.
std::string WindowTest::ReadFile(const std::string& name) const
{
    std::ifstream in(Path(name), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool WindowTest::Exists(const std::string& name) const { return std::filesystem::exists(m_dir / name); }

VerseFileContents WindowTest::ReadVerseFileBack(const std::string& path)
{
    const WholeVerseFile whole = ReadWholeVerseFile(path);
    VerseFileContents contents;
    contents.read = whole.read;
    contents.options = whole.options;
    for (int i = 0; i < whole.verses.GetSize(); ++i)
        contents.verses.push_back({whole.verses[i].reference.str(), whole.verses[i].text.str()});
    return contents;
}

void WindowTest::ExpectFurniture(HWND h, const std::vector<Furniture>& controls)
{
    for (const Furniture& c : controls) {
        SCOPED_TRACE(c.id);
        const QWidget* w = driver::Widget(h, c.id);
        if (c.width) {
            EXPECT_EQ(w->width(), c.width);
            EXPECT_EQ(w->height(), c.height);
        }
        driver::Hover(h, c.id);
        desktop.Advance(600);  // past the delays of a first and of a next tip
        EXPECT_EQ(driver::TipText(), c.tip);
    }
}

std::string WindowTest::Setting(const char* key, const char* section) const
{
    char buffer[1024];
    // The default "<missing>" lets a test tell an absent key from one with an empty value.
    GetPrivateProfileStringA(section, key, "<missing>", buffer, sizeof buffer, Path("tumo.ini").c_str());
    return buffer;
}

// Replaces the whole settings file, so other keys and sections written before are lost.
void WindowTest::WriteSettings(const std::string& fileName, const std::string& lastVerse)
{
    WriteFile("tumo.ini", "[Tumo]\nFileName=" + fileName + "\nLastVerse=" + lastVerse + "\n");
}

namespace {

// Low byte first: 258 (0x0102) becomes 02 01 00 00. Bits above the 32nd are dropped.
void PutU32(std::string& out, unsigned long long value)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

std::string VerseFileBytes(const std::vector<TestVerse>& verses, bool random, const std::string& minutesField,
                           bool onTop, long long count)
{
    std::string bytes;
    PutU32(bytes, VERSE_FILE_MAGIC);
    PutU32(bytes, count < 0 ? verses.size() : static_cast<unsigned long long>(count));
    std::string data;
    for (const TestVerse& v : verses) {
        PutU32(bytes, v.reference.size());
        PutU32(bytes, v.text.size());
        // The offset counts from the start of the data, not of the file, and is taken before this
        // verse is appended. {"Ref 0", "zero"} then {"Ref 1", "one"} give the records 5, 4, 0 and
        // 5, 3, 9.
        PutU32(bytes, data.size());
        data += v.reference + v.text;
    }
    bytes += data;
    bytes += random ? '\1' : '\0';
    // Padded with zero bytes or cut to exactly five: "60" gets three zeros, "1234567" becomes
    // "12345".
    bytes += (minutesField + std::string(5, '\0')).substr(0, 5);
    bytes += onTop ? '\1' : '\0';
    return bytes;
}

std::string WindowTest::WriteRawVerses(const std::string& name, const std::vector<TestVerse>& verses, bool random,
                                       const std::string& minutesField, bool onTop, long long count)
{
    WriteFile(name, VerseFileBytes(verses, random, minutesField, onTop, count));
    return Path(name);
}

INT_PTR WindowTest::RunMain(std::function<void(HWND)> action)
{
    desktop.OnDialog("Tumo (Version 1.0)", std::move(action));
    CMainDlg dlg;
    return RunAsMain(dlg);
}

INT_PTR WindowTest::RunAsMain(CDialog& main)
{
    app.m_pMainWnd = &main;
    const INT_PTR result = main.DoModal();
    // Cleared because the dialog may be a local of the caller, as in RunMain, while the
    // application object lives on.
    app.m_pMainWnd = nullptr;
    return result;
}

std::string WindowTest::RunningTip(HWND main) const
{
    const auto due = desktop.TimerDue(main, DISPLAY_TIMER_ID);
    if (!due)
        return "Tumo Started";  // no time to tell
    const std::time_t at = desktop.Wall(*due);
    std::tm local{};
    localtime_r(&at, &local);
    char clock[16], weekday[16];
    std::strftime(clock, sizeof clock, "%H:%M", &local);
    std::strftime(weekday, sizeof weekday, "%A", &local);
    // The day of the timer against the day now, counted on the calendar.
    const std::time_t now = desktop.Wall(desktop.Now());
    std::tm today{};
    localtime_r(&now, &today);
    // Tomorrow is found by the calendar, as a day may last 23 or 25 hours when the clocks change.
    // mktime turns the 32nd of a month into the 1st of the next, noon keeps clear of the change,
    // and -1 lets it work out daylight saving itself.
    std::tm noon = today;
    noon.tm_hour = 12;
    noon.tm_mday += 1;
    noon.tm_isdst = -1;
    const std::time_t tomorrowNoon = std::mktime(&noon);
    std::tm tomorrow{};
    localtime_r(&tomorrowNoon, &tomorrow);
    // The day of the year alone would match across years, so the year is compared too.
    const auto same = [](const std::tm& a, const std::tm& b) { return a.tm_year == b.tm_year && a.tm_yday == b.tm_yday; };
    const std::string day = same(local, today) ? "" : same(local, tomorrow) ? "tomorrow " : std::string(weekday) + " ";
    return "Tumo Started\nNext verse " + day + "at " + clock;
}

void WindowTest::Quit(HWND main, bool running)
{
    if (running)
        desktop.ExpectBox("This will stop and close Tumo, continue?", IDYES, CString("Question"));
    driver::Click(main, IDCANCEL);
}

std::optional<UINT> WindowTest::Timer(HWND main, UINT_PTR id) const { return desktop.TimerInterval(main, id); }

void WindowTest::Tray(const char* item)
{
    desktop.ExpectMenu(item);
    desktop.TrayRightClick();
    driver::Process();
}

void WindowTest::NextPopup(std::function<void(HWND)> then)
{
    desktop.OnDialog("Tumo", [this, then](HWND h) {
        // Recorded before `then` runs, so `shown` keeps the verse the pop-up opened with even when
        // `then` steps to another.
        shown.push_back({driver::Text(h, IDC_REFERENCE), driver::Text(h, IDC_VERSE_TEXT)});
        if (then)
            then(h);
        driver::Click(h, IDC_CLOSE);
    });
}
