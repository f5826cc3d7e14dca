// The verse file editor on the King James Bible ($TUMO_BENCH_VERSES verses, 31,102 unless
// told: cut, or repeated with "#k" after the references), driven as a user drives it. Every
// time runs from the user's action to the end of the list's paint:
//  - BM_EditorFirstOpen: the first File > Open in the process (a run of one: run the program
//    afresh for each figure), with the file's size and resident memory then; the texts may
//    still be being read when its clock stops, so select_at_once_ms is a verse chosen right
//    after the paint, from the click to the painted selection, waiting for the texts;
//  - BM_EditorFirstOpenFromTheList: the same with the keyboard in the verse list;
//  - BM_EditorOpenAgain: Open of the same file over the open one, warm, and resident memory
//    after it;
//  - BM_BareListWidget, the floor: a fresh QListWidget with uniform item sizes filled with the
//    same references from memory, shown and painted (its destruction is not timed);
//  - a selection change; DELETE of the first verse; ADD of a typed verse; each of the four
//    moves (the last verse to the top, the first to the bottom, one up and one down in the
//    middle); File > Save.
// Goals: Open within 2 times the floor (at most 1.5 s at 1,000,000 verses); a selection change
// at most 5 ms and DELETE, ADD and a move at most 20 ms at any size; resident memory with the
// file open at most twice the file's size, and after a second Open no second list held
// (heap_used_MiB: what live allocations hold; resident memory also counts the program's code and
// pages of freed blocks that the C library cannot give back).
//
// Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise; the counter "accessible" tells
// whether a screen reader's bridge was on.
#include <QAccessible>
#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/benchmain.h"
#include "editor/SetupDlg.h"
#include "res/resource.h"
#include "res/templates.h"
#include "tests/support/driver.h"
#include "tests/support/testdesktop.h"

namespace {

HWND g_editor = nullptr;
TestDesktop* g_desktop = nullptr;
std::string g_kjv;
std::string g_saved;
bool g_opened = false;   // an Open has run in this process
bool g_changed = false;  // the editor holds changes, so Open asks first

QWidget* ListViewport()
{
    return static_cast<QAbstractScrollArea*>(driver::Widget(g_editor, IDC_VERSE_LIST))->viewport();
}

int VerseCount() { return static_cast<int>(SendMessage(GetDlgItem(g_editor, IDC_VERSE_LIST), LB_GETCOUNT)); }

bool OpenVerses(const std::string& path, const char* mark = nullptr)
{
    if (g_changed)
        g_desktop->ExpectBox("Save changes?", IDNO);
    g_changed = false;
    g_desktop->ExpectFileDialog(CString(path));
    if (mark)
        Mark(mark);
    driver::MenuCommand(g_editor, "File", "Open");
    g_opened = true;
    return ProcessUntilPainted(ListViewport());
}

void Counters(benchmark::State& state) { OpenCounters(state, VerseCount(), g_kjv); }

void BM_EditorFirstOpen(benchmark::State& state)
{
    if (g_opened) {
        state.SkipWithError("not the first Open in this process");
        return;
    }
    for (auto _ : state) {
        if (!OpenVerses(g_kjv, "editor-open"))
            state.SkipWithError("the list was not painted");
    }
    Settle();
    Counters(state);
    // The texts are read on a thread of their own while the list is filled and painted; a
    // verse chosen at once waits for them. From the click to the painted selection:
    QElapsedTimer clock;
    clock.start();
    driver::SelectListItem(g_editor, IDC_VERSE_LIST, VerseCount() / 2);
    ProcessUntilPainted(ListViewport());
    state.counters["select_at_once_ms"] = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    g_changed = true;
}
BENCHMARK(BM_EditorFirstOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The same with the keyboard in the verse list, where a screen reader follows it (a run of one).
void BM_EditorFirstOpenFromTheList(benchmark::State& state)
{
    if (g_opened) {
        state.SkipWithError("not the first Open in this process");
        return;
    }
    CWnd::FromHandle(GetDlgItem(g_editor, IDC_VERSE_LIST))->SetFocus();
    Settle();
    for (auto _ : state) {
        if (!OpenVerses(g_kjv, "editor-open-from-list"))
            state.SkipWithError("the list was not painted");
    }
    Settle();
    Counters(state);
}
BENCHMARK(BM_EditorFirstOpenFromTheList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_EditorOpenAgain(benchmark::State& state)
{
    for (auto _ : state)
        OpenVerses(g_kjv);
    Counters(state);
}
BENCHMARK(BM_EditorOpenAgain)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareListWidget(benchmark::State& state)
{
    VerseArray verses;
    if (!ReadVerses(g_kjv, verses)) {
        state.SkipWithError("cannot read the verse file");
        return;
    }
    for (auto _ : state) {
        auto list = ShowBareList(verses);
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareListWidget)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EditorSelectionChange(benchmark::State& state)
{
    OpenVerses(g_kjv);
    const int last = VerseCount() - 1;
    int i = 0;
    for (auto _ : state) {
        driver::SelectListItem(g_editor, IDC_VERSE_LIST, (i++ % 2) ? last / 2 : last / 2 + 100);
        ProcessUntilPainted(ListViewport());
    }
    g_changed = true;
}
BENCHMARK(BM_EditorSelectionChange)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EditorDeleteFirst(benchmark::State& state)
{
    OpenVerses(g_kjv);
    for (auto _ : state) {
        state.PauseTiming();
        driver::SelectListItem(g_editor, IDC_VERSE_LIST, 0);
        driver::Process();
        CString first;
        CListBox* list = static_cast<CListBox*>(CWnd::FromHandle(GetDlgItem(g_editor, IDC_VERSE_LIST)));
        list->GetText(0, first);
        g_desktop->ExpectBox("Delete " + first, IDYES, CString("Question"));
        state.ResumeTiming();
        driver::Click(g_editor, IDC_DELETE);
        ProcessUntilPainted(ListViewport());
    }
    g_changed = true;
}
BENCHMARK(BM_EditorDeleteFirst)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EditorAdd(benchmark::State& state)
{
    OpenVerses(g_kjv);
    for (auto _ : state) {
        state.PauseTiming();
        driver::Type(g_editor, IDC_REFERENCE, "Added 1:1");
        driver::Type(g_editor, IDC_VERSE_TEXT, "A verse typed in.");
        driver::Process();
        state.ResumeTiming();
        driver::Click(g_editor, IDC_ADD);
        ProcessUntilPainted(ListViewport());
    }
    g_changed = true;
}
BENCHMARK(BM_EditorAdd)->Unit(benchmark::kMillisecond)->UseRealTime();

// The verse chosen (its place from the count) and the button clicked.
struct Move {
    const char* name;
    int button;
    int (*from)(int count);
};
const Move kMoves[] = {
    {"LastToTop", IDC_TOP, [](int count) { return count - 1; }},
    {"FirstToBottom", IDC_BOTTOM, [](int) { return 0; }},
    {"UpInTheMiddle", IDC_UP, [](int count) { return count / 2; }},
    {"DownInTheMiddle", IDC_DOWN, [](int count) { return count / 2; }},
};

void BM_EditorMove(benchmark::State& state)
{
    const Move& move = kMoves[state.range(0)];
    state.SetLabel(move.name);
    OpenVerses(g_kjv);
    for (auto _ : state) {
        state.PauseTiming();
        driver::SelectListItem(g_editor, IDC_VERSE_LIST, move.from(VerseCount()));
        driver::Process();
        state.ResumeTiming();
        driver::Click(g_editor, move.button);
        ProcessUntilPainted(ListViewport());
    }
    g_changed = true;
}
BENCHMARK(BM_EditorMove)->Unit(benchmark::kMillisecond)->UseRealTime()->DenseRange(0, 3);

void BM_EditorSave(benchmark::State& state)
{
    std::filesystem::copy_file(g_kjv, g_saved, std::filesystem::copy_options::overwrite_existing);
    OpenVerses(g_saved);
    for (auto _ : state) {
        g_desktop->ExpectBox(CString(g_saved + "\nsaved successfully."));
        driver::MenuCommand(g_editor, "File", "Save");
    }
}
BENCHMARK(BM_EditorSave)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return BenchMain("editor_bench", argc, argv, g_kjv, [] {
        g_saved = (std::filesystem::temp_directory_path() / "tumo-bench-saved.tum").string();
        CSetupDlg dlg;
        RunInWindow(dlg, "Verses File Setup", g_editor, g_desktop);
        std::filesystem::remove(g_saved);
        return 0;
    });
}
