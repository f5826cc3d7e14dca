// What a screen reader reads in the editor: each field and the list by the label beside it, the
// list's entries by the references they show.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QWidget>

#include "res/resource.h"
#include "tests/support/driver.h"
#include "tests/windows/fixture.h"

namespace {

using EditorAccessibilityTest = WindowTest;

std::string AccessibleName(QWidget* w)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name).toStdString() : "<none>";
}

TEST_F(EditorAccessibilityTest, FieldsAndListAreNamedByTheirLabels)
{
    RunMain([&](HWND main) {
        desktop.OnDialog("Verses File Setup", [&](HWND h) {
            // Looks the name up anew at each call, so the same helper sees the list's name change
            // from "0 Verses:" to "1 Verses:" once the count in the label changes.
            const auto name = [h](int id) { return AccessibleName(driver::Widget(h, id)); };
            EXPECT_EQ(name(IDC_REFERENCE), "Reference/Title:");
            EXPECT_EQ(name(IDC_VERSE_TEXT), "Verse/Saying:");
            EXPECT_EQ(name(IDC_FILENAME), "Current Verse Filename:");
            EXPECT_EQ(name(IDC_MINUTES), "Display Every");
            EXPECT_EQ(name(IDC_VERSE_LIST), "0 Verses:");

            driver::Type(h, IDC_REFERENCE, "Ps 23:1");
            driver::Type(h, IDC_VERSE_TEXT, "The Lord is my shepherd");
            driver::Click(h, IDC_ADD);
            EXPECT_EQ(name(IDC_VERSE_LIST), "1 Verses:");
            QAccessibleInterface* list = QAccessible::queryAccessibleInterface(driver::Widget(h, IDC_VERSE_LIST));
            // Stops the test here if the list has no interface or not exactly one entry, because
            // the next line uses child 0 without a check.
            ASSERT_TRUE(list && list->childCount() == 1);
            EXPECT_EQ(list->child(0)->text(QAccessible::Name).toStdString(), "Ps 23:1");

            // The added verse is an unsaved change, so Escape brings up the save question before
            // the editor closes.
            desktop.ExpectBox("Save changes?", IDNO);
            driver::Key(h, Qt::Key_Escape);
        });
        driver::MenuCommand(main, "&File", "Setup");
        Quit(main, false);
    });
}

} // namespace
