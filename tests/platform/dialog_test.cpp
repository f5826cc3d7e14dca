// Dialog keys, modal loops and their owners, message maps and registered messages.
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/filedialog.h"
#include "platform/qt/handles.h"
#include "platform/shell.h"
#include "tests/platform/probe.h"
#include "tests/support/driver.h"

namespace {

using Strings = std::vector<std::string>;

// The control that has the focus within the dialog, whether or not the offscreen desktop has
// made the dialog the active window.
int FocusedId(HWND h) { return GetDlgCtrlID(platform::NearestHandle(driver::Window(h)->focusWidget())); }

// Sets the focus by the platform's own call instead of through Qt, so the handle lookup is used as
// well. The id must be that of a control in h.
void FocusOn(HWND h, int id) { CWnd::FromHandle(GetDlgItem(h, id))->SetFocus(); }

// ---- keys ----

enum class Act { Enter, Esc, CloseBox };

// One input to the dialog with everything it should lead to. The events are compared as a whole,
// so a handler that runs besides the expected one fails the case too.
struct KeyCase {
    const char* name;
    int focus;          // the control that has the focus
    Act act;
    // kLeftOpen stands for a dialog that is still up when the script is done.
    INT_PTR result;     // what DoModal returns
    Strings events;     // what reached the dialog's handlers
};

// GoogleTest finds this by the type's namespace and prints the name. Without it a failing case
// would be shown as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// Enter means OK unless the focused control claims it: a push button gives its own command, and a
// multi-line edit that wants returns keeps the key. The two multi-line edits differ in just that.
// Esc and the close box give OnCancel wherever the focus is.
const KeyCase kKeyCases[] = {
    {"EnterInAnEdit", IDC_EDIT, Act::Enter, IDOK, {"OnOK"}},
    {"EnterInAList", IDC_LIST, Act::Enter, IDOK, {"OnOK"}},
    {"EnterInAMultiLineEditLeavesItToTheDialog", IDC_PLAIN_MULTI, Act::Enter, IDOK, {"OnOK"}},
    {"EnterInAWantReturnEditStaysThere", IDC_MULTI_EDIT, Act::Enter, kLeftOpen, {}},
    {"EnterOnAFocusedPushButtonIsItsCommand", IDC_PUSH, Act::Enter, kLeftOpen, {"push"}},
    {"EnterOnTheFocusedCancelButton", IDCANCEL, Act::Enter, IDCANCEL, {"OnCancel"}},
    {"Esc", IDC_EDIT, Act::Esc, IDCANCEL, {"OnCancel"}},
    {"EscOnAPushButton", IDC_PUSH, Act::Esc, IDCANCEL, {"OnCancel"}},
    {"EscInAWantReturnEdit", IDC_MULTI_EDIT, Act::Esc, IDCANCEL, {"OnCancel"}},
    {"CloseBox", IDC_LIST, Act::CloseBox, IDCANCEL, {"OnCancel"}},
};

class DialogKeyTest : public PlatformTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DialogKeyTest, GivesTheCommand)
{
    const KeyCase& c = GetParam();
    CProbeDlg dlg;
    const INT_PTR result = Run(dlg, [&](HWND h) {
        FocusOn(h, c.focus);
        // The rest of the case means nothing if the focus is elsewhere. ASSERT leaves only this
        // lambda, so the two checks after Run are still made.
        ASSERT_EQ(FocusedId(h), c.focus);
        switch (c.act) {
        case Act::Enter: driver::Key(h, Qt::Key_Return); break;
        case Act::Esc: driver::Key(h, Qt::Key_Escape); break;
        case Act::CloseBox: driver::CloseBox(h); break;
        }
    });
    EXPECT_EQ(result, c.result);
    // Looked at after the loop has ended, so that a command handled twice on the way out shows as
    // a second event.
    EXPECT_EQ(dlg.events, c.events);
}

// Takes each row's name for its test, so the names must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, DialogKeyTest, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the arrow keys within a group ----

struct ArrowCase {
    const char* name;
    int focus;
    Qt::Key key;
    int focusAfter;
    int checkedAfter;  // the radio button checked afterwards; 0: none
};

void PrintTo(const ArrowCase& c, std::ostream* os) { *os << c.name; }

// The rows give the order within a group: push A, push B, check box, edit, and round again. Hidden
// and disabled controls and labels are passed over. A move that starts from a radio button goes to
// radio buttons only, so Down from radio A passes the push button between it and radio B. A radio
// button that gets the focus by an arrow is checked as well, and the one checked before loses its
// mark.
const ArrowCase kArrowCases[] = {
    {"DownToTheNextButton", IDC_PUSH_A, Qt::Key_Down, IDC_PUSH_B, 0},
    {"RightIsDown", IDC_PUSH_A, Qt::Key_Right, IDC_PUSH_B, 0},
    {"PastAHiddenButtonAndALabel", IDC_PUSH_B, Qt::Key_Down, IDC_CHECK, 0},
    {"UpFromTheFirstGoesRoundToTheLast", IDC_PUSH_A, Qt::Key_Up, IDC_FIELD, 0},
    {"LeftIsUp", IDC_CHECK, Qt::Key_Left, IDC_PUSH_B, 0},
    {"AnEditKeepsItsArrows", IDC_FIELD, Qt::Key_Down, IDC_FIELD, 0},
    {"OntoARadioButtonChecksIt", IDC_RADIO_PUSH, Qt::Key_Down, IDC_RADIO_B, IDC_RADIO_B},
    {"FromARadioButtonToTheNextOnePastOtherControls", IDC_RADIO_A, Qt::Key_Down, IDC_RADIO_B, IDC_RADIO_B},
    {"FromTheLastRadioButtonRoundPastADisabledOne", IDC_RADIO_B, Qt::Key_Down, IDC_RADIO_A, IDC_RADIO_A},
    {"UpBetweenRadioButtons", IDC_RADIO_B, Qt::Key_Up, IDC_RADIO_A, IDC_RADIO_A},
    {"AloneInItsGroup", IDOK, Qt::Key_Down, IDOK, 0},
    {"NeverOutOfTheGroup", IDC_CHECK, Qt::Key_Down, IDC_FIELD, 0},
};

class ArrowKeyTest : public PlatformTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowKeyTest, MovesWithinTheGroup)
{
    const ArrowCase& c = GetParam();
    // A plain CDialog is enough, since the moves belong to the dialog itself and need no handler.
    // Its events are not recorded, so only focus and check marks are compared.
    CDialog dlg(IDD_GROUPS);
    Run(dlg, kGroupsCaption, [&](HWND h) {
        FocusOn(h, c.focus);
        ASSERT_EQ(FocusedId(h), c.focus);
        driver::Key(h, c.key);
        EXPECT_EQ(FocusedId(h), c.focusAfter);
        // All three are asked, so a second button left checked is noticed. Where checkedAfter is 0
        // it matches none of the ids, and all must be unchecked.
        for (int radio : {IDC_RADIO_A, IDC_RADIO_B, IDC_RADIO_OFF}) {
            SCOPED_TRACE(radio);
            EXPECT_EQ(SendMessage(GetDlgItem(h, radio), BM_GETCHECK), radio == c.checkedAfter ? BST_CHECKED : BST_UNCHECKED);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Keys, ArrowKeyTest, ::testing::ValuesIn(kArrowCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Tab stops at a group of radio buttons once, at its checked button, however it was checked.
using GroupKeyTest = PlatformTest;

TEST_F(GroupKeyTest, TabEntersAGroupOfRadioButtonsAtItsCheckedOne)
{
    CDialog dlg(IDD_GROUPS);
    Run(dlg, kGroupsCaption, [&](HWND h) {
        // Starts from the edit each time, so the answer is where Tab enters the next group,
        // wherever the focus was before.
        const auto tabFromField = [&] {
            FocusOn(h, IDC_FIELD);
            driver::Key(h, Qt::Key_Tab);
            return FocusedId(h);
        };
        EXPECT_EQ(tabFromField(), IDC_RADIO_A) << "none checked: the one the template makes a stop";
        driver::Click(h, IDC_RADIO_B);
        EXPECT_EQ(tabFromField(), IDC_RADIO_B);
        driver::Key(h, Qt::Key_Tab);
        // One Tab leaves the group altogether instead of stopping at its other radio buttons.
        EXPECT_EQ(FocusedId(h), IDOK);
        // Qt reports Shift+Tab as a key of its own, Backtab, with the Shift modifier still set.
        // Entering from behind must find the checked button too.
        driver::Key(h, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(FocusedId(h), IDC_RADIO_B);
        // Checked by message, with neither click nor focus. The tab stop has to follow the check
        // mark itself and not the user's last move.
        SendMessage(GetDlgItem(h, IDC_RADIO_A), BM_SETCHECK, BST_CHECKED);
        EXPECT_EQ(tabFromField(), IDC_RADIO_A);
    });
}

// ---- modal loops ----

using ModalTest = PlatformTest;

TEST_F(ModalTest, DoModalReturnsTheCodeGivenToEndDialog)
{
    CProbeDlg dlg;
    EXPECT_EQ(Run(dlg, [&](HWND) { dlg.EndDialog(1234); }), 1234);
    EXPECT_FALSE(IsWindow(dlg.m_hWnd)) << "the window goes when DoModal returns";

    // Ended before it was shown: never opens.
    CProbeDlg early;
    // Ends the dialog from its initialisation, before there is anything to show. DoModal must
    // still return the code given, 7.
    early.onInit = [](CProbeDlg& d) { d.EndDialog(7); };
    // Called directly and not through Run, because no window opens on which a script could act.
    EXPECT_EQ(early.DoModal(), 7);
    // The one counted is the first dialog of this test.
    EXPECT_EQ(desktop.dialogsOpened.size(), 1u);
}

// The nine Tabs also pass through both multi-line edits, where a plain QPlainTextEdit would by
// default insert a tab character and keep the focus.
TEST_F(ModalTest, TabOrderIsTemplateOrderAndStartsAtTheFirstTabStop)
{
    CProbeDlg dlg;
    Run(dlg, [&](HWND h) {
        EXPECT_EQ(FocusedId(h), IDC_EDIT);
        std::vector<int> forward{FocusedId(h)};
        for (int i = 0; i < 9; ++i) {
            driver::Key(h, Qt::Key_Tab);
            forward.push_back(FocusedId(h));
        }
        // There are nine stops, so the ninth Tab comes round to the first, and the edit stands at
        // both ends of the list.
        EXPECT_EQ(forward, (std::vector<int>{IDC_EDIT, IDC_MULTI_EDIT, IDC_PLAIN_MULTI, IDC_READONLY, IDC_LIST,
                                             IDC_EXT_LIST, IDC_PUSH, IDOK, IDCANCEL, IDC_EDIT}));
        driver::Key(h, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(FocusedId(h), IDCANCEL);
        driver::Key(h, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(FocusedId(h), IDOK);
    });
}

// A dialog without a parent, opened from the main window's button while the main window's timer
// runs: owned and blocked by the main window, which goes on getting its ticks.
TEST_F(ModalTest, NestedDialogIsOwnedByTheMainWindowThatKeepsItsTimer)
{
    CProbeDlg outer;
    // Points at a local object, so it has to be taken back before the test returns. The last line
    // does that.
    app.m_pMainWnd = &outer;
    INT_PTR innerResult = 0;
    bool enabledAfter = false;
    // Runs the inner loop inside the outer dialog's command handler. The owner's state is read as
    // soon as DoModal returns, when it must be enabled again.
    outer.onPush = [&] {
        CInnerDlg inner;
        innerResult = inner.DoModal();
        enabledAfter = outer.IsWindowEnabled();
    };
    // Has to be set before the outer dialog runs, since the inner one opens in the middle of the
    // click on the push button.
    desktop.OnDialog(kInnerCaption, [&](HWND inner) {
        EXPECT_EQ(GetWindow(inner, GW_OWNER), outer.m_hWnd);
        EXPECT_EQ(GetParent(inner), outer.m_hWnd);
        EXPECT_FALSE(outer.IsWindowEnabled()) << "the owner is disabled while the dialog runs";
        EXPECT_TRUE(driver::IsVisible(inner));
        const size_t before = outer.ticks.size();
        desktop.Advance(350);
        // The timer has a period of 100, so 350 covers the ticks at 100, 200 and 300.
        EXPECT_EQ(outer.ticks.size() - before, 3u) << "ticks reach the main window under the inner dialog";
        // If the window takes no input, a key would have no effect and the inner loop would not
        // end. The failure is then recorded and the dialog closed by a command message instead, so
        // that the test itself can finish.
        const bool takesInput = driver::Window(inner)->isEnabled();
        EXPECT_TRUE(takesInput) << "the dialog takes input while its owner is disabled";
        if (takesInput)
            driver::Key(inner, Qt::Key_Return);
        else
            SendMessage(inner, WM_COMMAND, MAKELONG(IDOK, BN_CLICKED), 0);
    });
    const INT_PTR result = Run(outer, [&](HWND h) {
        EXPECT_EQ(GetWindow(h, GW_OWNER), nullptr) << "the main window itself has no owner";
        ASSERT_EQ(outer.SetTimer(1, 100, nullptr), 1u);
        // Returns only when the inner dialog has closed, as its loop runs within the click. The
        // checks below therefore see the finished result.
        driver::Click(h, IDC_PUSH);
        EXPECT_EQ(innerResult, IDOK);
        EXPECT_TRUE(enabledAfter) << "the owner is enabled again when the dialog ends";
        driver::Key(h, Qt::Key_Escape);
    });
    EXPECT_EQ(result, IDCANCEL);
    // Three ticks, all of timer 1. The parentheses make it a count and a value, where braces would
    // mean the two elements 3 and 1.
    EXPECT_EQ(outer.ticks, std::vector<UINT_PTR>(3, 1));
    EXPECT_EQ(desktop.dialogsOpened, (std::vector<CString>{kProbeCaption, kInnerCaption}));
    app.m_pMainWnd = nullptr;
}

// Without a parent, a dialog, a box and a file dialog belong to the innermost dialog that runs,
// the active window, and not to the main window under it.
TEST_F(ModalTest, WithoutAParentTheInnermostRunningDialogOwns)
{
    // Both are of the same class and have the same caption, so they are told apart only by the
    // order in which they open.
    CProbeDlg mainWnd, middle;
    app.m_pMainWnd = &mainWnd;
    // Both start as the opposite of what is expected, so a callback that does not run fails the
    // checks.
    bool middleEnabledAfter = false, mainEnabledAfterInner = true;
    mainWnd.onPush = [&] { EXPECT_EQ(middle.DoModal(), IDOK); };
    middle.onPush = [&] {
        CInnerDlg inner;
        EXPECT_EQ(inner.DoModal(), IDCANCEL);
        // Read while the middle dialog is still running: the end of the inner one gives input back
        // to its owner only, not to the main window further down.
        middleEnabledAfter = middle.IsWindowEnabled();
        mainEnabledAfterInner = mainWnd.IsWindowEnabled();
    };
    // The two scripts for this caption are used in the order they are given: this one for the main
    // window, the next for the dialog opened from it.
    desktop.OnDialog(kProbeCaption, [&](HWND h) {  // the main window
        desktop.ExpectBox("main");
        AfxMessageBox("main");
        EXPECT_EQ(desktop.boxes.back().owner, h) << "with no other dialog up, the main window owns";
        driver::Click(h, IDC_PUSH);
        // The click has returned, so the middle dialog is gone and the main window is enabled
        // again.
        EXPECT_TRUE(mainWnd.IsWindowEnabled());
        mainWnd.EndDialog(IDOK);
    });
    desktop.OnDialog(kProbeCaption, [&](HWND h) {  // the middle one
        EXPECT_EQ(GetWindow(h, GW_OWNER), mainWnd.m_hWnd);
        EXPECT_FALSE(mainWnd.IsWindowEnabled());
        driver::Click(h, IDC_PUSH);
        EXPECT_TRUE(middleEnabledAfter) << "enabled again when the inner dialog ends";
        EXPECT_FALSE(mainEnabledAfterInner) << "the main window stays disabled under the middle dialog";
        middle.EndDialog(IDOK);
    });
    desktop.OnDialog(kInnerCaption, [&](HWND inner) {
        EXPECT_EQ(GetWindow(inner, GW_OWNER), middle.m_hWnd);
        EXPECT_FALSE(middle.IsWindowEnabled());
        EXPECT_FALSE(mainWnd.IsWindowEnabled());
        desktop.ExpectBox("inner");
        AfxMessageBox("inner");
        EXPECT_EQ(desktop.boxes.back().owner, inner);
        // The dialog's own answer is of no interest and is dropped. Only the owner it was opened
        // with is checked.
        desktop.ExpectFileDialog(std::nullopt);
        CFileDialog files(TRUE, ".tum", nullptr, 0, "Tumo Verse Files (*.tum)|*.tum||");
        files.DoModal();
        EXPECT_EQ(desktop.fileDialogOwners.back(), inner);
        SendMessage(inner, WM_COMMAND, MAKELONG(IDCANCEL, BN_CLICKED), 0);
    });
    // The scripts set above drive all three windows, so DoModal is called as the program would,
    // without Run.
    EXPECT_EQ(mainWnd.DoModal(), IDOK);
    app.m_pMainWnd = nullptr;
}

// The owner is the parent passed to the constructor, and it is the parent that is disabled while
// the dialog runs and enabled again afterwards.
TEST_F(ModalTest, ADialogGivenAParentIsOwnedByIt)
{
    CProbeDlg mainWnd, other;
    app.m_pMainWnd = &mainWnd;
    desktop.OnDialog(kProbeCaption, [&](HWND) {
        EXPECT_EQ(other.DoModal(), IDOK);
        mainWnd.EndDialog(IDOK);
    });
    desktop.OnDialog(kProbeCaption, [&](HWND) {
        CInnerDlg inner(&other);
        EXPECT_EQ(inner.DoModal(), IDCANCEL);
        EXPECT_TRUE(other.IsWindowEnabled());
        other.EndDialog(IDOK);
    });
    desktop.OnDialog(kInnerCaption, [&](HWND inner) {
        EXPECT_EQ(GetWindow(inner, GW_OWNER), other.m_hWnd);
        EXPECT_FALSE(other.IsWindowEnabled());
        // As in the nested case, a window that takes no input is closed by message, so that a
        // failure cannot leave the loop running.
        if (driver::Window(inner)->isEnabled())
            driver::Key(inner, Qt::Key_Escape);
        else
            SendMessage(inner, WM_COMMAND, MAKELONG(IDCANCEL, BN_CLICKED), 0);
    });
    EXPECT_EQ(mainWnd.DoModal(), IDOK);
    app.m_pMainWnd = nullptr;
}

// ---- message maps ----

struct CommandCase {
    const char* name;
    UINT id, code;
    // Decides alone between a menu command and a button's notification, because BN_CLICKED is 0
    // and the wParam is the same for both.
    bool fromControl;        // lParam is a control's handle; otherwise 0
    Strings dialogEvents;
    Strings appCommands;
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

// The search goes from the derived map to the base map and then, for menu commands only, to the
// application. Both rows with ID_APP_ONLY send the same wParam, yet the one with a control's
// handle must not reach the application. In the last row the id matches but the code does not, so
// the command entry stays silent.
const CommandCase kCommandCases[] = {
    {"DerivedEntryWinsOverBaseAndApp", ID_SHARED, 0, false, {"derived shared"}, {}},
    {"BaseEntryReachedThroughDerived", ID_BASE_ONLY, 0, false, {"base only"}, {}},
    {"ControlNotification", IDC_PUSH, BN_CLICKED, true, {"push"}, {}},
    {"UnhandledCommandGoesToTheApp", ID_HELP, 0, false, {}, {"help"}},
    {"AppOnlyCommand", ID_APP_ONLY, 0, false, {}, {"app only"}},
    {"UnhandledNotificationStaysWithTheWindow", ID_APP_ONLY, BN_CLICKED, true, {}, {}},
    {"OtherCodeDoesNotMatchOnCommand", ID_SHARED, EN_CHANGE, true, {}, {}},
};

class CommandTest : public PlatformTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandTest, Dispatch)
{
    const CommandCase& c = GetParam();
    CProbeDlg dlg;
    Run(dlg, [&](HWND h) {
        // The handle is that of the push button whatever the id says. What counts for dispatch is
        // that it is not 0.
        const LPARAM lParam = c.fromControl ? reinterpret_cast<LPARAM>(GetDlgItem(h, IDC_PUSH)) : 0;
        SendMessage(h, WM_COMMAND, MAKELONG(c.id, c.code), lParam);
    });
    // Both lists are compared, the empty ones too, so a command handled in two places fails.
    EXPECT_EQ(dlg.events, c.dialogEvents);
    EXPECT_EQ(app.commands, c.appCommands);
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandTest, ::testing::ValuesIn(kCommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

using MessageMapTest = PlatformTest;

// The answers are built from the parameters, so they show that wParam and lParam arrive unswapped
// and that the handler's result gets back to the sender.
TEST_F(MessageMapTest, MessagesReachTheirEntriesWithTheirParameters)
{
    CProbeDlg dlg;
    Run(dlg, [&](HWND h) {
        EXPECT_EQ(SendMessage(h, WM_PROBE, 3, 4), 403);
        EXPECT_EQ(SendMessage(h, WM_PROBE_BASE, 3, 4), 34) << "the base class's entry";
        // This message has no constant number. It is assigned at run time, so the map has to look
        // it up through the variable.
        EXPECT_EQ(SendMessage(h, g_probeMessage, 5, 6), 0xC0DE);
        EXPECT_EQ(dlg.events, Strings{"registered 5 6"});
        EXPECT_EQ(SendMessage(h, RegisterWindowMessageA("tumo platform probe"), 7, 8), 0xC0DE)
            << "registered again under another case";

        driver::Click(h, IDC_PUSH);
        EXPECT_EQ(dlg.events.back(), "push");
        // The whole command is compared: a real click must bring the button's id, the code and the
        // button's handle as lParam.
        EXPECT_EQ(dlg.commands.back(), (CProbeDlg::Command{IDC_PUSH, BN_CLICKED, reinterpret_cast<LPARAM>(GetDlgItem(h, IDC_PUSH))}));

        ASSERT_EQ(dlg.SetTimer(7, 50, nullptr), 7u);
        ASSERT_EQ(dlg.SetTimer(8, 120, nullptr), 8u);
        desktop.Advance(130);
        // Within 130, timer 7 with its period of 50 ticks at 50 and 100, and timer 8 ticks once at
        // 120.
        EXPECT_EQ(dlg.ticks, (std::vector<UINT_PTR>{7, 7, 8}));
        EXPECT_TRUE(dlg.KillTimer(7));
        // The timer is already gone, so a second attempt reports failure.
        EXPECT_FALSE(dlg.KillTimer(7));
        desktop.Advance(120);
        // The clock goes from 130 to 250, and timer 8 ticks again at 240. Timer 7 would have
        // ticked at 150 and 200 had it not been stopped.
        EXPECT_EQ(dlg.ticks, (std::vector<UINT_PTR>{7, 7, 8, 8}));
        EXPECT_EQ(dlg.SetTimer(0, 10, nullptr), 0u) << "no timer 0";
    });
}

TEST(RegisterWindowMessageTest, OneNumberPerNameWhateverItsCase)
{
    const UINT a = RegisterWindowMessageA("TumoProbeA");
    // Registered messages lie between 0xC000 and 0xFFFF, apart from the numbers a program gives
    // its own messages.
    EXPECT_GE(a, 0xC000u);
    EXPECT_LE(a, 0xFFFFu);
    EXPECT_EQ(RegisterWindowMessageA("TumoProbeA"), a);
    EXPECT_EQ(RegisterWindowMessageA("tumoprobea"), a);
    EXPECT_EQ(RegisterWindowMessageA("TUMOPROBEA"), a);
    const UINT b = RegisterWindowMessageA("TumoProbeB");
    EXPECT_GE(b, 0xC000u);
    EXPECT_NE(b, a);
    // Only case is ignored. A trailing space makes it another name with a number of its own.
    EXPECT_NE(RegisterWindowMessageA("TumoProbeA "), a);
    EXPECT_NE(g_probeMessage, 0u) << "registered during static initialisation";
    // The same name in capitals finds the number handed out before main, so registration has to
    // work at that early stage and keep its table from then on.
    EXPECT_EQ(RegisterWindowMessageA("TUMO PLATFORM PROBE"), g_probeMessage);
    EXPECT_EQ(RegisterWindowMessageA(""), 0u);
    // 0 stands for failure and lies outside the range of registered messages, so it cannot be
    // taken for one.
    EXPECT_EQ(RegisterWindowMessageA(nullptr), 0u);
}

} // namespace
