// The real desktop services on Qt's offscreen platform: message boxes and file dialogs worked
// through their own widgets, and real timers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/filedialog.h"
#include "platform/qt/qtservices.h"
#include "tests/platform/probe.h"
#include "tests/support/driver.h"

namespace {

// Runs `act` on the first visible top-level widget of type T, from inside the modal loop that
// shows it. When none shows within a few seconds the test fails and the modal window is closed,
// so that the test ends.
template <class T>
void WhenShown(std::function<void(T*)> act)
{
    // WhenShown returns at once, before `act` has run, so call it ahead of the blocking call that
    // opens the window. Callers capture their locals by reference, which works because those
    // locals live in the frame that makes the blocking call.
    auto* timer = new QTimer(qApp);
    // The count is held through a shared pointer because the lambda is not mutable and could not
    // change an int it had captured by value.
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, tries, act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<T*>(w); found && found->isVisible()) {
                // The timer stops before `act` runs, since `act` may turn the event loop itself
                // and a further tick would then start it a second time on the same window.
                // Deletion is deferred because this code is running inside the timer's own signal,
                // and the lambda with its captures belongs to that connection.
                timer->stop();
                timer->deleteLater();
                act(found);
                return;
            }
        }
        // At 10 ms a tick, the 301st unsuccessful try gives up, after about three seconds.
        if (++*tries > 300) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no " << T::staticMetaObject.className() << " appeared";
            // The test body is blocked in the modal call, so a recorded failure alone would not
            // let it continue. Closing the window is meant to make that call return.
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        }
    });
    timer->start(10);
}

// Answers every message box that shows while it lives, and remembers what they said.
class BoxWatcher {
public:
    explicit BoxWatcher(QMessageBox::StandardButton answer)
    {
        // The lambda holds `this`. The connection ends with its sender, and m_timer is a member,
        // so no tick can reach a destroyed watcher.
        QObject::connect(&m_timer, &QTimer::timeout, [this, answer] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                // A box without the expected button is left alone and not recorded, as button()
                // gives null for it. A box already answered is hidden, so later ticks do not count
                // it twice.
                if (!box || !box->isVisible() || !box->button(answer))
                    continue;
                // The text is copied before the click, because the click ends the box.
                texts.push_back(box->text().toStdString());
                box->button(answer)->click();
            }
        });
        m_timer.start(10);
    }
    std::vector<std::string> texts;

private:
    QTimer m_timer;
};

// Puts the Qt services in place of the current ones for the length of one test. The tests open a
// window with a blocking call and work it from callbacks that run inside that call's event loop.
class QtServicesTest : public ::testing::Test {
protected:
    // The destructor body runs before the members are destroyed, so the former services are back
    // in place before `qt` goes away.
    ~QtServicesTest() override { SetServices(m_previous); }

    ProbeEnvironment env;
    CProbeApp app;
    QtDesktopServices qt;
    // This has to stay below `qt`: members are initialised in order of declaration, and the
    // initialiser hands out the address of `qt` while keeping the services to restore later.
    DesktopServices* m_previous = SetServices(&qt);
};

// ---- message boxes ----

enum class Answer { Click, Enter, Esc };

// One row of the message box table: the flags passed in, the exact set of buttons that must show,
// how the box is answered and the code that must come back. `button` is read for Answer::Click
// alone, so the keyboard rows hold NoButton.
struct BoxCase {
    const char* name;
    UINT type;
    QMessageBox::StandardButtons shown;
    Answer how;
    QMessageBox::StandardButton button;  // what is clicked
    int expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of the
// bytes of the struct.
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

using SB = QMessageBox::StandardButton;
const QMessageBox::StandardButtons kOk = SB::Ok, kOkCancel = SB::Ok | SB::Cancel, kYesNo = SB::Yes | SB::No,
                                   kYesNoCancel = SB::Yes | SB::No | SB::Cancel, kRetryCancel = SB::Retry | SB::Cancel,
                                   kAbortRetryIgnore = SB::Abort | SB::Retry | SB::Ignore;

// Enter stands for the first button of the set and Esc for Cancel where there is one, so
// OkCancelEsc expects IDCANCEL. With OK alone, Esc still gives IDOK. MB_YESNO has no Esc row
// because such a box must stay open on Esc, which this test would count as a failure;
// YesNoBoxIgnoresEscAndTheCloseBox covers it.
const BoxCase kBoxCases[] = {
    {"OkClicked", MB_OK, kOk, Answer::Click, SB::Ok, IDOK},
    {"OkEnter", MB_OK, kOk, Answer::Enter, SB::NoButton, IDOK},
    {"OkEsc", MB_OK, kOk, Answer::Esc, SB::NoButton, IDOK},
    {"OkCancelOk", MB_OKCANCEL, kOkCancel, Answer::Click, SB::Ok, IDOK},
    {"OkCancelCancel", MB_OKCANCEL, kOkCancel, Answer::Click, SB::Cancel, IDCANCEL},
    {"OkCancelEnterIsOk", MB_OKCANCEL, kOkCancel, Answer::Enter, SB::NoButton, IDOK},
    {"OkCancelEsc", MB_OKCANCEL, kOkCancel, Answer::Esc, SB::NoButton, IDCANCEL},
    {"YesNoYes", MB_YESNO, kYesNo, Answer::Click, SB::Yes, IDYES},
    {"YesNoNo", MB_YESNO, kYesNo, Answer::Click, SB::No, IDNO},
    {"YesNoEnterIsYes", MB_YESNO, kYesNo, Answer::Enter, SB::NoButton, IDYES},
    {"YesNoCancelYes", MB_YESNOCANCEL, kYesNoCancel, Answer::Click, SB::Yes, IDYES},
    {"YesNoCancelNo", MB_YESNOCANCEL, kYesNoCancel, Answer::Click, SB::No, IDNO},
    {"YesNoCancelCancel", MB_YESNOCANCEL, kYesNoCancel, Answer::Click, SB::Cancel, IDCANCEL},
    {"YesNoCancelEsc", MB_YESNOCANCEL, kYesNoCancel, Answer::Esc, SB::NoButton, IDCANCEL},
    {"RetryCancelRetry", MB_RETRYCANCEL, kRetryCancel, Answer::Click, SB::Retry, IDRETRY},
    {"RetryCancelCancel", MB_RETRYCANCEL, kRetryCancel, Answer::Click, SB::Cancel, IDCANCEL},
    {"RetryCancelEsc", MB_RETRYCANCEL, kRetryCancel, Answer::Esc, SB::NoButton, IDCANCEL},
    {"AbortRetryIgnoreIgnore", MB_ABORTRETRYIGNORE, kAbortRetryIgnore, Answer::Click, SB::Ignore, IDIGNORE},
};

// Takes the installed services from the fixture and the table row from WithParamInterface.
class MessageBoxTest : public QtServicesTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBoxTest, AnswersTheButtonPressed)
{
    const BoxCase& c = GetParam();
    WhenShown<QMessageBox>([&](QMessageBox* box) {
        // Compares the whole set, so an extra button fails as well as a missing one.
        EXPECT_EQ(box->standardButtons(), c.shown);
        switch (c.how) {
        case Answer::Click: box->button(c.button)->click(); break;
        case Answer::Enter: QTest::keyClick(box, Qt::Key_Return); break;
        case Answer::Esc: QTest::keyClick(box, Qt::Key_Escape); break;
        }
        // The box can still be asked here, since MessageBox cannot return until this callback has.
        // If the input had no effect, done(0) ends the loop and the test fails instead of hanging.
        if (box->isVisible()) {
            ADD_FAILURE() << "the box stayed open";
            box->done(0);
        }
    });
    EXPECT_EQ(qt.MessageBox(nullptr, "Question?", "Caption", c.type), c.expected);
}

// The row names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Buttons, MessageBoxTest, ::testing::ValuesIn(kBoxCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A Yes/No box has no Cancel: Esc and the close box leave it waiting for an answer.
TEST_F(QtServicesTest, YesNoBoxIgnoresEscAndTheCloseBox)
{
    WhenShown<QMessageBox>([&](QMessageBox* box) {
        QTest::keyClick(box, Qt::Key_Escape);
        driver::Process();
        EXPECT_TRUE(box->isVisible()) << "Esc answered a Yes/No box";
        // Once the box has gone the remaining steps are skipped: closing it again would show
        // nothing about the close box.
        if (box->isVisible()) {
            box->close();
            driver::Process();
            EXPECT_TRUE(box->isVisible()) << "the close box answered a Yes/No box";
        }
        // This click is what finally ends the modal loop, and the IDYES expected below comes from
        // it.
        if (box->isVisible())
            box->button(SB::Yes)->click();
    });
    EXPECT_EQ(qt.MessageBox(nullptr, "This will stop and close Tumo, continue?", "Question", MB_YESNO | MB_ICONQUESTION),
              IDYES);
}

TEST_F(QtServicesTest, IconFollowsTheIconFlag)
{
    const std::pair<UINT, QMessageBox::Icon> cases[] = {
        {MB_ICONERROR, QMessageBox::Critical},       {MB_ICONQUESTION, QMessageBox::Question},
        {MB_ICONWARNING, QMessageBox::Warning},      {MB_ICONINFORMATION, QMessageBox::Information},
        {0, QMessageBox::NoIcon},
    };
    for (const auto& [flag, icon] : cases) {
        SCOPED_TRACE(flag);
        // Reset for each flag, so an icon seen in one round cannot satisfy the next. In the round
        // with flag 0 the start value equals the expected one, and a box that does not appear is
        // reported by WhenShown instead.
        QMessageBox::Icon shown = QMessageBox::NoIcon;
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            shown = box->icon();
            box->button(SB::Ok)->click();
        });
        qt.MessageBox(nullptr, "text", "caption", MB_OK | flag);
        EXPECT_EQ(shown, icon);
    }
}

// A box as tall as its text while that fits the screen's work area; a longer text scrolls inside
// a box that stays within the work area, its buttons in sight.
TEST_F(QtServicesTest, ALongTextScrollsInsideABoxThatStaysOnTheScreen)
{
    std::string verse;
    // The sentence has 74 characters with its final space, so 135 copies make 9,990 and the loop
    // adds one more, ending at 10,064.
    while (verse.size() < 10000)
        verse += "And the LORD spake unto Moses, saying, Speak unto the children of Israel. ";
    const struct {
        const char* name;
        std::string text;
        bool scrolls;
    } cases[] = {{"short", "Doesn't seem to be a valid Tumo file.", false}, {"10,000 characters", verse, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            const QRect work = box->screen()->availableGeometry();
            // frameGeometry includes the title bar and borders, and availableGeometry leaves out
            // the space that panels take, so the whole window has to fit, not just its contents.
            EXPECT_TRUE(work.contains(box->frameGeometry())) << work.height() << " " << box->frameGeometry().height();
            QAbstractButton* ok = box->button(SB::Ok);
            // The button's own position is relative to its parent widget, so its corner is mapped
            // to the box before the two rectangles are compared.
            EXPECT_TRUE(box->rect().contains(QRect(ok->mapTo(box, QPoint(0, 0)), ok->size())));
            // However the text is displayed, text() must still return all of it, since other tests
            // and BoxWatcher read the box that way.
            EXPECT_EQ(box->text().toStdString(), c.text);
            auto* scroll = box->findChild<QScrollArea*>();
            EXPECT_EQ(scroll != nullptr, c.scrolls);
            if (scroll) {
                // A maximum above zero means that the content is taller than the part in view, so
                // there is something to scroll.
                EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
                EXPECT_GT(scroll->height(), box->height() / 2) << "the text takes the room there is";
            }
            ok->click();
        });
        EXPECT_EQ(qt.MessageBox(nullptr, CString(c.text), "Add From File", MB_OK), IDOK);
    }
}

// `show` is a function so that one loop can reach the box by three routes: the services directly,
// CWnd::MessageBox and AfxMessageBox.
struct CaptionCase {
    const char* name;
    std::function<int()> show;
    QString caption;
    QString text;
};

TEST_F(QtServicesTest, CaptionAndTextAsGivenAndTheAppNameWithoutCaption)
{
    // The first row gives caption characters outside ASCII and compares them with the same
    // characters spelled as UTF-8 bytes; its text has a line break and a tag that must come
    // through literally. The other two give no caption and expect "tumo", the name CProbeApp
    // passes to CWinApp.
    const CaptionCase cases[] = {
        {"given", [this] { return qt.MessageBox(nullptr, "line one\nline two <b>", "Vers\u00e9 \u20ac", MB_OK); },
         QString::fromUtf8("Vers\xc3\xa9 \xe2\x82\xac"), QStringLiteral("line one\nline two <b>")},
        {"CWnd::MessageBox without caption", [] { return CWnd().MessageBox("No file", nullptr, MB_OK | MB_ICONERROR); },
         QStringLiteral("tumo"), QStringLiteral("No file")},
        {"AfxMessageBox", [] { return AfxMessageBox("Saved"); }, QStringLiteral("tumo"), QStringLiteral("Saved")},
    };
    for (const CaptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        QString caption, text;
        // Starts at a value other than the expected one, so the check passes only if PlainText was
        // read from the box. Under AutoText, Qt may take a text with tags for rich text.
        Qt::TextFormat format = Qt::AutoText;
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            caption = box->windowTitle();
            text = box->text();
            format = box->textFormat();
            box->button(SB::Ok)->click();
        });
        EXPECT_EQ(c.show(), IDOK);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(format, Qt::PlainText) << "texts are shown as they are";
    }
}

// ---- the file dialog ----

struct FileCase {
    // The fields fall in three parts: how the chooser is set up (open, flags, existing), what the
    // user does (typed, answer) and what must follow (asks, result, path).
    const char* name;
    BOOL open;
    DWORD flags;
    const char* existing;     // made beforehand, UTF-8 name; null: none
    const char* typed;        // in the working directory; null: Cancel is clicked
    bool asks;                // whether a replace question shows
    SB answer;                // its answer
    INT_PTR result;
    const char* path;         // GetPathName, in the working directory; null: empty
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

constexpr DWORD kPrompt = OFN_OVERWRITEPROMPT;

// In SaveAsAsksForTheNameWithItsExtension, "old" is typed while old.tum exists. The extension is
// added first, so the question is about old.tum, and Yes returns that path. With No, the dialog
// stays up, the test cancels it, and the row expects IDCANCEL and an empty path.
const FileCase kFileCases[] = {
    {"OpenTakesAMissingName", TRUE, kPrompt, nullptr, "missing.tum", false, SB::Yes, IDOK, "missing.tum"},
    {"OpenAnExistingFile", TRUE, kPrompt, "old.tum", "old.tum", false, SB::Yes, IDOK, "old.tum"},
    {"OpenAddsTheDefaultExtension", TRUE, kPrompt, nullptr, "verses", false, SB::Yes, IDOK, "verses.tum"},
    {"SaveAsAddsTheDefaultExtension", FALSE, kPrompt, nullptr, "verses", false, SB::Yes, IDOK, "verses.tum"},
    {"SaveAsKeepsAnExtensionGiven", FALSE, kPrompt, nullptr, "verses.txt", false, SB::Yes, IDOK, "verses.txt"},
    {"SaveAsAsksBeforeReplacingYes", FALSE, kPrompt, "old.tum", "old.tum", true, SB::Yes, IDOK, "old.tum"},
    {"SaveAsAsksBeforeReplacingNo", FALSE, kPrompt, "old.tum", "old.tum", true, SB::No, IDCANCEL, nullptr},
    {"SaveAsAsksForTheNameWithItsExtension", FALSE, kPrompt, "old.tum", "old", true, SB::Yes, IDOK, "old.tum"},
    {"SaveAsWithoutPromptReplacesSilently", FALSE, 0, "old.tum", "old.tum", false, SB::Yes, IDOK, "old.tum"},
    {"LatinName", FALSE, kPrompt, nullptr, "vers\u00e9.tum", false, SB::Yes, IDOK, "vers\u00e9.tum"},
    {"CyrillicName", FALSE, kPrompt, nullptr, "\u0421\u0442\u0438\u0445", false, SB::Yes, IDOK, "\u0421\u0442\u0438\u0445.tum"},
    {"ChineseNameReplaced", FALSE, kPrompt, "\u5510\u8a69.tum", "\u5510\u8a69.tum", true, SB::Yes, IDOK, "\u5510\u8a69.tum"},
    // Quotes make no list of names: the name is taken as typed.
    {"OpenQuotedNameAsTyped", TRUE, kPrompt, nullptr, "\"two words\".tum", false, SB::Yes, IDOK, "\"two words\".tum"},
    {"SaveAsQuotedNameGetsTheExtension", FALSE, kPrompt, nullptr, "\"a\" \"b\"", false, SB::Yes, IDOK, "\"a\" \"b\".tum"},
    {"SaveAsQuotedNameAsksBeforeReplacingNo", FALSE, kPrompt, "\"q\".tum", "\"q\"", true, SB::No, IDCANCEL, nullptr},
    {"OpenCancelled", TRUE, kPrompt, nullptr, nullptr, false, SB::Yes, IDCANCEL, nullptr},
    {"SaveAsCancelled", FALSE, kPrompt, nullptr, nullptr, false, SB::Yes, IDCANCEL, nullptr},
};

class FileDialogTest : public QtServicesTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(FileDialogTest, ChooseAName)
{
    const FileCase& c = GetParam();
    // The file has to exist before the dialog accepts the name, as its presence is what brings up
    // the replace question.
    if (c.existing)
        std::ofstream(env.dir / c.existing) << "old";
    const QString dir = QString::fromStdString(env.dir.string());
    // Works on its own timer, so it can answer a question that opens while the accept click below
    // is still in progress. It also runs for rows that expect no question: an unexpected box with
    // this button is then answered and fails the count at the end.
    BoxWatcher boxes(c.answer);
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("Tumo Verse Files (*.tum)")});
        EXPECT_EQ(dialog->acceptMode(), c.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        EXPECT_EQ(dialog->windowTitle(), c.open ? QStringLiteral("Open") : QStringLiteral("Save As"));
        // The object names "buttonBox" and "fileNameEdit" belong to Qt's own widget dialog. A
        // native dialog has no such children, so the test relies on the widget version being
        // shown.
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_TRUE(buttons);
        if (!c.typed) {
            buttons->button(QDialogButtonBox::Cancel)->click();
            return;
        }
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        // An absolute path is typed, so the result does not depend on the folder the dialog opens
        // in.
        name->setText(dir + QLatin1Char('/') + QString::fromStdString(c.typed));
        QPushButton* accept = buttons->button(c.open ? QDialogButtonBox::Open : QDialogButtonBox::Save);
        ASSERT_TRUE(accept && accept->isEnabled());
        // The click may run a nested loop for the replace question and may end the dialog. The
        // guarded pointer turns null if the dialog is destroyed, so the check after the click
        // stays valid.
        QPointer<QFileDialog> guard(dialog);
        accept->click();
        if (guard && guard->isVisible()) {
            // Answered No: the name is asked again; the user gives up.
            EXPECT_FALSE(c.result == IDOK) << "the dialog stayed open";
            // Without this, DoModal would go on waiting for another name. Rejecting is what yields
            // the IDCANCEL of the rows answered No.
            guard->reject();
        }
    });
    CFileDialog chooser(c.open, ".tum", nullptr, c.flags, "Tumo Verse Files (*.tum)|*.tum||");
    EXPECT_EQ(chooser.DoModal(), c.result);
    // A null path in the row stands for an empty GetPathName, which is expected after a cancelled
    // dialog.
    const std::string expected = c.path ? env.dir.string() + "/" + c.path : "";
    EXPECT_EQ(chooser.GetPathName().str(), expected);
    EXPECT_EQ(boxes.texts.size(), c.asks ? 1u : 0u) << "the replace question";
}

INSTANTIATE_TEST_SUITE_P(Names, FileDialogTest, ::testing::ValuesIn(kFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A folder named in another script is no obstacle: the path comes back as it is, with no box.
TEST_F(QtServicesTest, FileDialogTakesAFolderInAnyScript)
{
    const std::string folder = env.dir.string() + "/\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u044b";
    QDir().mkpath(QString::fromStdString(folder));
    // No box is expected here. The watcher is present so that one with an OK button is dismissed
    // and recorded instead of holding up the test.
    BoxWatcher boxes(SB::Ok);
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_TRUE(name && buttons);
        name->setText(QString::fromStdString(folder + "/\u05e9\u05dc\u05d5\u05dd.tum"));
        buttons->button(QDialogButtonBox::Open)->click();
    });
    CFileDialog chooser(TRUE, ".tum", nullptr, kPrompt, "Tumo Verse Files (*.tum)|*.tum||");
    EXPECT_EQ(chooser.DoModal(), IDOK);
    EXPECT_EQ(chooser.GetPathName().str(), folder + "/\u05e9\u05dc\u05d5\u05dd.tum");
    EXPECT_TRUE(boxes.texts.empty());
}

// At its default size the file dialog shows every column's title and every entry's text whole,
// sizes and dates too, Open and Save As alike.
TEST_F(QtServicesTest, FileDialogColumnsShowTheirTextsWhole)
{
    std::ofstream(env.dir / "psalms.tum") << std::string(725, 'x');
    std::ofstream(env.dir / "bible.tum") << "";
    // Extends the empty file to 4,812,345 bytes without writing them out, which gives the size
    // column a longer figure than the 725-byte file does.
    std::filesystem::resize_file(env.dir / "bible.tum", 4'812'345);
    std::filesystem::create_directory(env.dir / "a folder with a rather longer name than most");
    for (const bool open : {true, false}) {
        WhenShown<QFileDialog>([&](QFileDialog* dialog) {
            auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            ASSERT_TRUE(view);
            const QAbstractItemModel* model = view->model();
            // Qt's file system model fills in its rows in the background, so the view may be empty
            // at first. The three rows are the two files and the folder made above.
            ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(view->rootIndex()) == 3; }, 5000));
            QTest::qWait(100);  // the columns fit once the folder is in
            const QHeaderView* header = view->header();
            // Column 0 holds the names; the measurements are taken on the columns after it.
            for (int column = 1; column < header->count(); ++column) {
                if (header->isSectionHidden(column))
                    continue;
                const QString title = model->headerData(column, Qt::Horizontal).toString();
                const int size = header->sectionSize(column);
                EXPECT_GE(size, header->sectionSizeHint(column)) << title.toStdString();
                // The right edge of the column must lie inside the viewport: one that starts at
                // 300 and is 120 wide needs at least 420.
                EXPECT_LE(header->sectionViewportPosition(column) + size, view->viewport()->width())
                    << title.toStdString() << " runs off the view";
                for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
                    const QModelIndex index = model->index(row, column, view->rootIndex());
                    // The option takes its font and style from the view, so the delegate's size
                    // hint is the width the text needs as drawn there.
                    QStyleOptionViewItem option;
                    option.initFrom(view);
                    const int needed = view->itemDelegateForIndex(index)->sizeHint(option, index).width();
                    EXPECT_GE(size, needed) << title.toStdString() << ": " << index.data().toString().toStdString();
                }
            }
            dialog->reject();
        });
        qt.FileDialog(nullptr, FileDialogRequest{open, "tum", CString(env.dir.string()), OFN_OVERWRITEPROMPT,
                                                 {{"Tumo Verse Files (*.tum)", "*.tum"}}});
    }
}

// While a file dialog is up only its owner waits for it: another window of the program, as the
// tray icon's or a tick's pop-up, still takes the mouse; so too under the dialog's own question.
TEST_F(QtServicesTest, AFileDialogBlocksOnlyItsOwner)
{
    // The file must be there already, or Save would not bring up the question under which the
    // second click is tried.
    std::ofstream(env.dir / "old.tum") << "old";
    CProbeDlg owner;
    QPushButton other(QStringLiteral("Elsewhere"));
    int otherClicks = 0;
    QObject::connect(&other, &QPushButton::clicked, [&] { ++otherClicks; });
    other.show();
    // A click through the window system, which holds it back from a window a modal one blocks.
    const auto click = [](QWidget* w) {
        QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          w->mapTo(w->window(), w->rect().center()));
    };
    std::optional<CString> result;
    bool asked = false;
    // Runs once owner.DoModal has started its loop, when the owner's window and its controls
    // exist.
    QTimer::singleShot(0, qApp, [&] {
        WhenShown<QFileDialog>([&](QFileDialog* dialog) {
            click(&other);
            click(driver::Widget(owner.m_hWnd, IDC_PUSH));
            // Set up before the Save click, because the question's loop runs inside that click.
            WhenShown<QMessageBox>([&](QMessageBox* box) {
                asked = true;
                click(&other);
                box->button(SB::No)->click();
            });
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                ->setText(QString::fromStdString((env.dir / "old.tum").string()));
            dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Save)->click();
            // After No the file dialog is still open. Rejecting it lets qt.FileDialog return, with
            // an empty result.
            dialog->reject();
        });
        result = qt.FileDialog(owner.m_hWnd, FileDialogRequest{false, "tum", "", OFN_OVERWRITEPROMPT, {}});
        EXPECT_TRUE(owner.IsWindowEnabled()) << "the owner takes input again";
        // Ends the owner's own loop, so that DoModal below returns and the checks after it can
        // run.
        owner.EndDialog(IDOK);
    });
    owner.DoModal();
    EXPECT_FALSE(result);
    EXPECT_TRUE(asked);
    // One click is made under the file dialog and one under its question. The click on the owner's
    // button, made between them, must leave no event.
    EXPECT_EQ(otherClicks, 2) << "the other window takes the clicks";
    EXPECT_EQ(owner.events, std::vector<std::string>{}) << "the owner waits";
}

// ---- timers ----

TEST_F(QtServicesTest, TimerTicksUntilKilledAlsoUnderANestedDialog)
{
    CProbeDlg outer;
    CInnerDlg inner;
    size_t underInner = 0;
    outer.onPush = [&] {
        // Queued before inner.DoModal is called, so it runs inside the inner dialog's loop, while
        // the outer dialog is blocked.
        QTimer::singleShot(0, qApp, [&] {
            const size_t before = outer.ticks.size();
            // Counts from `before`, since the outer dialog has at least three ticks by then and
            // the total alone would prove nothing.
            EXPECT_TRUE(QTest::qWaitFor([&] { return outer.ticks.size() >= before + 3; }, 5000));
            underInner = outer.ticks.size() - before;
            inner.EndDialog(IDOK);
        });
        EXPECT_EQ(inner.DoModal(), IDOK);
    };
    QTimer::singleShot(0, qApp, [&] {
        EXPECT_EQ(outer.SetTimer(5, 10, nullptr), 5u);
        EXPECT_TRUE(QTest::qWaitFor([&] { return outer.ticks.size() >= 3; }, 5000));
        // Opens the inner dialog through onPush. The check that follows needs underInner to be
        // set, so it relies on the click not returning until the inner dialog has ended.
        driver::Click(outer.m_hWnd, IDC_PUSH);
        EXPECT_GE(underInner, 3u) << "ticks reach the window under a nested dialog";
        EXPECT_TRUE(outer.KillTimer(5));
        // The first call removes the timer, so a second one with the same id finds nothing and
        // must return FALSE.
        EXPECT_FALSE(outer.KillTimer(5));
        const size_t killed = outer.ticks.size();
        // Ten periods of the 10 ms timer, long enough for a surviving timer to show itself.
        QTest::qWait(100);
        EXPECT_EQ(outer.ticks.size(), killed) << "no tick after KillTimer";
        outer.EndDialog(IDOK);
    });
    EXPECT_EQ(outer.DoModal(), IDOK);
    // Each recorded tick must carry id 5, so the number of fives equals the number of ticks.
    EXPECT_EQ(std::count(outer.ticks.begin(), outer.ticks.end(), 5u), static_cast<long>(outer.ticks.size()));
}

// A tick of the main window may have something to say while a dialog blocks the main window:
// its box takes the answer all the same.
TEST_F(QtServicesTest, MessageBoxOfAWindowBlockedByADialogTakesInput)
{
    CProbeDlg outer;
    CInnerDlg inner;
    int answer = 0;
    outer.onPush = [&] {
        QTimer::singleShot(0, qApp, [&] {
            // Confirms the starting condition: the inner dialog has disabled the outer window that
            // is about to own the box.
            EXPECT_FALSE(outer.IsWindowEnabled());
            WhenShown<QMessageBox>([&](QMessageBox* box) {
                EXPECT_TRUE(box->isEnabled());
                QAbstractButton* ok = box->button(SB::Ok);
                // Mouse events are sent to the button instead of calling click(), so the box has
                // to take real input while its owner is disabled.
                QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
                if (box->isVisible()) {
                    ADD_FAILURE() << "the box took no click";
                    box->done(0);
                }
            });
            answer = outer.MessageBox("Couldn't open x.tum");
            inner.EndDialog(IDOK);
        });
        inner.DoModal();
    };
    QTimer::singleShot(0, qApp, [&] {
        driver::Click(outer.m_hWnd, IDC_PUSH);
        outer.EndDialog(IDOK);
    });
    // The fixture's application object outlives this local dialog, so the pointer is cleared again
    // after DoModal and is not left pointing at a destroyed window.
    app.m_pMainWnd = &outer;
    outer.DoModal();
    app.m_pMainWnd = nullptr;
    EXPECT_EQ(answer, IDOK);
}

} // namespace

namespace {

// A window that ends takes the loops above its own with it: its dialog, the dialog's question,
// and nothing new opens while they unwind.
TEST_F(QtServicesTest, EndingAWindowEndsTheDialogsAndBoxesAboveIt)
{
    CProbeDlg outer;
    CInnerDlg inner;
    // Zero is no button's code, so a call that was never reached cannot pass for an answer.
    int answer = 0, later = 0;
    INT_PTR innerResult = 0;
    bool laterShown = false;
    outer.onPush = [&] {
        QTimer::singleShot(0, qApp, [&] {
            // At this point the loops of the outer dialog, the inner dialog and the box are nested
            // in one another. The box is not touched; ending the outermost window has to bring all
            // three down.
            WhenShown<QMessageBox>([&](QMessageBox*) { outer.EndDialog(IDOK); });
            answer = outer.MessageBox("Save changes?", "Question", MB_YESNO | MB_ICONQUESTION);
            // Were it shown, this closes it, so that the test fails rather than hangs.
            QTimer closer;
            // The timer is a local of this callback, so its connection ends with it and the
            // captured references stay valid.
            QObject::connect(&closer, &QTimer::timeout, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    laterShown = true;
                    box->done(0);
                }
                // Looks through the top-level windows as well, so a box that is showing but is not
                // the active modal widget is also found and closed.
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                        laterShown = true;
                        box->done(0);
                    }
                }
            });
            closer.start(20);
            // Called after the outer dialog was told to end but before its loop has returned. It
            // must give IDOK straight away, without showing a box.
            later = outer.MessageBox("Couldn't open x.tum");
        });
        innerResult = inner.DoModal();
    };
    // Unlike the tests above, no EndDialog follows the click: the outer dialog is ended from under
    // the question.
    QTimer::singleShot(0, qApp, [&] { driver::Click(outer.m_hWnd, IDC_PUSH); });
    EXPECT_EQ(outer.DoModal(), IDOK);
    EXPECT_EQ(answer, IDNO) << "a question ended from outside is answered No";
    EXPECT_EQ(innerResult, IDCANCEL);
    EXPECT_EQ(later, IDOK);
    EXPECT_FALSE(laterShown) << "no box opens while the windows unwind";
    // The codes alone could be right with a window left behind, so the last check is that no
    // top-level widget is still visible.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
}

} // namespace
