// Which screen the windows open on, with two screens side by side, the primary one on the left:
// the pop-up on the screen Screen= names, centred on its work area; the editor on the screen of
// the main window it comes from.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QWidget>

#include "res/resource.h"
#include "tests/support/driver.h"
#include "tests/windows/fixture.h"

namespace {

struct ScreenChoice {
    const char* name;
    const char* setting;  // the line under [Settings]; "" for none
    POINT pointer;
    const char* screen;   // where the pop-up opens
};

const ScreenChoice kChoices[] = {
    {"NoSetting", "", {1500, 700}, "LEFT"},
    {"Primary", "Screen=primary", {1500, 700}, "LEFT"},
    {"PointerOnTheRight", "Screen=pointer", {1500, 700}, "RIGHT"},
    {"PointerOnTheLeft", "Screen=pointer", {100, 100}, "LEFT"},
    {"Named", "Screen=RIGHT", {100, 100}, "RIGHT"},
    {"NamedButGone", "Screen=HDMI-9", {1500, 700}, "LEFT"},
    {"UnreadableValue", "Screen=", {1500, 700}, "LEFT"},
};

class TwoScreensTest : public WindowTest {
protected:
    void TearDown() override
    {
        if (!IsSkipped())
            WindowTest::TearDown();
    }
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("TUMO_TEST_TWO_SCREENS"))
            GTEST_SKIP() << "run by ScreensTest, on two screens";
        WindowTest::SetUp();
        ASSERT_EQ(QGuiApplication::screens().size(), 2);
        ASSERT_EQ(QGuiApplication::primaryScreen()->name().toStdString(), "LEFT");
    }

    static QScreen* Named(const char* name)
    {
        for (QScreen* s : QGuiApplication::screens())
            if (s->name() == QLatin1String(name))
                return s;
        return nullptr;
    }

    // The window's frame is centred on `screen`'s work area.
    static void ExpectCentredOn(QWidget* w, const char* screen)
    {
        QScreen* s = Named(screen);
        ASSERT_TRUE(s);
        const QPoint off = w->frameGeometry().center() - s->availableGeometry().center();
        EXPECT_LE(off.manhattanLength(), 2) << "centre " << w->frameGeometry().center().x() << ","
                                            << w->frameGeometry().center().y() << " for " << screen;
    }
};

TEST_F(TwoScreensTest, ThePopupOpensCentredOnTheChosenScreen)
{
    const std::string path = WriteVerses("a.tum", {{"Ref 0", "zero"}}, false, "1");
    for (const ScreenChoice& c : kChoices) {
        SCOPED_TRACE(c.name);
        WriteFile("tumo.ini", "[Tumo]\nFileName=" + path + "\nLastVerse=0\n[Settings]\n" + c.setting + "\n");
        desktop.cursor = c.pointer;
        RunMain([&](HWND h) {
            NextPopup([&](HWND popup) { ExpectCentredOn(driver::Window(popup), c.screen); });
            desktop.Advance(60000);
            EXPECT_EQ(shown.size(), 1u);
            shown.clear();
            Quit(h, true);
        });
    }
}

TEST_F(TwoScreensTest, TheEditorOpensOnTheScreenOfTheMainWindow)
{
    for (const char* screen : {"LEFT", "RIGHT"}) {
        SCOPED_TRACE(screen);
        RunMain([&](HWND main) {
            QWidget* w = driver::Window(main);
            w->move(Named(screen)->availableGeometry().topLeft() + QPoint(20, 20));
            desktop.OnDialog("Verses File Setup", [&](HWND h) {
                // Over the main window (and kept within its screen's work area).
                EXPECT_EQ(QGuiApplication::screenAt(driver::Window(h)->frameGeometry().center()), Named(screen));
                driver::Key(h, Qt::Key_Escape);
            });
            driver::MenuCommand(main, "&File", "Setup");
            // Hidden, the main window still gives its screen to the editor opened from the tray.
            driver::Click(main, IDOK);
            desktop.OnDialog("Verses File Setup", [&](HWND h) {
                ExpectCentredOn(driver::Window(h), screen);
                driver::Key(h, Qt::Key_Escape);
            });
            Tray("Verse Setup");
            Quit(main, false);
        });
    }
}

TEST(ScreensTest, WindowsOpenOnTheirScreens)
{
    const QString config = QDir::temp().filePath(QStringLiteral("tumo-two-screens-%1.json").arg(QCoreApplication::applicationPid()));
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The one at the origin is the primary one.
    file.write(R"({"screens": [{"name": "LEFT", "x": 0, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96},
                               {"name": "RIGHT", "x": 1280, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96}]})");
    file.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.insert(QStringLiteral("TUMO_TEST_TWO_SCREENS"), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=TwoScreensTest.*")});
    ASSERT_TRUE(child.waitForFinished(60000));
    QFile::remove(config);
    const std::string out = child.readAll().toStdString();
    EXPECT_EQ(child.exitCode(), 0) << out;
    EXPECT_EQ(out.find("SKIPPED"), std::string::npos) << out;
}

} // namespace
