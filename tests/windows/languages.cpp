// Every window in every language of po/: each text a user reads is translated, and each fits its
// control at the default font (a caption within its button or box, a label's lines within its
// height). The languages are the catalogs built in this tree, so a new po/LL.po joins the table
// by itself.
#include <gtest/gtest.h>

#include <libintl.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "platform/base/translate.h"
#include "platform/window.h"
#include "tests/support/driver.h"
#include "tests/windows/addfromfile.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Languages()
{
    InitTranslations();
    std::vector<std::string> languages;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(TranslationsFolder(), error)) {
        if (fs::exists(entry.path() / "LC_MESSAGES" / "tumo.mo"))
            languages.push_back(entry.path().filename().string());
    }
    std::sort(languages.begin(), languages.end());
    return languages;
}

// The one-line texts of the template (po/tumo.pot): a control showing one of them, where the
// language has another, shows it untranslated.
std::set<std::string> EnglishTexts()
{
    std::set<std::string> texts;
    std::ifstream pot(TUMO_SOURCE_DIR "/po/tumo.pot");
    std::string line;
    while (std::getline(pot, line)) {
        if (line.rfind("msgid \"", 0) == 0 && line.size() > 8 && line.find('\\') == std::string::npos)
            texts.insert(line.substr(7, line.size() - 8));
    }
    return texts;
}

QString Plain(QString text) { return text.remove(QRegularExpression(QStringLiteral("&(?!&)"))); }

class LanguageTest : public AddFromFileTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override
    {
        AddFromFileTest::SetUp();
        if (GetParam() == "none")
            GTEST_SKIP() << "no catalog is built in this tree (po/*.po)";
        // The language as gettext takes it from the environment (LANGUAGE needs a locale other than C).
        setenv("LANGUAGE", GetParam().c_str(), 1);
        std::setlocale(LC_MESSAGES, "C.UTF-8");
        textdomain("tumo");
        ApplyTextDirection();
        m_english = EnglishTexts();
        ASSERT_FALSE(m_english.empty()) << "po/tumo.pot has no texts";
    }

    void TearDown() override
    {
        unsetenv("LANGUAGE");
        std::setlocale(LC_MESSAGES, "C");
        textdomain("tumo");
        ApplyTextDirection();
        AddFromFileTest::TearDown();
    }

    // A text shown as the template has it, where the catalog has another.
    void ExpectTranslated(const QString& shown, const std::string& where)
    {
        const std::string text = shown.toStdString();
        if (m_english.count(text) && text != Tr(text.c_str()))
            ADD_FAILURE() << where << ": \"" << text << "\" is shown untranslated";
    }

    // Every control of the window `name`: translated, and within its bounds.
    void ExpectFits(HWND h, const std::string& name)
    {
        QWidget* window = driver::Window(h);
        ExpectTranslated(window->windowTitle(), name + " title");
        if (auto* bar = window->findChild<QMenuBar*>()) {
            for (QAction* top : bar->actions()) {
                ExpectTranslated(top->text(), name + " menu");
                if (top->menu())
                    for (QAction* item : top->menu()->actions())
                        ExpectTranslated(item->text(), name + " menu " + top->text().toStdString());
            }
        }
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisible())
                continue;
            const std::string where = name + " \"" + w->accessibleName().toStdString() + "\" (" +
                                      w->metaObject()->className() + ")";
            QStyleOptionButton option;
            option.initFrom(w);
            const QFontMetrics metrics(w->font());
            if (auto* b = qobject_cast<QPushButton*>(w)) {
                ExpectTranslated(b->text(), where);
                option.text = b->text();
                const QRect room = w->style()->subElementRect(QStyle::SE_PushButtonContents, &option, w);
                EXPECT_LE(metrics.horizontalAdvance(Plain(b->text())), room.width())
                    << where << ": \"" << b->text().toStdString() << "\" is wider than its button";
            } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
                auto* b = static_cast<QAbstractButton*>(w);
                ExpectTranslated(b->text(), where);
                option.text = b->text();
                const bool check = qobject_cast<QCheckBox*>(w);
                const QRect room = w->style()->subElementRect(
                    check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, w);
                EXPECT_LE(metrics.horizontalAdvance(Plain(b->text())), room.width())
                    << where << ": \"" << b->text().toStdString() << "\" is wider than its box";
            } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
                ExpectTranslated(g->title(), where);
                EXPECT_LE(metrics.horizontalAdvance(g->title()) + 2 * metrics.averageCharWidth(), g->width())
                    << where << ": \"" << g->title().toStdString() << "\" is wider than its frame";
            } else if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty()) {
                ExpectTranslated(l->text(), where);
                // A one-line label wider than its box runs on past it (as English ones do at
                // some fonts), but never into another control; a wrapped one keeps to its height.
                if (l->wordWrap()) {
                    EXPECT_LE(l->heightForWidth(l->width()), l->height())
                        << where << ": \"" << l->text().toStdString() << "\" needs more lines than its box has";
                } else {
                    const QRect r = l->geometry();
                    EXPECT_TRUE(l->parentWidget()->rect().contains(r))
                        << where << ": \"" << l->text().toStdString() << "\" runs out of the window";
                    for (QWidget* other : l->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                        if (other == l || !other->isVisible())
                            continue;
                        // Within a frame it stays within it; it never meets another control.
                        if (qobject_cast<QGroupBox*>(other)) {
                            if (other->geometry().contains(r.topLeft()) || other->geometry().contains(r.topRight()))
                                EXPECT_TRUE(other->geometry().contains(r))
                                    << where << ": \"" << l->text().toStdString() << "\" runs out of its frame";
                        } else {
                            EXPECT_FALSE(other->geometry().intersects(r))
                                << where << ": \"" << l->text().toStdString() << "\" runs into \""
                                << other->accessibleName().toStdString() << "\"";
                        }
                    }
                }
            }
        }
    }

    std::set<std::string> m_english;
};

TEST_P(LanguageTest, EveryWindowIsTranslatedAndFits)
{
    const std::string verses = WriteVerses("psalms.tum", {{"Ps 23:1", "The Lord is my shepherd"},
                                                         {"Ps 23:2", "He maketh me to lie down"}});
    WriteSettings(verses, "0");
    RunMain([&](HWND main) {
        ExpectFits(main, "main window");
        // The editor with its counts, Add From File with a file open, the search's results.
        desktop.OnDialog(Tr("Verses File Setup"), [&](HWND editor) {
            ExpectFits(editor, "editor");
            // The picture buttons' tips.
            for (int id : {IDC_ADD, IDC_NEW, IDC_TOP, IDC_UP, IDC_DOWN, IDC_BOTTOM, IDC_DELETE, IDC_CLOSE}) {
                driver::Hover(editor, id);
                desktop.Advance(600);  // past the delays of a first and of a next tip
                const std::string tip = driver::TipText();
                EXPECT_FALSE(tip.empty()) << "no tip on " << id;
                ExpectTranslated(QString::fromStdString(tip), "editor tip");
            }
            AddFromFile(editor, [&](HWND h) {
                Open(h, verses);
                ExpectFits(h, "Add From File");
                desktop.OnDialog(Tr("Search Results"), [&](HWND results) {
                    ExpectFits(results, "Search Results");
                    driver::Click(results, IDC_CLOSE);
                });
                driver::Type(h, IDC_SEARCH_TEXT, "Lord");
                driver::Click(h, IDC_SEARCH);
#ifdef TUMO_HAVE_SWORD
                // Open Bible with the Bibles installed here, and with none, whose label says where
                // Bibles come from.
                for (const bool none : {false, true}) {
                    std::optional<NoBibles> noBibles;
                    if (none)
                        noBibles.emplace(Path("sword"));
                    desktop.OnDialog(Tr("Open Bible"), [&](HWND bible) {
                        ExpectFits(bible, none ? "Open Bible, none installed" : "Open Bible");
                        driver::Click(bible, IDCANCEL);
                    });
                    driver::MenuCommand(h, Tr("File"), Tr("Open Bible..."));
                }
#endif
                driver::Click(h, IDCANCEL);
            });
            driver::Click(editor, IDC_CLOSE);
        });
        driver::MenuCommand(main, Tr("&File"), Tr("Setup"));

        desktop.OnDialog(Tr("Tumo Options"), [&](HWND options) {
            ExpectFits(options, "Options");
            driver::Click(options, IDCANCEL);
        });
        Tray("Options...");

        // Running (the settings name a verse file), with a verse shown now: the pop-up.
        NextPopup([&](HWND popup) { ExpectFits(popup, "pop-up"); });
        Tray("Show a Verse Now");
        Quit(main, true);
    });
    EXPECT_EQ(shown.size(), 1u) << "the pop-up did not open";
}

// File > Help opens the page of the language where the folder has one, else the English page.
TEST_P(LanguageTest, HelpOpensThePageInTheLanguage)
{
    const std::string lang = GetParam();
    std::filesystem::create_directories(m_dir / "help");
    WriteFile("help/tumo.htm", "<html><body>help</body></html>");
    for (const bool translated : {false, true}) {
        SCOPED_TRACE(translated ? "with help/" + lang + "/tumo.htm" : "English page only");
        if (translated) {
            std::filesystem::create_directories(m_dir / "help" / lang);
            WriteFile("help/" + lang + "/tumo.htm", "<html><body>Hilfe</body></html>");
        }
        desktop.openedDocuments.clear();
        RunMain([&](HWND main) {
            driver::MenuCommand(main, Tr("&File"), Tr("Help"));
            EXPECT_TRUE(desktop.boxes.empty());
            Quit(main, false);
        });
        ASSERT_EQ(desktop.openedDocuments.size(), 1u);
        EXPECT_EQ(fs::path(desktop.openedDocuments[0].c_str()),
                  translated ? m_dir / "help" / lang / "tumo.htm" : m_dir / "help" / "tumo.htm");
    }
}

std::vector<std::string> ShippedLanguages()
{
    std::vector<std::string> languages = Languages();
    if (languages.empty())
        languages.push_back("none");  // reported by the test below
    return languages;
}

INSTANTIATE_TEST_SUITE_P(Shipped, LanguageTest, ::testing::ValuesIn(ShippedLanguages()),
                         [](const auto& info) { return info.param; });

} // namespace
