// Where the windows open: within the screen's work area, title bar and all, on small and scaled
// screens and with large desktop fonts; and as large as the desktop's font makes their text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <map>

#include "platform/qt/handles.h"
#include "res/resource.h"
#include "tests/support/driver.h"
#include "tests/windows/fixture.h"

namespace {

class WindowPlacementTest : public WindowTest {
protected:
    // The desktop's default font at `points`, as a user's setting gives it, for as long as the
    // test runs.
    void SetDesktopFont(double points)
    {
        QFont font = QApplication::font();
        font.setPointSizeF(points);
        QApplication::setFont(font);
    }
    void TearDown() override
    {
        QApplication::setFont(m_font);
        WindowTest::TearDown();
    }

    // Opens the main window, a verse in the pop-up, the editor and Add From File over it; checks
    // that each lies within the work area, and gives the size of each.
    std::map<std::string, QSize> OpenEveryWindow()
    {
        std::map<std::string, QSize> sizes;
        const auto place = [&](HWND h, const std::string& name) {
            QWidget* w = driver::Window(h);
            sizes[name] = w->size();
            ExpectWithinTheWorkArea(w, name);
            driver::SavePng(h, "placed-" + name);
        };
        WriteSettings(WriteVerses("a.tum", {{"Psalm 23:1", "The LORD is my shepherd; I shall not want."}}, false, "1"), "0");
        RunMain([&](HWND main) {
            place(main, "main");
            NextPopup([&](HWND h) { place(h, "popup"); });
            desktop.ExpectMenu("Show a Verse Now");
            desktop.TrayRightClick();
            driver::Process();
            desktop.OnDialog("Verses File Setup", [&](HWND h) {
                place(h, "editor");
                desktop.OnDialog("Add From File", [&](HWND add) {
                    place(add, "addfromfile");
                    driver::Key(add, Qt::Key_Escape);
                });
                driver::MenuCommand(h, "File", "Add From File");
                driver::Key(h, Qt::Key_Escape);
            });
            driver::MenuCommand(main, "&File", "Setup");
            Quit(main, true);
        });
        return sizes;
    }

    // Within the work area, title bar and all; and every control within reach: in the window, or
    // inside a scrolling area that scrolls as far as it.
    static void ExpectWithinTheWorkArea(QWidget* w, const std::string& name)
    {
        SCOPED_TRACE(name);
        const QRect work = w->screen()->availableGeometry();
        const QRect frame = w->frameGeometry();
        EXPECT_TRUE(work.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                          << frame.height() << " on " << work.width() << "x" << work.height();
        for (QWidget* control : w->findChildren<QWidget*>()) {
            if (!platform::HandleOf(control) || !control->isVisibleTo(w))
                continue;
            const std::string id = std::to_string(GetDlgCtrlID(platform::HandleOf(control)));
            const QRect inWindow(control->mapTo(w, QPoint(0, 0)), control->size());
            if (w->rect().contains(inWindow))
                continue;
            QScrollArea* scroller = nullptr;
            for (QWidget* p = control->parentWidget(); p && p != w && !scroller; p = p->parentWidget())
                scroller = qobject_cast<QScrollArea*>(p);
            ASSERT_TRUE(scroller) << "control " << id << " lies outside the window and nothing scrolls to it";
            EXPECT_TRUE(w->rect().contains(QRect(scroller->mapTo(w, QPoint(0, 0)), scroller->size())));
            const QRect inContent(control->mapTo(scroller->widget(), QPoint(0, 0)), control->size());
            EXPECT_LE(inContent.right() + 1 - scroller->viewport()->width(), scroller->horizontalScrollBar()->maximum())
                << "control " << id;
            EXPECT_LE(inContent.bottom() + 1 - scroller->viewport()->height(), scroller->verticalScrollBar()->maximum())
                << "control " << id;
        }
    }

    const QFont m_font = QApplication::font();
};

// Run alone, on this process's screen and font; run by the table below, on the screen, scale and
// font it gives.
TEST_F(WindowPlacementTest, EveryWindowOpensWithinTheWorkArea)
{
    if (const QByteArray points = qgetenv("TUMO_TEST_FONT_POINTS"); !points.isEmpty())
        SetDesktopFont(points.toDouble());
    if (const QByteArray screen = qgetenv("TUMO_TEST_SCREEN"); !screen.isEmpty()) {
        EXPECT_EQ(QString::fromLatin1(screen), QStringLiteral("%1x%2")
                                                   .arg(QGuiApplication::primaryScreen()->geometry().width())
                                                   .arg(QGuiApplication::primaryScreen()->geometry().height()))
            << "the screen asked for";
    }
    const auto sizes = OpenEveryWindow();
    EXPECT_EQ(sizes.size(), 4u) << "every window opened";
}

struct ScreenCase {
    const char* name;
    int width, height;  // in device pixels
    double scale;
    double fontPoints;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

const ScreenCase kScreens[] = {
    {"Laptop", 1366, 768, 1, 9},
    {"LaptopScaledTwice", 1366, 768, 2, 9},
    {"LaptopScaledTwiceLargeFont", 1366, 768, 2, 16},
    {"NetbookLargeFont", 1024, 600, 1, 16},
    {"SmallScaledOneAndAHalf", 800, 600, 1.5, 12},
    {"TinyLargeFont", 640, 480, 1, 16},
    {"LargeLargeFont", 1920, 1080, 1, 16},
    {"NetbookAt144Dpi", 1024, 600, 1.5, 9},
    {"Laptop16PointFont", 1280, 800, 1, 16},
    {"NetbookAt144DpiLargeFont", 1024, 600, 1.5, 16},
};

// Runs `test` of this program in a child process on the screen, scale and desktop font of `c`.
void RunOnScreen(const ScreenCase& c, const char* test)
{
    const QString config = QDir::temp().filePath(QStringLiteral("tumo-screen-%1.json").arg(QCoreApplication::applicationPid()));
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, "height": %2, "logicalDpi": 96}]})")
                   .arg(c.width)
                   .arg(c.height)
                   .toUtf8());
    file.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(c.scale));
    env.insert(QStringLiteral("TUMO_TEST_FONT_POINTS"), QString::number(c.fontPoints));
    env.insert(QStringLiteral("TUMO_TEST_SCREEN"),
               QStringLiteral("%1x%2").arg(qRound(c.width / c.scale)).arg(qRound(c.height / c.scale)));
    env.insert(QStringLiteral("TUMO_TEST_OUTPUT"), qEnvironmentVariable("TUMO_TEST_OUTPUT") + QStringLiteral("/") + c.name);
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + QLatin1String(test)});
    ASSERT_TRUE(child.waitForFinished(60000));
    QFile::remove(config);
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

class ScreenTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenTest, EveryWindowOpensWithinTheWorkArea)
{
    RunOnScreen(GetParam(), "WindowPlacementTest.EveryWindowOpensWithinTheWorkArea");
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenTest, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

// A 16-point desktop font makes every window larger by about as much as it makes the text, on a
// screen with room for them.
TEST_F(WindowPlacementTest, WindowsGrowWithTheDesktopFont)
{
    if (qEnvironmentVariableIsEmpty("TUMO_TEST_SCREEN"))
        return RunOnScreen({"RoomToGrow", 2560, 1600, 1, 9}, "WindowPlacementTest.WindowsGrowWithTheDesktopFont");
    SetDesktopFont(9);
    const auto usual = OpenEveryWindow();
    SetDesktopFont(16);
    const auto large = OpenEveryWindow();
    for (const auto& [name, size] : usual) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(large.count(name));
        const double grownX = double(large.at(name).width()) / size.width();
        const double grownY = double(large.at(name).height()) / size.height();
        EXPECT_NEAR(grownX, 16.0 / 9.0, 0.25) << size.width() << " -> " << large.at(name).width();
        EXPECT_NEAR(grownY, 16.0 / 9.0, 0.25) << size.height() << " -> " << large.at(name).height();
    }
}

// On a screen too small for a window at the desktop's font, the window is as large as the work
// area lets it be, and no smaller than it would be at the usual font.
TEST_F(WindowPlacementTest, AWindowGrowsOnlyAsFarAsTheScreenAllows)
{
    if (qEnvironmentVariableIsEmpty("TUMO_TEST_SCREEN"))
        return RunOnScreen({"NetbookLargeFont", 1024, 600, 1, 16}, "WindowPlacementTest.AWindowGrowsOnlyAsFarAsTheScreenAllows");
    SetDesktopFont(9);
    const auto usual = OpenEveryWindow();
    SetDesktopFont(16);
    const auto large = OpenEveryWindow();
    const QSize work = QGuiApplication::primaryScreen()->availableGeometry().size();
    for (const auto& [name, size] : usual) {
        SCOPED_TRACE(name);
        const QSize grown = large.at(name);
        EXPECT_GE(grown.width(), size.width());
        EXPECT_GE(grown.height(), size.height());
        // The editor is the tallest: it takes (nearly) the whole height, not more.
        if (name == "editor") {
            EXPECT_GE(grown.height(), work.height() * 8 / 10) << grown.height() << " of " << work.height();
        }
    }
}

} // namespace
