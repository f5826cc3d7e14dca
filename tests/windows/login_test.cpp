// Starting at login: Start at Login writes and removes the user's autostart entry, and
// `tumo --tray` begins with the main window in the tray (minimised where there is none).
#include <gtest/gtest.h>

#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "display/InstalledFiles.h"
#include "display/MainDlg.h"
#include "display/StartAtLogin.h"
#include "res/resource.h"
#include "tests/support/driver.h"
#include "tests/windows/fixture.h"

namespace {

// Drives the main window through a simulated desktop and checks the autostart file, the tray
// menu's check mark and the window state at start. Tray() shows the menu and then picks the entry
// named, so the menu kept in desktop.menus has the state from before the pick, and Checked() reads
// that older state. Handlers and expected boxes are set up before the action that needs them,
// because the dialogs run inside it. The path lookups are tested directly, without a window.
constexpr unsigned kMinute = 60000;
const char kMain[] = "Tumo (Version 1.0)";

class LoginTest : public WindowTest {
protected:
    // The tests hold only while the program takes m_dir/config as its configuration folder; one
    // test puts its own file at this same path.
    std::string Entry() const { return (m_dir / "config/autostart/org.tumo.Tumo.desktop").string(); }

    // Whether the last menu shown had Start at Login checked.
    bool Checked() const
    {
        // Needs a menu shown earlier: back() of an empty list is undefined, so call Tray() first.
        for (const MenuItem& item : desktop.menus.back()) {
            if (item.text == "Start at Login")
                return (item.flags & MF_CHECKED) != 0;
        }
        // ADD_FAILURE and not FAIL, since a fatal assertion returns without a value and this
        // method has to return a bool.
        ADD_FAILURE() << "no Start at Login";
        return false;
    }
};

TEST_F(LoginTest, StartAtLoginWritesTheAutostartEntryAndUncheckingRemovesIt)
{
    RunMain([&](HWND h) {
        Tray("Start at Login");
        // This menu was drawn before the entry was written, so it is still unchecked although the
        // file exists on the next line.
        EXPECT_FALSE(Checked());
        ASSERT_TRUE(std::filesystem::exists(Entry()));
        std::ifstream in(Entry());
        const std::string entry((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The whole file is compared, so a changed key, order or line end fails here.
        // TUMO_LAUNCHER is joined into the Exec line at compile time.
        EXPECT_EQ(entry, "[Desktop Entry]\n"
                         "Type=Application\n"
                         "Name=Tumo\n"
                         "Comment=Show a verse from a verse file every few minutes\n"
                         "Icon=tumo\n"
                         "Exec=" TUMO_LAUNCHER " --tray\n"
                         "Terminal=false\n"
                         "X-GNOME-Autostart-enabled=true\n");
        // No file with the suffix .new may stay beside the finished entry.
        EXPECT_FALSE(std::filesystem::exists(Entry() + ".new"));

        Tray("Start at Login");
        EXPECT_TRUE(Checked()) << "checked while the entry is there";
        EXPECT_FALSE(std::filesystem::exists(Entry()));
        EXPECT_TRUE(std::filesystem::exists(m_dir / "config/autostart")) << "the folder is the desktop's";
        // An empty name dismisses the menu: it is shown just to record its state after the
        // removal.
        Tray("");
        EXPECT_FALSE(Checked());
        Quit(h, false);
    });
}

// The launcher and the samples are found beside the program wherever it was installed; where
// they are not, the launcher the build was configured for, and the build's samples.
TEST_F(LoginTest, TheLauncherAndTheSamplesAreThoseInstalledBesideTheProgram)
{
    namespace fs = std::filesystem;
    // Lays out an installation under prefix: an empty bin/tumo, and on request the launcher with
    // the given mode and the samples folder.
    const auto install = [](const fs::path& prefix, bool launcher, fs::perms mode, bool samples) {
        fs::create_directories(prefix / "bin");
        std::ofstream(prefix / "bin/tumo") << "";
        if (launcher) {
            fs::create_directories(prefix / "libexec/tumo");
            std::ofstream(prefix / "libexec/tumo/tumo-desktop") << "#!/bin/sh\n";
            // A file made by ofstream has no execute permission, so the mode is set explicitly
            // once the file is there.
            fs::permissions(prefix / "libexec/tumo/tumo-desktop", mode);
        }
        if (samples)
            fs::create_directories(prefix / "share/tumo/samples");
    };
    // A build may have no samples folder; the fallback expected is then the empty string.
    const std::string buildSamples = fs::is_directory(TUMO_BUILD_SAMPLES) ? TUMO_BUILD_SAMPLES : "";
    struct Case {
        const char* name;
        bool launcher;
        fs::perms mode;
        bool samples;
    };
    const fs::perms exec = fs::perms::owner_all;
    // The two lookups are varied separately: "not executable" must fall back for the launcher yet
    // still find its samples, and "launcher only" the reverse. "my prefix" checks that a space in
    // the path comes back unchanged.
    const Case cases[] = {
        {"prefix", true, exec, true},
        {"my prefix", true, exec, true},
        {"launcher only", true, exec, false},
        {"not executable", true, fs::perms::owner_read | fs::perms::owner_write, true},
        {"program alone", false, exec, false},
    };
    for (const Case& c : cases) {
        const fs::path prefix = m_dir / c.name;
        install(prefix, c.launcher, c.mode, c.samples);
        const std::string program = (prefix / "bin/tumo").string();
        // A launcher that exists with mode 0600 counts as absent, so TUMO_LAUNCHER is expected.
        const bool runnable = c.launcher && c.mode == exec;
        EXPECT_EQ(LauncherFor(program), runnable ? (prefix / "libexec/tumo/tumo-desktop").string() : TUMO_LAUNCHER) << c.name;
        EXPECT_EQ(SamplesFolderFor(program), c.samples ? (prefix / "share/tumo/samples").string() : buildSamples) << c.name;
    }
    EXPECT_EQ(LauncherFor(""), TUMO_LAUNCHER);
    EXPECT_EQ(SamplesFolderFor(""), buildSamples);
}

TEST_F(LoginTest, AnEntryPutThereByHandShowsCheckedAndUncheckingRemovesIt)
{
    std::filesystem::create_directories(m_dir / "config/autostart");
    // The text differs from what the program writes: the check mark follows the file's existence,
    // not its content.
    WriteFile("config/autostart/org.tumo.Tumo.desktop", "[Desktop Entry]\nExec=tumo\n");
    RunMain([&](HWND h) {
        Tray("Start at Login");
        EXPECT_TRUE(Checked());
        EXPECT_FALSE(std::filesystem::exists(Entry()));
        Quit(h, false);
    });
}

TEST_F(LoginTest, AnEntryThatCannotBeWrittenSaysSoAndStaysUnchecked)
{
    // With a regular file named config, the folder config/autostart cannot be created, so saving
    // has to fail.
    WriteFile("config", "a file where the folder would be");
    RunMain([&](HWND h) {
        desktop.ExpectBox(("Couldn't save " + Entry()).c_str(), IDOK, CString("tumo"));
        Tray("Start at Login");
        Tray("");
        EXPECT_FALSE(Checked());
        Quit(h, false);
    });
}

// Where the entry goes: XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
struct PlaceCase {
    const char* name;
    std::optional<std::string> configHome;  // "<dir>" stands for the test's folder
    std::string expected;                   // under the test's folder, which is HOME
};
// GoogleTest calls this to name the case in its messages instead of printing the raw bytes.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class AutostartPlaceTest : public LoginTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(AutostartPlaceTest, FollowsTheDesktopsConfigurationFolder)
{
    const PlaceCase& c = GetParam();
    const char* home = std::getenv("HOME");
    // Copied into a string, because the pointer from getenv may no longer be valid after setenv.
    const std::optional<std::string> oldHome = home ? std::optional<std::string>(home) : std::nullopt;
    setenv("HOME", m_dir.c_str(), 1);
    // nullopt removes the variable, while an empty string sets it to nothing; both must lead to
    // ~/.config.
    if (c.configHome) {
        std::string value = *c.configHome;
        // The table is built before the test's folder is known, so the five characters of "<dir>"
        // are replaced here.
        if (auto at = value.find("<dir>"); at != std::string::npos)
            value.replace(at, 5, m_dir.string());
        setenv("XDG_CONFIG_HOME", value.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    // EXPECT and not ASSERT, so that a failure still reaches the lines that restore HOME.
    EXPECT_EQ(std::string(AutostartPath().c_str()), (m_dir / c.expected).string());
    if (oldHome)
        setenv("HOME", oldHome->c_str(), 1);
    else
        unsetenv("HOME");
}

INSTANTIATE_TEST_SUITE_P(
    Login, AutostartPlaceTest,
    ::testing::Values(PlaceCase{"Absolute", "<dir>/elsewhere", "elsewhere/autostart/org.tumo.Tumo.desktop"},
                      PlaceCase{"Unset", std::nullopt, ".config/autostart/org.tumo.Tumo.desktop"},
                      PlaceCase{"Empty", "", ".config/autostart/org.tumo.Tumo.desktop"},
                      PlaceCase{"Relative", "elsewhere", ".config/autostart/org.tumo.Tumo.desktop"}),
    [](const auto& info) { return std::string(info.param.name); });

// --tray begins hidden in the tray with the display running; where there is no tray it begins
// minimised, as Hide leaves it there. Show Tumo brings it.
class StartInTrayTest : public LoginTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StartInTrayTest, BeginsAsHideLeavesTheWindow)
{
    desktop.hasTray = GetParam();
    WriteSettings(WriteVerses("a.tum", {{"Ref 0", "zero"}}, false, "1"), "0");
    app.m_lpCmdLine = "--tray";
    // Registered before InitInstance, which opens the main window and returns after it has closed.
    desktop.OnDialog(kMain, [&](HWND h) {
        QWidget* w = driver::Window(h);
        if (desktop.hasTray) {
            EXPECT_FALSE(w->isVisible());
        } else {
            // Qt reports a minimised window as visible, so both states are checked.
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(w->isMinimized());
        }
        EXPECT_EQ(driver::Text(h, IDC_START_STOP), "Stop");
        // The verse file's interval of "1" minute gives a timer of 60000 ms.
        EXPECT_EQ(Timer(h), kMinute);
        ASSERT_TRUE(desktop.TrayIcon());
        desktop.ExpectMenu("Show Tumo");
        desktop.TrayRightClick();
        driver::Process();
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(w->isMinimized());
        Quit(h, true);
    });
    app.InitInstance();
    // Exactly one dialog: starting in the tray opens no pop-up and no second window.
    EXPECT_EQ(desktop.dialogsOpened, std::vector<CString>{kMain});
}

INSTANTIATE_TEST_SUITE_P(Login, StartInTrayTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "WithATray" : "WithoutATray"; });

TEST_F(LoginTest, WithoutTheOptionTheWindowIsShown)
{
    // No settings are written here, so the display is not running and Quit gets false.
    app.m_lpCmdLine = "";
    desktop.OnDialog(kMain, [&](HWND h) {
        EXPECT_TRUE(driver::Window(h)->isVisible());
        EXPECT_FALSE(driver::Window(h)->isMinimized());
        Quit(h, false);
    });
    app.InitInstance();
}

} // namespace
