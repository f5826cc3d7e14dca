// Start-up of the main window and the settings file it reads and writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QIcon>
#include <QWidget>

#include "display/MainDlg.h"
#include "platform/qt/handles.h"
#include "res/resource.h"
#include "tests/support/driver.h"
#include "tests/windows/fixture.h"

namespace {

// Runs the main dialog as the program does and checks the window, the tray icon, the message boxes
// and the bytes of tumo.ini. Each test first writes its settings and verse files and sets the
// handler for the main window, then RunAsMain shows the dialog and returns when the handler has
// ended it. Checks on the window therefore stand inside the handler, and checks on what Quit left
// behind come after RunAsMain. The caption is the key by which the handler is matched to the
// window, so it has to equal the real title exactly.
const char kCaption[] = "Tumo (Version 1.0)";

// Adds nothing to WindowTest but a suite name of its own, which SettingsDirectoryTest also builds
// on.
class StartupTest : public WindowTest {};

TEST_F(StartupTest, FirstRunShowsAnEmptyStoppedWindowAndEscEndsWithoutSettingsFile)
{
    // Only stored here; it runs inside RunAsMain below. It must end the dialog itself, here with
    // Esc, or RunAsMain would not return.
    desktop.OnDialog(kCaption, [&](HWND h) {
        EXPECT_EQ(driver::Caption(h), kCaption);
        EXPECT_TRUE(driver::IsVisible(h));
        EXPECT_EQ(driver::Text(h, IDC_FILENAME), "");
        EXPECT_EQ(driver::Text(h, IDC_STATUS), "");
        EXPECT_EQ(driver::Text(h, IDC_START_STOP), "Start");
        EXPECT_TRUE(driver::HasFocus(h, IDOK)) << "the focus starts on Hide";
        // ASSERT rather than EXPECT, because the next lines follow the pointer.
        ASSERT_TRUE(desktop.TrayIcon());
        EXPECT_EQ(desktop.TrayIcon()->tip, "Tumo Stopped");
        EXPECT_EQ(desktop.TrayIcon()->callbackMessage, WM_TRAY_NOTIFY);
        // The program's icon, in both its sizes, in the tray and on the window.
        const QList<QSize> sizes = platform::IconOf(desktop.TrayIcon()->icon).availableSizes();
        // Each size must be present by itself, so that neither the tray nor the window has to
        // scale the other one.
        EXPECT_TRUE(sizes.contains(QSize(32, 32)) && sizes.contains(QSize(16, 16))) << sizes.size() << " sizes";
        EXPECT_FALSE(driver::Window(h)->windowIcon().isNull());
        driver::SavePng(h, "main-window-first-run");
        driver::Key(h, Qt::Key_Escape);
    });
    CMainDlg dlg;
    EXPECT_EQ(RunAsMain(dlg), IDCANCEL);
    // No verse file was ever chosen, so there is nothing to remember and Quit must not create the
    // file.
    EXPECT_FALSE(Exists("tumo.ini"));
    EXPECT_FALSE(desktop.TrayIcon()) << "Quit removes the tray icon";
}

TEST_F(StartupTest, EnterHidesTheWindowAndTheTrayIconStays)
{
    desktop.OnDialog(kCaption, [&](HWND h) {
        // Return presses Hide, which has the focus. It hides the window but does not end the
        // dialog, so the tray menu is the way out from here.
        driver::Key(h, Qt::Key_Return);
        EXPECT_FALSE(driver::IsVisible(h));
        ASSERT_TRUE(desktop.TrayIcon());
        // The menu choice has to be set before the right click, which opens the menu and takes the
        // choice at once.
        desktop.ExpectMenu("Quit Tumo");
        desktop.TrayRightClick();
    });
    CMainDlg dlg;
    // Quit from the tray menu ends the dialog with the same result as Esc in the window.
    EXPECT_EQ(RunAsMain(dlg), IDCANCEL);
}

// Tumo claims the folder it keeps its settings in. Where another Tumo already runs there, it
// ends at once: no window, no tray icon, no display, no message, and the settings untouched,
// even with a remembered verse file that would start the display (and one that is missing,
// which would give its message).
TEST_F(StartupTest, WhereAnotherTumoRunsItEndsAtOnceTouchingNothing)
{
    // Either file would give a visible sign if start-up went too far: the good one a running
    // display, the missing one a message box.
    for (const bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "missing verse file" : "verse file");
        const std::string path = missing ? Path("gone.tum") : WriteVerses("a.tum", {{"R", "t"}}, false, "1");
        WriteSettings(path, "1");
        const std::string before = ReadFile("tumo.ini");
        // Makes the claim on the folder fail, as if another Tumo held it.
        desktop.folderTaken = true;
        CMainDlg dlg;
        EXPECT_EQ(RunAsMain(dlg), IDCANCEL);
        // The folder is claimed by its canonical path, so two routes to one folder, say through a
        // symbolic link, count as the same.
        EXPECT_EQ(desktop.claimedFolders.back(), CString(std::filesystem::canonical(m_dir).string()));
        // The lists and the counter run on through both rounds, so the second round also covers
        // the first.
        EXPECT_TRUE(desktop.dialogsOpened.empty()) << "the main window is never shown";
        EXPECT_EQ(desktop.trayAdds, 0);
        EXPECT_TRUE(desktop.boxes.empty());
        // Compares the file's full contents; even writing the same values back in another layout
        // would fail.
        EXPECT_EQ(ReadFile("tumo.ini"), before);
    }
}

TEST_F(StartupTest, TheRegisteredTrayMessageIsTheSharedOneOfItsName)
{
    // Windows gives the same number to each registration of one name, so registering it again here
    // must return the value the program uses.
    EXPECT_EQ(WM_TRAY_NOTIFY, RegisterWindowMessageA("commdlg_FindReplace"));
    // Registered messages lie from 0xC000 to 0xFFFF, apart from the WM_USER and WM_APP ranges.
    EXPECT_GE(WM_TRAY_NOTIFY, 0xC000u);
}

// What a settings file gives at start-up, and what Quit leaves in it.
struct SettingsCase {
    const char* name;
    std::string ini;            // the settings file before the run; empty: none
    std::string shownFile;      // IDC_FILENAME after start-up
    bool missingFileMessage;    // the automatic start says "Couldn't open "
    std::string fileAfter;      // "FileName" after Quit ("<missing>": not written)
    std::string lastVerseAfter; // "LastVerse" after Quit
};

void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

// Longer than the 259 characters that are kept, so 41 of the 300 are cut off.
const std::string kLong(300, 'x');

class SettingsTest : public WindowTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(SettingsTest, StartUpAndQuit)
{
    const SettingsCase& c = GetParam();
    // An empty string stands for no file at all, not for a file of no bytes.
    if (!c.ini.empty())
        WriteFile("tumo.ini", c.ini);
    const std::string before = c.ini;
    // The box comes up during the automatic start, so it must be expected before RunAsMain. Its
    // text holds the name as it was read, so the long name appears already cut.
    if (c.missingFileMessage)
        desktop.ExpectBox(("Couldn't open " + c.shownFile).c_str(), IDOK, CString("tumo"));
    desktop.OnDialog(kCaption, [&](HWND h) {
        EXPECT_EQ(driver::Text(h, IDC_FILENAME), c.shownFile);
        // In none of these cases can a verse file be opened, so the display stays stopped and Quit
        // asks no question.
        EXPECT_EQ(driver::Text(h, IDC_START_STOP), "Start");
        EXPECT_EQ(desktop.TrayIcon()->tip, "Tumo Stopped");
        driver::Click(h, IDCANCEL);
    });
    CMainDlg dlg;
    RunAsMain(dlg);
    // "<missing>" tells a key that is not in the file from one with an empty value, which gives
    // "".
    EXPECT_EQ(Setting("FileName"), c.fileAfter);
    EXPECT_EQ(Setting("LastVerse"), c.lastVerseAfter);
    if (c.fileAfter == "<missing>") {
        EXPECT_EQ(ReadFile("tumo.ini"), before) << "nothing is written without a file name";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Startup, SettingsTest,
    ::testing::Values(
        SettingsCase{"NoSettingsFile", "", "", false, "<missing>", "<missing>"},
        SettingsCase{"EmptyFileNameReadsNoFile", "[Tumo]\nFileName=\nLastVerse=5\n", "", false, "", "5"},
        SettingsCase{"NegativeLastVerseKept", "[Tumo]\nFileName=/nowhere/a.tum\nLastVerse=-3\n", "/nowhere/a.tum", true,
                     "/nowhere/a.tum", "-3"},
        SettingsCase{"LeadingDigitsCount", "[Tumo]\nFileName=/nowhere/a.tum\nLastVerse=12abc\n", "/nowhere/a.tum", true,
                     "/nowhere/a.tum", "12"},
        SettingsCase{"NotANumberIsZero", "[tumo]\nfilename=/nowhere/a.tum\nlastverse=abc\n", "/nowhere/a.tum", true,
                     "/nowhere/a.tum", "0"},
        SettingsCase{"MissingLastVerseIsZero", "[Tumo]\nFileName=/nowhere/a.tum\n", "/nowhere/a.tum", true,
                     "/nowhere/a.tum", "0"},
        // A name that could not be opened is not written back, cut or not.
        SettingsCase{"LongFileNameCutTo259", "[Tumo]\nFileName=" + kLong + "\n", kLong.substr(0, 259), true, kLong, "0"}),
    [](const auto& info) { return std::string(info.param.name); });

// A FileName an earlier Tumo wrote in Windows-1252 ("caf\xE9"): the file of those very bytes is
// opened first, then the one of the name in UTF-8. tumo.ini then names the file that opened, as
// it stands on disk; where none opened, it keeps its bytes.
TEST_F(StartupTest, AFileNameInWindows1252OpensItsFileAndIsKeptAsItWas)
{
    const struct {
        const char* name;
        const char* onDisk;  // the verse file's name, or none
        bool opens;
        const char* after;  // the name FileName holds after Quit
    } cases[] = {
        {"the bytes as they stand", "caf\xE9.tum", true, "caf\xE9.tum"},
        {"the name in UTF-8", "caf\u00E9.tum", true, "caf\u00E9.tum"},
        {"neither", nullptr, false, "caf\xE9.tum"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"caf\xE9.tum", "caf\u00E9.tum"})
            std::filesystem::remove(Path(name));
        if (c.onDisk)
            WriteVerses(c.onDisk, {{"R", "t"}}, false, "1");
        WriteSettings(Path("caf\xE9.tum"), "0");
        const std::string before = ReadFile("tumo.ini");
        if (!c.opens)
            desktop.ExpectBox(("Couldn't open " + Path("caf\u00E9.tum")).c_str(), IDOK, CString("tumo"));
        desktop.OnDialog(kCaption, [&](HWND h) {
            EXPECT_EQ(driver::Text(h, IDC_START_STOP), c.opens ? "Stop" : "Start");
            if (c.opens)
                desktop.ExpectBox("This will stop and close Tumo, continue?", IDYES);
            driver::Click(h, IDCANCEL);
        });
        CMainDlg dlg;
        RunAsMain(dlg);
        const std::string ini = ReadFile("tumo.ini");
        EXPECT_NE(ini.find("FileName=" + Path(c.after) + "\n"), std::string::npos) << ini;
    }
}

// A tumo.ini that is a FIFO is not waited on: Tumo says it cannot read it, starts stopped on its
// defaults, and Quit leaves the FIFO as it was.
TEST_F(StartupTest, SettingsThatCannotBeReadAreSaidAndLeftAlone)
{
    ASSERT_EQ(::mkfifo(Path("tumo.ini").c_str(), 0600), 0);
    desktop.ExpectBox(("Couldn't read the settings file " + std::filesystem::canonical(m_dir).string() +
                       "/tumo.ini (it is not a plain file).\nTumo starts with its default settings.")
                          .c_str(),
                      IDOK, CString("tumo"));
    desktop.OnDialog(kCaption, [&](HWND h) {
        EXPECT_EQ(driver::Text(h, IDC_FILENAME), "");
        EXPECT_EQ(driver::Text(h, IDC_START_STOP), "Start");
        driver::Click(h, IDCANCEL);
    });
    CMainDlg dlg;
    RunAsMain(dlg);
    EXPECT_TRUE(std::filesystem::is_fifo(Path("tumo.ini")));
}

TEST_F(StartupTest, QuitWritesOnlyItsOwnLinesAndKeepsTheRest)
{
    // The FileName under [Other] is a decoy that must be neither read nor changed. The comment,
    // the blank line, Extra and the "\r\n" line ends must survive as well. Both values stay the
    // same, because the file cannot be opened, so the result equals the input byte for byte.
    WriteFile("tumo.ini", "; my settings\r\n[Other]\r\nFileName=keep\r\n\r\n[Tumo]\r\nFileName=/nowhere/b.tum\r\n"
                          "Extra=1\r\nLastVerse=7\r\n[Later]\r\nx=y\r\n");
    desktop.ExpectBox("Couldn't open /nowhere/b.tum");
    desktop.OnDialog(kCaption, [&](HWND h) { driver::Key(h, Qt::Key_Escape); });
    CMainDlg dlg;
    RunAsMain(dlg);
    EXPECT_EQ(ReadFile("tumo.ini"), "; my settings\r\n[Other]\r\nFileName=keep\r\n\r\n[Tumo]\r\nFileName=/nowhere/b.tum\r\n"
                                    "Extra=1\r\nLastVerse=7\r\n[Later]\r\nx=y\r\n");
}

TEST_F(StartupTest, AnotherWorkingDirectoryUsesItsOwnSettingsFile)
{
    // Left in the test's own folder, where the run below must not look once the working directory
    // has changed.
    WriteSettings("/nowhere/a.tum", "4");
    const auto other = m_dir / "other";
    std::filesystem::create_directories(other);
    std::filesystem::current_path(other);
    desktop.OnDialog(kCaption, [&](HWND h) {
        // An empty name shows that the settings of the folder above were not picked up.
        EXPECT_EQ(driver::Text(h, IDC_FILENAME), "");
        driver::Key(h, Qt::Key_Escape);
    });
    CMainDlg dlg;
    RunAsMain(dlg);
    EXPECT_FALSE(std::filesystem::exists(other / "tumo.ini"));
}

// A working directory too long for the settings path, or named in any script, still reads and
// writes its own settings file.
struct DirectoryCase {
    const char* name;
    std::string below;  // below the test's folder, UTF-8
};
void PrintTo(const DirectoryCase& c, std::ostream* os) { *os << c.name; }

class SettingsDirectoryTest : public StartupTest, public ::testing::WithParamInterface<DirectoryCase> {};

TEST_P(SettingsDirectoryTest, StillUsesItsOwnSettingsFile)
{
    const std::string verses = WriteVerses("v.tum", {{"John 3:16", "For God so loved"}}, false, "1");
    // u8path takes the bytes as UTF-8, whatever the locale is.
    const std::filesystem::path dir = m_dir / std::filesystem::u8path(GetParam().below);
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    // LastVerse starts at 9 though the file holds one verse. After one showing Quit writes 1, and
    // this change proves that the file in this folder was not only read but written.
    WriteFile((dir / "tumo.ini").string(), "[Tumo]\nFileName=" + verses + "\nLastVerse=9\n");
    desktop.OnDialog(kCaption, [&](HWND h) {
        EXPECT_EQ(driver::Text(h, IDC_START_STOP), "Stop") << "the remembered file started";
        NextPopup();
        // 60000 milliseconds are the one minute set in the verse file, so exactly one verse falls
        // due.
        desktop.Advance(60000);
        Quit(h, true);
    });
    CMainDlg dlg;
    RunAsMain(dlg);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(ReadFile((dir / "tumo.ini").string()), "[Tumo]\nFileName=" + verses + "\nLastVerse=1\n");
    EXPECT_FALSE(Exists("tumo.ini"));
    // Counts the entries of the folder: tumo.ini alone, so saving left no temporary file beside
    // it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}

std::string TooLong()
{
    std::string below;
    // Each round adds 41 characters, so eight rounds give 328. The length comes from many short
    // names, since file systems also limit a single name, often to 255 bytes.
    while (below.size() < 300)
        below += std::string(40, 'd') + "/";
    return below;
}

INSTANTIATE_TEST_SUITE_P(Startup, SettingsDirectoryTest,
                         ::testing::Values(DirectoryCase{"TooLong", TooLong()},
                                           DirectoryCase{"Cyrillic", "\xD0\x94\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x82\xD1\x8B"},
                                           DirectoryCase{"WesternKeepsItsFullPath", "Caf\xC3\xA9"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, NotAVerseFileGivesItsMessageAndStaysStopped)
{
    WriteFile("bad.tum", "hello, world");
    // The name is remembered even though the file is no verse file; start-up shows it and stays
    // stopped, and LastVerse keeps its 2.
    WriteSettings(Path("bad.tum"), "2");
    desktop.ExpectBox("Doesn't seem to be a vlid Tumo file.");
    desktop.OnDialog(kCaption, [&](HWND h) {
        EXPECT_EQ(driver::Text(h, IDC_FILENAME), Path("bad.tum"));
        EXPECT_EQ(driver::Text(h, IDC_START_STOP), "Start");
        driver::Key(h, Qt::Key_Escape);
    });
    CMainDlg dlg;
    RunAsMain(dlg);
    EXPECT_EQ(Setting("LastVerse"), "2");
}

TEST_F(StartupTest, ARememberedVerseFileStartsTheDisplay)
{
    const std::string file = WriteVerses("v.tum", {{"John 3:16", "For God so loved"}});
    WriteSettings(file, "0");
    desktop.OnDialog(kCaption, [&](HWND h) {
        EXPECT_EQ(driver::Text(h, IDC_START_STOP), "Stop");
        // The order and the 60 minutes come from the verse file as WriteVerses makes it by
        // default.
        EXPECT_EQ(driver::Text(h, IDC_STATUS), "Verses will be shown in order every 60 minutes.");
        // The time is that of the test's clock plus the 60 minutes; with the real clock this text
        // would change from run to run.
        EXPECT_EQ(desktop.TrayIcon()->tip, "Tumo Started\nNext verse at 15:00");
        // While the display runs, leaving asks first; the tests with a stopped display end with
        // Esc and no question. IDYES lets the dialog close.
        desktop.ExpectBox("This will stop and close Tumo, continue?", IDYES, CString("Question"));
        driver::Key(h, Qt::Key_Escape);
    });
    CMainDlg dlg;
    RunAsMain(dlg);
    // ExpectBox was given the text, the answer and the caption, so the buttons and the icon are
    // checked here, on the last box shown.
    EXPECT_EQ(desktop.boxes.back().type, MB_YESNO | MB_ICONQUESTION);
}

} // namespace
