// Image buttons and tooltips on a small dialog made of the program's own pictures and strings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <iterator>
#include <vector>

#include "display/VersePopupDlg.h"
#include "platform/bitmapbutton.h"
#include "platform/qt/handles.h"
#include "res/resource.h"
#include "tests/support/driver.h"
#include "tests/windows/fixture.h"
#include "ui/ToolTipDialog.h"

namespace {

// Shows a test dialog with the program's own button pictures and checks the buttons' size, name
// and look, and when tooltips appear, wrap and vanish. ImageButtonTest installs a copy of the
// program's resources with the dialog added, and Run opens it, passes its handle to the test's
// body and closes it with Escape. Tip tests place the pointer with the driver and then advance the
// desktop's clock, as a tip appears only after its delay. A dialog without the relay, a spy on the
// tooltip control and the real verse pop-up cover the path of the mouse messages.
constexpr UINT IDD_TEST_BUTTONS = 900;
constexpr int IDC_TEST_EDIT = 950;
constexpr int IDC_CANCEL_PICTURE = 951;
constexpr int IDC_ADD_PICTURE = 952;
constexpr int IDC_NEW_PICTURE = 953;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

struct PictureButton {
    // Also the stem of the picture names: "UP" stands for the pictures "UPU" at rest and "UPD"
    // held down.
    const char* caption;
    int id;
    int width, height;  // the picture's size, which the button takes
};

// Every picture pair, on buttons whose template sizes are all wrong on purpose.
const PictureButton kPictures[] = {
    {"UP", IDC_UP, 22, 23},           {"DOWN", IDC_DOWN, 22, 23},         {"TOP", IDC_TOP, 22, 23},
    {"BOTTOM", IDC_BOTTOM, 22, 23},   {"ADD", IDC_ADD_PICTURE, 22, 23},  {"NEW", IDC_NEW_PICTURE, 22, 23},
    {"DELETE", IDC_DELETE, 22, 23},   {"CLOSE", IDC_CLOSE, 40, 38},       {"CANCEL", IDC_CANCEL_PICTURE, 40, 38},
    {"SEARCH", IDC_SEARCH, 64, 24},
};

// The owner-drawn buttons have to match kPictures in id and caption, since the pictures are found
// by caption. The two plain buttons and the edit are there for the tooltip tests.
const ControlTemplate kControls[] = {
    {ControlClass::Button, "UP", IDC_UP, 5, 5, 10, 10, kChild | BS_OWNERDRAW},
    {ControlClass::Button, "DOWN", IDC_DOWN, 25, 5, 30, 30, kChild | BS_OWNERDRAW},
    {ControlClass::Button, "TOP", IDC_TOP, 60, 5, 5, 5, kChild | BS_OWNERDRAW},
    {ControlClass::Button, "BOTTOM", IDC_BOTTOM, 80, 5, 50, 20, kChild | BS_OWNERDRAW},
    {ControlClass::Button, "ADD", IDC_ADD_PICTURE, 100, 5, 15, 15, kChild | BS_OWNERDRAW},
    {ControlClass::Button, "NEW", IDC_NEW_PICTURE, 120, 5, 15, 15, kChild | BS_OWNERDRAW},
    {ControlClass::Button, "DELETE", IDC_DELETE, 140, 5, 15, 15, kChild | BS_OWNERDRAW},
    {ControlClass::Button, "CLOSE", IDC_CLOSE, 5, 40, 12, 12, kChild | BS_OWNERDRAW},
    {ControlClass::Button, "CANCEL", IDC_CANCEL_PICTURE, 40, 40, 12, 12, kChild | BS_OWNERDRAW},
    {ControlClass::Button, "SEARCH", IDC_SEARCH, 80, 40, 12, 12, kChild | BS_OWNERDRAW},
    {ControlClass::Button, "<", IDC_ADD_SELECTED, 5, 80, 20, 14, kChild | BS_PUSHBUTTON},
    {ControlClass::Button, "<<", IDC_ADD_GROUPED, 30, 80, 20, 14, kChild | BS_PUSHBUTTON},
    {ControlClass::Edit, "", IDC_TEST_EDIT, 60, 80, 60, 14, kChild | WS_BORDER},
    {ControlClass::Static, "label", IDC_STATIC, 130, 80, 40, 10, WS_CHILD | WS_VISIBLE},
};

// The title "Buttons" is what desktop.OnDialog waits for, so the tests and this template have to
// agree on it.
const DialogTemplate kTemplate = {
    IDD_TEST_BUTTONS, "Buttons", 0, 0, 200, 110, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT, 0,
    "MS Sans Serif", 8, 0, kControls, std::size(kControls),
};

// The program's resources plus the test dialog.
ResourceModule WithTestDialog()
{
    // Static because the returned module keeps pointing at this array after the call. It has to
    // hold the program's dialogs and one more, so the program may have at most 15. Each call fills
    // it afresh.
    static const DialogTemplate* dialogs[16];
    // A copy, so the program's own module stays as it is, and its strings and pictures remain
    // available beside the test dialog. It has to be taken while the program's module is still the
    // current one.
    ResourceModule module = *AfxGetResourceModule();
    std::size_t n = 0;
    for (; n < module.dialogCount; ++n)
        dialogs[n] = module.dialogs[n];
    dialogs[n++] = &kTemplate;
    module.dialogs = dialogs;
    module.dialogCount = n;
    return module;
}

class CButtonsDlg : public CToolTipDialog {
public:
    CButtonsDlg() : CToolTipDialog(IDD_TEST_BUTTONS) {}
    // Runs parallel to kPictures by index, so m_buttons[0] is the UP button; the focus check
    // relies on that.
    CBitmapButton m_buttons[std::size(kPictures)];
    // Usable only once OnInitDialog has created the tooltip control, hence the calls from inside
    // Run's body.
    void AddTip(int id, const char* text) { m_toolTip.AddTool(GetDlgItem(id), text); }

protected:
    BOOL OnInitDialog() override
    {
        // AutoLoad ties each object to the template's control, loads its pictures by caption and
        // resizes the control to fit them. This is where the wrong template sizes are replaced.
        for (std::size_t i = 0; i < std::size(kPictures); ++i)
            m_buttons[i].AutoLoad(static_cast<UINT>(kPictures[i].id), this);
        CToolTipDialog::OnInitDialog();
        CreateToolTips();
        return TRUE;
    }
};

// The same tools, but nothing relays the mouse to the control.
class CNoRelayDlg : public CDialog {
public:
    CNoRelayDlg() : CDialog(IDD_TEST_BUTTONS) {}
    CToolTipCtrl m_toolTip;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // The control is created, activated and given a tool just as a working one would be, so
        // the missing relay alone explains why no tip appears.
        m_toolTip.Create(this, 0);
        m_toolTip.Activate(TRUE);
        // The same 250 ms the first tip needs in the relaying dialog, so a test that waits longer
        // cannot miss a tip through the delay.
        m_toolTip.SendMessage(TTM_SETDELAYTIME, TTDT_INITIAL, 250);
        m_toolTip.AddTool(GetDlgItem(IDC_ADD_SELECTED), "Add Verses to New File.");
        return TRUE;
    }
};

// Sits in front of a tooltip control and records what reaches it.
class CToolTipSpy : public CWnd {
public:
    std::vector<MSG> relayed;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The message is copied, because the pointer in lParam is good only for the duration of
        // the call.
        if (message == TTM_RELAYEVENT)
            relayed.push_back(*reinterpret_cast<const MSG*>(lParam));
        // Passed on in every case, so tips still work while the spy is attached and the test can
        // check both the relay and its result.
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Both this and PictureImage convert to the same pixel format, so that comparing the images
// compares pixels and not formats.
QImage Shot(HWND h, int id) { return driver::Widget(h, id)->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Gives a null image when there is no picture of that name, so the comparison with a real button
// fails instead of crashing.
QImage PictureImage(const char* name)
{
    const BlobResource* blob = AfxFindBitmap(name);
    QImage image;
    if (blob)
        image.loadFromData(blob->data, static_cast<int>(blob->size), "BMP");
    return image.convertToFormat(QImage::Format_RGB32);
}

class ImageButtonTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        m_saved = AfxGetResourceModule();
        m_module = WithTestDialog();
        // The module is set by address, so it has to be a member that lives as long as the test,
        // not a local.
        AfxSetResourceModule(&m_module);
    }
    void TearDown() override
    {
        // Put back before the fixture goes away, so the global pointer does not outlast m_module.
        AfxSetResourceModule(m_saved);
        WindowTest::TearDown();
    }

    // Runs the test dialog with `body` inside it, then closes it.
    void Run(const std::function<void(HWND, CButtonsDlg&)>& body)
    {
        CButtonsDlg dlg;
        // Scripted before DoModal, which does not return until the dialog closes. An ASSERT that
        // fails in `body` leaves only `body`, so Escape is still sent and the loop ends.
        desktop.OnDialog("Buttons", [&](HWND h) {
            body(h, dlg);
            driver::Key(h, Qt::Key_Escape);
        });
        dlg.DoModal();
    }

    const ResourceModule* m_saved = nullptr;
    ResourceModule m_module;
};

TEST_F(ImageButtonTest, EveryButtonTakesTheSizeOfItsPictureAndItsCaptionAsName)
{
    Run([&](HWND h, CButtonsDlg&) {
        for (const PictureButton& p : kPictures) {
            QWidget* w = driver::Widget(h, p.id);
            EXPECT_EQ(w->size(), QSize(p.width, p.height)) << p.caption;
            QString name = QString::fromLatin1(p.caption);
            // The caption is in capitals and the name is not: "BOTTOM" gives "Bottom".
            name = name.left(1) + name.mid(1).toLower();
            EXPECT_EQ(w->accessibleName(), name) << p.caption;
        }
    });
}

TEST_F(ImageButtonTest, OnlyHoldingTheButtonDownShowsThePressedPicture)
{
    Run([&](HWND h, CButtonsDlg& dlg) {
        // Two columns of 70 pixels and a margin make 150, with a row of 42 for each of the ten
        // pictures: 150 by 420. The widest picture, 64, ends at 69 in the left column, short of
        // the right one at 75; the tallest, 38, fits a row with its offset of 2.
        QImage sheet(2 * 70 + 10, static_cast<int>(std::size(kPictures)) * 42, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        int row = 0;
        for (const PictureButton& p : kPictures) {
            const std::string up = std::string(p.caption) + "U";
            const std::string down = std::string(p.caption) + "D";
            EXPECT_EQ(Shot(h, p.id), PictureImage(up.c_str())) << p.caption << " at rest";
            driver::Press(h, p.id);
            // Taken between press and release, the only time the second picture may be seen, and
            // kept for the sheet.
            const QImage pressed = Shot(h, p.id);
            EXPECT_EQ(pressed, PictureImage(down.c_str())) << p.caption << " held down";
            driver::Release(h, p.id);
            EXPECT_EQ(Shot(h, p.id), PictureImage(up.c_str())) << p.caption << " released";
            painter.drawImage(5, row * 42 + 2, Shot(h, p.id));
            painter.drawImage(75, row * 42 + 2, pressed);
            ++row;
        }
        // The painter has to let go of the sheet before it is scaled and saved.
        painter.end();
        // The string SavePng returns serves as the file name for the sheet, which is written at
        // three times its size, 450 by 1260, for looking at by eye.
        sheet.scaled(sheet.size() * 3).save(QString::fromStdString(driver::SavePng(h, "image-buttons") ));

        // Focus and a disabled state keep the normal picture.
        dlg.m_buttons[0].SetFocus();
        EXPECT_EQ(Shot(h, IDC_UP), PictureImage("UPU")) << "focused";
        dlg.m_buttons[0].EnableWindow(FALSE);
        EXPECT_EQ(Shot(h, IDC_UP), PictureImage("UPU")) << "disabled";
    });
}

TEST_F(ImageButtonTest, ToolsAreTheChildrenWithAStringAndTipsFollowTheirDelays)
{
    Run([&](HWND h, CButtonsDlg&) {
        driver::Hover(h, IDC_UP);
        // One millisecond short of the initial delay of 250; the next step completes it.
        desktop.Advance(249);
        EXPECT_FALSE(driver::VisibleTip()) << "not before the initial delay";
        desktop.Advance(1);
        EXPECT_EQ(driver::TipText(), "Move Selected Verse Up in List.");
        ASSERT_TRUE(driver::VisibleTip());
        EXPECT_LE(driver::VisibleTip()->width(), 200);
        const QImage look = driver::VisibleTip()->grab().toImage();
        EXPECT_EQ(QColor(look.pixel(look.width() / 2, 2)), QColor(255, 255, 0)) << "yellow background";

        // The ten seconds count from the tip's appearance, so it is still there after 9,999 ms and
        // gone one later.
        desktop.Advance(10000 - 1);
        EXPECT_TRUE(driver::VisibleTip());
        desktop.Advance(1);
        EXPECT_FALSE(driver::VisibleTip()) << "gone after the auto-pop delay";

        driver::Hover(h, IDC_DOWN);
        // Moving on to another tool waits 500 ms, not the 250 of the first tip.
        desktop.Advance(499);
        EXPECT_FALSE(driver::VisibleTip()) << "the next tip waits for the reshow delay";
        desktop.Advance(1);
        EXPECT_EQ(driver::TipText(), "Move Selected Verse Down in List.");

        // Plain buttons with a string get a tip; controls without one get none.
        for (const auto& [id, text] : std::vector<std::pair<int, std::string>>{
                 {IDC_ADD_SELECTED, "Add Verses to New File."},
                 {IDC_ADD_GROUPED, "Add Grouped Verses to New File."},
                 {IDC_CLOSE, "Close."},
                 {IDC_SEARCH, "Search Verses."},
                 {IDC_TEST_EDIT, ""},
                 {IDC_CANCEL_PICTURE, ""}}) {
            driver::Hover(h, id);
            // Longer than both the initial and the reshow delay, so an empty text means the
            // control has no tip, not that it is late.
            desktop.Advance(600);
            EXPECT_EQ(driver::TipText(), text) << "control " << id;
        }
    });
}

// A tip stays on one line while it fits the maximum width of 200 pixels, and wraps at that
// whole width when it does not.
TEST_F(ImageButtonTest, ATipTakesItsWholeWidthBeforeItWraps)
{
    const char kLong[] = "A tip far too long for one line of two hundred pixels, which has to wrap at that width "
                         "and no narrower, however many lines it then takes.";
    struct TipCase {
        int id;
        const char* text;
        int lines;
        int width;  // 0: narrower than the maximum
    };
    const TipCase cases[] = {
        {IDC_ADD_PICTURE, "Add Ref and Verse to List.", 1, 0},  // the program's tips
        {IDC_TOP, "Move Selected Verse to Top of List.", 2, 200},
        {IDC_TEST_EDIT, kLong, 5, 200},
    };
    Run([&](HWND h, CButtonsDlg& dlg) {
        for (const TipCase& c : cases) {
            SCOPED_TRACE(c.text);
            // Adds the text under test directly, so even the edit, which otherwise has no tip, can
            // show one.
            dlg.AddTip(c.id, c.text);
            driver::Hover(h, c.id);
            desktop.Advance(600);
            ASSERT_EQ(driver::TipText(), c.text);
            const QLabel* tip = driver::VisibleTip();
            const int lineHeight = tip->fontMetrics().lineSpacing();
            const int textHeight = tip->contentsRect().height();
            // Adding half a line before dividing rounds to the nearest whole line: with a line
            // height of 16, a text height of 34 gives 42 / 16 = 2.
            EXPECT_EQ((textHeight + lineHeight / 2) / lineHeight, c.lines) << textHeight << " / " << lineHeight;
            if (c.width)
                EXPECT_EQ(tip->width(), c.width);
            else
                EXPECT_LT(tip->width(), 200);
        }
    });
}

TEST_F(ImageButtonTest, TheRelayNamesTheDirectChildAndLeavesTheWheelAlone)
{
    Run([&](HWND h, CButtonsDlg& dlg) {
        (void)dlg;
        // Put a spy in front of the tooltip control.
        CToolTipSpy spy;
        HWND tipHandle = nullptr;
        // The tooltip control is a top-level window of its own and no child of the dialog, so it
        // is looked for by object name among all of them.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("tumo.tooltip"))
                tipHandle = platform::HandleOf(w);
        }
        ASSERT_TRUE(tipHandle);
        spy.Attach(tipHandle);

        // A window nested inside the "<" button counts as the button.
        HWND button = ::GetDlgItem(h, IDC_ADD_SELECTED);
        // An 8 by 8 window inside the button, so the point (3, 3) lies within it and the mouse
        // message starts out at a grandchild of the dialog.
        HWND nested = CreateChildWindow(button, 77, RECT{2, 2, 10, 10});
        ASSERT_TRUE(nested);
        driver::MoveOver(platform::WidgetOf(nested), QPoint(3, 3));
        ASSERT_FALSE(spy.relayed.empty());
        // Tools are registered for the dialog's direct children, so the relay has to name the
        // button; with the nested window's handle no tool would match.
        EXPECT_EQ(spy.relayed.back().hwnd, button);
        EXPECT_EQ(spy.relayed.back().message, static_cast<UINT>(WM_MOUSEMOVE));
        desktop.Advance(250);
        EXPECT_EQ(driver::TipText(), "Add Verses to New File.");

        // The wheel passes by.
        const size_t before = spy.relayed.size();
        QWheelEvent wheel(QPointF(5, 5), QPointF(driver::Widget(h, IDC_UP)->mapToGlobal(QPoint(5, 5))), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // One notch of the wheel, sent straight to the button; the count of relayed messages must
        // not change.
        QApplication::sendEvent(driver::Widget(h, IDC_UP), &wheel);
        EXPECT_EQ(spy.relayed.size(), before);

        // A message of the dialog itself is relayed, with the window its parent walk ends on,
        // and shows nothing.
        driver::MoveOver(driver::Window(h), QPoint(driver::Window(h)->width() - 3, driver::Window(h)->height() - 3));
        // The count has grown, so the message did reach the control; that no tip follows is
        // because the dialog itself is no tool.
        ASSERT_GT(spy.relayed.size(), before);
        EXPECT_NE(spy.relayed.back().hwnd, button);
        desktop.Advance(1000);
        EXPECT_FALSE(driver::VisibleTip());
        // Taken off while the dialog is still open, before the spy goes out of scope.
        spy.Detach();
    });
}

TEST_F(ImageButtonTest, WithoutTheRelayNoTipIsEverShown)
{
    CNoRelayDlg dlg;
    desktop.OnDialog("Buttons", [&](HWND h) {
        driver::Hover(h, IDC_ADD_SELECTED);
        // Four times the initial delay set in the dialog, so a tip that was coming would be
        // showing.
        desktop.Advance(1000);
        EXPECT_FALSE(driver::VisibleTip());
        driver::Key(h, Qt::Key_Escape);
    });
    dlg.DoModal();
}

TEST_F(ImageButtonTest, TheVersePopupHasNoTooltips)
{
    CVersePopupDlg popup;
    // Filled in before DoModal, so the pop-up has its verse when it opens.
    popup.m_strReference = "Ps 23:1";
    popup.m_strText = "The Lord is my shepherd";
    desktop.OnDialog("Tumo", [&](HWND h) {
        EXPECT_EQ(driver::Widget(h, IDC_CLOSE)->size(), QSize(40, 38));
        driver::Hover(h, IDC_CLOSE);
        desktop.Advance(1000);
        EXPECT_FALSE(driver::VisibleTip()) << "the string table's \"Close.\" is for the editor only";
        driver::Click(h, IDC_CLOSE);
    });
    // The CLOSE button ends the dialog with the same result as a cancel.
    EXPECT_EQ(popup.DoModal(), IDCANCEL);
}

} // namespace
