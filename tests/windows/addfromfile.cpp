/*
 * Takes a test from the main window through the editor into the Add From File window and out
 * again. The calls nest: RunEditor runs the main window and opens the editor, AddFromFile opens
 * the window from there, and the test's own steps run innermost. Every expected dialog, box or
 * file dialog is registered with the desktop before the click or command that brings it up.
 */
#include "tests/windows/addfromfile.h"

#include <cstdio>

#include "core/versefile.h"
#include "res/resource.h"
#include "tests/support/driver.h"

void AddFromFileTest::RunEditor(const std::function<void(HWND)>& inEditor, bool changed)
{
    RunMain([&](HWND main) {
        desktop.OnDialog(Tr("Verses File Setup"), [&](HWND editor) {
            inEditor(editor);
            if (changed)
                desktop.ExpectBox(Tr("Save changes?"), IDNO, CString(Tr("Question")));
            driver::Click(editor, IDC_CLOSE);
        });
        driver::MenuCommand(main, Tr("&File"), Tr("Setup"));
        Quit(main, false);
    });
    EXPECT_EQ(desktop.dialogsOpened.front(), Tr("Tumo (Version 1.0)"));
}

void AddFromFileTest::AddFromFile(HWND editor, std::function<void(HWND)> inWindow)
{
    desktop.OnDialog(Tr("Add From File"), std::move(inWindow));
    driver::MenuCommand(editor, Tr("File"), Tr("Add From File"));
}

void AddFromFileTest::RunAddFromFile(std::function<void(HWND)> inWindow, bool editorChanged)
{
    RunEditor([&](HWND editor) { AddFromFile(editor, inWindow); }, editorChanged);
}

void AddFromFileTest::Open(HWND h, const std::string& path)
{
    desktop.ExpectFileDialog(CString(path));
    driver::MenuCommand(h, Tr("File"), Tr("Open"));
}

void AddFromFileTest::Pick(HWND h, int id, const std::vector<int>& indexes)
{
    // The plain click on the first entry drops whatever was selected before; Ctrl then adds the
    // others to it.
    for (size_t i = 0; i < indexes.size(); ++i)
        driver::SelectListItem(h, id, indexes[i], i == 0 ? Qt::NoModifier : Qt::ControlModifier);
}

std::vector<int> AddFromFileTest::Selected(HWND h, int id)
{
    HWND list = GetDlgItem(h, id);
    // The count is LB_ERR, a negative number, for a list with single selection, so it is checked
    // before it becomes a size.
    const int count = static_cast<int>(SendMessage(list, LB_GETSELCOUNT));
    std::vector<int> items(static_cast<size_t>(count > 0 ? count : 0));
    if (count > 0)
        SendMessage(list, LB_GETSELITEMS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(items.data()));
    return items;
}

void AddFromFileTest::ExpectView(HWND h, int id, int index, const std::string& text, const std::string& caption)
{
    // The box opens during the double click, so its answer has to be ready beforehand.
    desktop.ExpectBox(CString(text), IDOK, CString(caption));
    driver::DoubleClickListItem(h, id, index);
}

AddFromFileTest::Pairs AddFromFileTest::ReadBack(const std::string& path)
{
    return PairsOf(ReadVerseFileBack(path).verses);
}

AddFromFileTest::Pairs AddFromFileTest::PairsOf(const std::vector<TestVerse>& verses)
{
    Pairs result;
    for (const TestVerse& v : verses)
        result.emplace_back(v.reference, v.text);
    return result;
}

std::string AddLabel(int count) { return std::to_string(count) + " Verses: (double click to view)"; }
