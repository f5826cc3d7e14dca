// Windows in a language written right to left: each control placed from the dialog's right
// edge, captions aligned to the right, a verse still in its own direction.
#include <gtest/gtest.h>

#include <libintl.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/base/translate.h"
#include "tests/platform/probe.h"
#include "tests/support/driver.h"

namespace {

class MirroredLayoutTest : public PlatformTest, public ::testing::WithParamInterface<const char*> {
protected:
    void TearDown() override
    {
        unsetenv("LANGUAGE");
        std::setlocale(LC_MESSAGES, "C");
        textdomain("tumo");
        ApplyTextDirection();
        PlatformTest::TearDown();
    }
};

// Where each control of the form lies in its client area.
std::map<int, QRect> Geometries(HWND h)
{
    std::map<int, QRect> out;
    for (int id : {IDC_NAME, IDC_ITEMS, IDC_ITEMS_LABEL, IDC_FIRST, IDC_SECOND, IDC_TICK, IDC_EVERY, IDC_NOTES})
        out[id] = driver::Widget(h, id)->geometry();
    return out;
}

TEST_P(MirroredLayoutTest, PlacesControlsFromTheRight)
{
    const std::string lang = GetParam();
    InitTranslations();
    if (!std::filesystem::exists(std::string(TranslationsFolder()) + "/" + lang + "/LC_MESSAGES/tumo.mo"))
        GTEST_SKIP() << "no catalog po/" << lang << ".po in this tree: the " << lang << " row waits for it";

    std::map<int, QRect> leftToRight;
    CDialog ltr(IDD_FORM);
    Run(ltr, kFormCaption, [&](HWND h) {
        leftToRight = Geometries(h);
        ltr.EndDialog(IDOK);
    });

    // The language as gettext takes it from the environment (LANGUAGE needs a locale other than C).
    setenv("LANGUAGE", lang.c_str(), 1);
    std::setlocale(LC_MESSAGES, "C.UTF-8");
    textdomain("tumo");
    ASSERT_TRUE(TrRightToLeft()) << "po/" << lang << ".po must translate \"default:LTR\" as \"default:RTL\"";
    ApplyTextDirection();
    CDialog rtl(IDD_FORM);
    Run(rtl, kFormCaption, [&](HWND h) {
        const int width = driver::Widget(h, IDC_NAME)->parentWidget()->width();
        for (const auto& [id, r] : Geometries(h)) {
            const QRect& l = leftToRight.at(id);
            EXPECT_EQ(r.y(), l.y()) << id;
            EXPECT_EQ(r.x(), width - l.x() - l.width()) << "control " << id << " is not mirrored";
        }
        auto* label = qobject_cast<QLabel*>(driver::Widget(h, IDC_ITEMS_LABEL));
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->isRightToLeft());
        EXPECT_TRUE(QStyle::visualAlignment(label->layoutDirection(), label->alignment()) & Qt::AlignRight);
        // An English text in a mirrored window still reads, and lines up, left to right.
        CWnd::FromHandle(GetDlgItem(h, IDC_NOTES))->SetWindowText("In the beginning");
        auto* notes = qobject_cast<QPlainTextEdit*>(driver::Widget(h, IDC_NOTES));
        ASSERT_NE(notes, nullptr);
        EXPECT_EQ(notes->document()->defaultTextOption().textDirection(), Qt::LeftToRight);
        rtl.EndDialog(IDOK);
    });
}

INSTANTIATE_TEST_SUITE_P(RightToLeft, MirroredLayoutTest, ::testing::Values("ar", "he"));

} // namespace
