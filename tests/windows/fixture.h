// What the window tests share: a fresh working directory with the scripted desktop, and small
// verse files made on the spot.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/versefile.h"
#include "display/VerseApp.h"
#include "res/resource.h"
#include "tests/support/testdesktop.h"

struct TestVerse {
    std::string reference;
    std::string text;  // "\n" line breaks, as in the file
};
inline bool operator==(const TestVerse& a, const TestVerse& b) { return a.reference == b.reference && a.text == b.text; }

// A verse file as the whole-file reader gives it back, its verses as the tests compare them.
struct VerseFileContents {
    bool read = false;  // false: missing, or no verse file
    std::vector<TestVerse> verses;
    DisplayOptions options;
};

// A control of a window with its picture and its tip: `width` 0 for a control whose size the
// template gives, `tip` empty for none.
struct Furniture {
    int id;
    int width, height;
    const char* tip;
};

// The bytes of a verse file put together by hand, for files the writer never makes: `count` is
// written as given (negative: the number of verses), the 5-byte minutes field as given.
std::string VerseFileBytes(const std::vector<TestVerse>& verses, bool random, const std::string& minutesField,
                           bool onTop = false, long long count = -1);

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Path of `name` in the test's working directory.
    std::string Path(const std::string& name) const;
    // Writes a verse file; returns its path.
    std::string WriteVerses(const std::string& name, const std::vector<TestVerse>& verses, bool random = false,
                            const char* minutes = "60", bool onTop = false);
    void WriteFile(const std::string& name, const std::string& bytes) const;
    std::string ReadFile(const std::string& name) const;
    bool Exists(const std::string& name) const;
    static VerseFileContents ReadVerseFileBack(const std::string& path);
    // Each control takes its picture's size and shows its tip, or none, when the pointer rests on it.
    void ExpectFurniture(HWND h, const std::vector<Furniture>& controls);
    // Reads a key of the settings file as the program does.
    std::string Setting(const char* key, const char* section = "Tumo") const;
    void WriteSettings(const std::string& fileName, const std::string& lastVerse);

    // Writes VerseFileBytes(...); returns the path.
    std::string WriteRawVerses(const std::string& name, const std::vector<TestVerse>& verses, bool random,
                               const std::string& minutesField, bool onTop = false, long long count = -1);

    // Runs the main window with `action` inside its loop; returns what DoModal returned.
    INT_PTR RunMain(std::function<void(HWND)> action);
    // Runs `main` modally as the program runs its main window: the application's m_pMainWnd
    // while it runs.
    INT_PTR RunAsMain(CDialog& main);
    // The tray tip of a running display: "Tumo Started" and, while its timer is set, the local
    // time the timer is due.
    std::string RunningTip(HWND main) const;
    // Quits the main window, answering Yes when the display runs and so asks first.
    void Quit(HWND main, bool running);
    // The interval of one of the main window's timers, if it is set.
    std::optional<UINT> Timer(HWND main, UINT_PTR id = DISPLAY_TIMER_ID) const;
    // Chooses `item` from the tray menu, as the user's right-click does ("" dismisses it); the
    // command arrives afterwards.
    void Tray(const char* item);

    // What a pop-up showed when it opened.
    struct Shown {
        std::string reference;
        std::string text;  // as the edit shows it, "\r\n" line breaks
    };
    // Scripts the next pop-up: records what it shows in `shown`, runs `then` inside it, closes
    // it with CLOSE.
    void NextPopup(std::function<void(HWND)> then = {});
    std::vector<Shown> shown;

    CVerseApp app;  // the application object, as the program has one
    TestDesktop desktop;
    std::filesystem::path m_dir;
    std::filesystem::path m_oldDir;
    std::optional<std::string> m_oldConfigHome;
    std::optional<std::string> m_oldCacheHome;
};
