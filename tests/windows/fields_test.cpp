// What the verse fields of the pop-up and the editor show: a long reference from its start, a
// text in Hebrew or Arabic from the right edge and Latin from the left, and lines that break
// where a word or a script without spaces runs past the edge.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

#include <functional>

#include "display/VersePopupDlg.h"
#include "res/resource.h"
#include "tests/support/driver.h"
#include "tests/windows/fixture.h"

namespace {

const char kEditor[] = "Verses File Setup";
const char kLongReference[] =
    "The Song of Solomon 1:1-17, read together with the commentary of the fathers and the notes of the translators";

enum class Window { Popup, Editor };

class FieldsTest : public WindowTest {
protected:
    // Runs the pop-up on `verses`' first verse, or the editor on a file of them with that verse
    // chosen, with `action` inside.
    void Run(Window window, const std::vector<TestVerse>& verses, const std::function<void(HWND)>& action)
    {
        const std::string path = WriteVerses("fields.tum", verses);
        if (window == Window::Popup) {
            desktop.OnDialog("Tumo", [&](HWND h) {
                action(h);
                driver::Click(h, IDC_CLOSE);
            });
            CVersePopupDlg dlg;
            dlg.m_strFileName = path.c_str();
            dlg.m_strReference = verses[0].reference.c_str();
            dlg.m_strText = verses[0].text.c_str();
            dlg.DoModal();
            return;
        }
        RunMain([&](HWND main) {
            desktop.OnDialog(kEditor, [&](HWND h) {
                desktop.ExpectFileDialog(CString(path));
                driver::MenuCommand(h, "File", "Open");
                driver::SelectListItem(h, IDC_VERSE_LIST, 0);
                action(h);
                desktop.ExpectBox("Save changes?", IDNO, CString("Question"));  // a verse was chosen
                driver::Key(h, Qt::Key_Escape);
            });
            driver::MenuCommand(main, "&File", "Setup");
            Quit(main, false);
        });
    }
};

// The columns where the first line of a field's text is drawn: the leftmost and rightmost dark
// grey pixels within its text area, as fractions of that area's width.
struct Ink {
    double left = 1, right = 0;
};

Ink FirstLineInk(QWidget* field)
{
    QWidget* area = field;
    const int lineHeight = field->fontMetrics().height();
    if (auto* multi = qobject_cast<QPlainTextEdit*>(field))
        area = multi->viewport();
    const QImage image = area->grab().toImage();
    const int top = qobject_cast<QLineEdit*>(field) ? 0 : 2;
    const int bottom = qobject_cast<QLineEdit*>(field) ? image.height() : std::min(image.height(), top + lineHeight + 4);
    Ink ink;
    for (int y = top; y < bottom; ++y) {
        for (int x = 5; x < image.width() - 5; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.lightness() < 96 && c.hslSaturation() < 64) {  // the text's, not the focus frame's
                ink.left = std::min(ink.left, double(x) / image.width());
                ink.right = std::max(ink.right, double(x) / image.width());
            }
        }
    }
    return ink;
}

// Types `text` into the field as a keyboard layout of its script does.
void TypeText(QWidget* field, const QString& text)
{
    field->setFocus();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        QApplication::sendEvent(field, &release);
    }
}

// ---- a long reference ----

class LongReferenceTest : public FieldsTest, public ::testing::WithParamInterface<Window> {};

TEST_P(LongReferenceTest, ShowsItsStart)
{
    Run(GetParam(), {{kLongReference, "I am the rose of Sharon."}}, [&](HWND h) {
        auto* field = qobject_cast<QLineEdit*>(driver::Widget(h, IDC_REFERENCE));
        ASSERT_TRUE(field);
        EXPECT_EQ(driver::Text(h, IDC_REFERENCE), kLongReference);
        EXPECT_EQ(field->cursorPosition(), 0);
        field->grab();  // laid out and scrolled as painted
        const QRect caret = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        EXPECT_LT(caret.left(), field->contentsRect().left() + 8) << "the field is scrolled to its end";
        driver::SavePng(h, GetParam() == Window::Popup ? "popup-long-reference" : "editor-long-reference");
    });
}

INSTANTIATE_TEST_SUITE_P(Fields, LongReferenceTest, ::testing::Values(Window::Popup, Window::Editor),
                         [](const auto& info) { return info.param == Window::Popup ? "Popup" : "Editor"; });

// ---- direction ----

struct DirectionCase {
    const char* name;
    Window window;
    int field;
    const char* text;  // UTF-8
    bool rightToLeft;
    bool typed;        // typed into the editor, else put into the field as the program shows a verse
};

void PrintTo(const DirectionCase& c, std::ostream* os) { *os << c.name; }

const char kHebrew[] = "\xd7\x91\xd6\xb0\xd6\xbc\xd7\xa8\xd6\xb5\xd7\x90\xd7\xa9\xd6\xb4\xd7\x81\xd7\x99\xd7\xaa "
                       "\xd7\x91\xd6\xb8\xd6\xbc\xd7\xa8\xd6\xb8\xd7\x90 \xd7\x90\xd6\xb1\xd7\x9c\xd6\xb9\xd7\x94\xd6\xb4\xd7\x99\xd7\x9d";
const char kArabic[] = "\xd9\x81\xd9\x8a \xd8\xa7\xd9\x84\xd8\xa8\xd8\xaf\xd8\xa1 \xd9\x83\xd8\xa7\xd9\x86 "
                       "\xd8\xa7\xd9\x84\xd9\x83\xd9\x84\xd9\x85\xd8\xa9";
const char kLatin[] = "In the beginning";
const char kNumberedHebrew[] = "1 \xd7\x91\xd6\xb0\xd6\xbc\xd7\xa8\xd6\xb5\xd7\x90\xd7\xa9\xd6\xb4\xd7\x81\xd7\x99\xd7\xaa";

const DirectionCase kDirectionCases[] = {
    {"PopupReferenceHebrew", Window::Popup, IDC_REFERENCE, kHebrew, true, false},
    {"PopupTextHebrew", Window::Popup, IDC_VERSE_TEXT, kHebrew, true, false},
    {"PopupTextArabic", Window::Popup, IDC_VERSE_TEXT, kArabic, true, false},
    {"PopupTextStartingWithADigit", Window::Popup, IDC_VERSE_TEXT, kNumberedHebrew, true, false},
    {"PopupTextLatin", Window::Popup, IDC_VERSE_TEXT, kLatin, false, false},
    {"PopupReferenceLatin", Window::Popup, IDC_REFERENCE, kLatin, false, false},
    {"EditorReferenceTypedHebrew", Window::Editor, IDC_REFERENCE, kHebrew, true, true},
    {"EditorTextTypedArabic", Window::Editor, IDC_VERSE_TEXT, kArabic, true, true},
    {"EditorTextHebrew", Window::Editor, IDC_VERSE_TEXT, kHebrew, true, false},
    {"EditorTextLatin", Window::Editor, IDC_VERSE_TEXT, kLatin, false, false},
};

class DirectionTest : public FieldsTest, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(DirectionTest, TheTextStandsAgainstTheEdgeItsScriptStartsFrom)
{
    const DirectionCase& c = GetParam();
    Run(c.window, {{"Genesis 1:1", "In the beginning God created the heaven and the earth."}}, [&](HWND h) {
        QWidget* field = driver::Widget(h, c.field);
        const QString text = QString::fromUtf8(c.text);
        if (c.typed) {
            if (auto* line = qobject_cast<QLineEdit*>(field))
                line->clear();
            else if (auto* multi = qobject_cast<QPlainTextEdit*>(field))
                multi->clear();
            TypeText(field, text);
        } else if (auto* line = qobject_cast<QLineEdit*>(field)) {
            line->setText(text);
        } else if (auto* multi = qobject_cast<QPlainTextEdit*>(field)) {
            multi->setPlainText(text);
        }
        const Ink ink = FirstLineInk(field);
        ASSERT_LT(ink.left, ink.right) << "nothing drawn";
        if (c.rightToLeft) {
            EXPECT_GT(ink.right, 0.9);
            EXPECT_GT(ink.left, 0.3);
        } else {
            EXPECT_LT(ink.left, 0.1);
            EXPECT_LT(ink.right, 0.7);
        }
        driver::SavePng(h, std::string("direction-") + c.name);
    });
}

INSTANTIATE_TEST_SUITE_P(Fields, DirectionTest, ::testing::ValuesIn(kDirectionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- line breaks ----

// A Chinese verse, which has no spaces, and a word longer than the line both break at the
// pop-up's edge instead of running on out of sight.
TEST_F(FieldsTest, PopupTextBreaksBetweenCharactersWhereItMust)
{
    const QString chinese = QString::fromUtf8(
        "\xe5\xa4\xaa\xe5\x88\x9d\xe6\x9c\x89\xe9\x81\x93\xef\xbc\x8c\xe9\x81\x93\xe8\x88\x87\xe7\xa5\x9e\xe5\x90\x8c"
        "\xe5\x9c\xa8\xef\xbc\x8c\xe9\x81\x93\xe5\xb0\xb1\xe6\x98\xaf\xe7\xa5\x9e\xe3\x80\x82").repeated(3);
    const QString longWord = QStringLiteral("https://example.org/").append(QString(u'x').repeated(120));
    Run(Window::Popup, {{"John 1:1", "x"}}, [&](HWND h) {
        auto* text = qobject_cast<QPlainTextEdit*>(driver::Widget(h, IDC_VERSE_TEXT));
        ASSERT_TRUE(text);
        for (const QString& verse : {chinese, longWord}) {
            SCOPED_TRACE(verse.left(20).toStdString());
            text->setPlainText(verse);
            text->grab();
            const QTextLayout* layout = text->document()->firstBlock().layout();
            EXPECT_GT(layout->lineCount(), 1);
            for (int i = 0; i < layout->lineCount(); ++i)
                EXPECT_LE(layout->lineAt(i).naturalTextWidth(), text->viewport()->width());
        }
        driver::SavePng(h, "popup-long-word");
    });
}

} // namespace
