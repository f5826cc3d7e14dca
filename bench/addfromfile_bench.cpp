// The Add From File window on the King James Bible ($TUMO_BENCH_VERSES verses, 31,102 unless
// told: cut, or repeated with "#k" after the references), driven as a user drives it. Every
// time runs from the user's action to the end of the paint of the list that shows its result:
//  - BM_OpenSourceFirst: the first File > Open of a source in the process (a run of one: run
//    the program afresh for each figure), with the file's size and resident memory then;
//  - BM_OpenSourceAgain: Open of the same source over the open one, and resident memory after;
//  - BM_BareListWidget, the floor: a fresh QListWidget with uniform item sizes filled with the
//    same references from memory, shown and painted (its destruction is not timed);
//  - a click on another source verse;
//  - SEARCH for "lord" (6,781 matches in the Bible) to the painted results window;
//  - DELETE, answered Yes, of every verse of the file taken over with "<" and all selected, and
//    of every other one of them;
//  - the search's own scan of the texts beside a plain case-insensitive scan, strcasestr over
//    the same texts.
// Goals: Open within 2 times the floor (at most 1.5 s at 1,000,000 verses); a click at most
// 5 ms; the search at most 30 ms; DELETE of the whole Bible at most 1 s; resident memory with
// the source open at most twice the file's size, and after a second Open no second list held
// (heap_used_MiB: what live allocations hold; resident memory also counts the program's code and
// pages of freed blocks that the C library cannot give back).
//
// Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise; the counter "accessible" tells
// whether a screen reader's bridge was on.
#include <QAccessible>
#include <QAbstractItemView>
#include <QApplication>

#include <strings.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/kjv_bench.h"
#include "editor/AddFromFileDlg.h"
#include "res/resource.h"
#include "res/templates.h"
#include "tests/support/driver.h"
#include "tests/support/testdesktop.h"

namespace {

HWND g_window = nullptr;
TestDesktop* g_desktop = nullptr;
std::string g_kjv;
VerseArray g_verses;  // the file's verses, for the scans and the bare list, read after the Opens

const VerseArray& Verses()
{
    if (g_verses.GetSize() == 0)
        ReadVerses(g_kjv, g_verses);
    return g_verses;
}
bool g_opened = false;

QWidget* Viewport(HWND dialog, int id)
{
    return static_cast<QAbstractScrollArea*>(driver::Widget(dialog, id))->viewport();
}

LRESULT ToList(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return SendMessage(GetDlgItem(g_window, id), message, wParam, lParam);
}

bool OpenSource()
{
    g_desktop->ExpectFileDialog(CString(g_kjv));
    driver::MenuCommand(g_window, "File", "Open");
    g_opened = true;
    return ProcessUntilPainted(Viewport(g_window, IDC_SOURCE_LIST));
}

void Counters(benchmark::State& state)
{
    state.counters["verses"] = static_cast<double>(ToList(IDC_SOURCE_LIST, LB_GETCOUNT));
    state.counters["rss_MiB"] = StatusMiB("VmRSS");
    state.counters["peak_MiB"] = StatusMiB("VmHWM");
    state.counters["heap_used_MiB"] = HeapUsedMiB();
    state.counters["file_MiB"] = FileMiB(g_kjv);
    state.counters["accessible"] = QAccessible::isActive() ? 1 : 0;
}

void BM_OpenSourceFirst(benchmark::State& state)
{
    if (g_opened) {
        state.SkipWithError("not the first Open in this process");
        return;
    }
    for (auto _ : state) {
        if (!OpenSource())
            state.SkipWithError("the list was not painted");
    }
    Counters(state);
}
BENCHMARK(BM_OpenSourceFirst)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_OpenSourceAgain(benchmark::State& state)
{
    for (auto _ : state)
        OpenSource();
    Counters(state);
}
BENCHMARK(BM_OpenSourceAgain)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareListWidget(benchmark::State& state)
{
    for (auto _ : state) {
        auto list = ShowBareList(Verses());
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareListWidget)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SourceClick(benchmark::State& state)
{
    OpenSource();
    const int middle = static_cast<int>(ToList(IDC_SOURCE_LIST, LB_GETCOUNT)) / 2;
    int i = 0;
    for (auto _ : state) {
        driver::SelectListItem(g_window, IDC_SOURCE_LIST, (i++ % 2) ? middle : middle + 100);
        ProcessUntilPainted(Viewport(g_window, IDC_SOURCE_LIST));
    }
    ToList(IDC_SOURCE_LIST, LB_SETSEL, FALSE, -1);
}
BENCHMARK(BM_SourceClick)->Unit(benchmark::kMillisecond)->UseRealTime();

// From the press of SEARCH until the results window's list is shown and painted.
void BM_SearchToPaintedResults(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    OpenSource();
    CWnd::FromHandle(GetDlgItem(g_window, IDC_SEARCH_TEXT))->SetWindowText("lord");
    size_t shown = 0;
    for (auto _ : state) {
        Clock::time_point start, painted;
        g_desktop->OnDialog("Search Results", [&](HWND results) {
            if (!ProcessUntilPainted(Viewport(results, IDC_RESULTS_LIST)))
                state.SkipWithError("the results were not painted");
            painted = Clock::now();
            shown = static_cast<size_t>(SendMessage(GetDlgItem(results, IDC_RESULTS_LIST), LB_GETCOUNT));
            driver::Click(results, IDC_CLOSE);
        });
        start = Clock::now();
        driver::Click(g_window, IDC_SEARCH);
        state.SetIterationTime(std::chrono::duration<double>(painted - start).count());
    }
    state.counters["matches"] = static_cast<double>(shown);
    state.counters["accessible"] = QAccessible::isActive() ? 1 : 0;
}
BENCHMARK(BM_SearchToPaintedResults)->Unit(benchmark::kMillisecond)->UseManualTime();

// DELETE of the verses taken over, every `step`th of them selected (1: all).
void BM_DeleteTakenOver(benchmark::State& state)
{
    const int step = static_cast<int>(state.range(0));
    state.SetLabel(step == 1 ? "all" : "every other");
    OpenSource();
    int deleted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ToList(IDC_SOURCE_LIST, LB_SETSEL, TRUE, -1);
        driver::Click(g_window, IDC_ADD_SELECTED);
        ToList(IDC_SOURCE_LIST, LB_SETSEL, FALSE, -1);
        // Selected at once: one LB_SETSEL after another costs the selection's size each.
        auto* list = static_cast<QAbstractItemView*>(driver::Widget(g_window, IDC_ADD_LIST));
        QItemSelection picks;
        for (int i = 0; i < list->model()->rowCount(); i += step == 1 ? list->model()->rowCount() : step)
            picks.select(list->model()->index(i, 0), list->model()->index(step == 1 ? list->model()->rowCount() - 1 : i, 0));
        list->selectionModel()->select(picks, QItemSelectionModel::Select);
        deleted = static_cast<int>(ToList(IDC_ADD_LIST, LB_GETSELCOUNT));
        g_desktop->ExpectBox("Delete selected verses?", IDYES, CString("Question"));
        driver::Process();
        state.ResumeTiming();
        driver::Click(g_window, IDC_DELETE);
        ProcessUntilPainted(Viewport(g_window, IDC_ADD_LIST));
        state.PauseTiming();
        ToList(IDC_ADD_LIST, LB_SETSEL, TRUE, -1);
        g_desktop->ExpectBox("Delete selected verses?", IDYES, CString("Question"));
        driver::Click(g_window, IDC_DELETE);
        state.ResumeTiming();
    }
    state.counters["deleted"] = deleted;
}
BENCHMARK(BM_DeleteTakenOver)->Unit(benchmark::kMillisecond)->UseRealTime()->Arg(1)->Arg(2)->Iterations(3);

void BM_SearchScan(benchmark::State& state)
{
    int found = 0;
    for (auto _ : state) {
        VerseArray matches;
        CAddFromFileDlg::FindVerses(Verses(), "lord", matches);
        found = matches.GetSize();
        benchmark::DoNotOptimize(found);
    }
    state.counters["matches"] = found;
}
BENCHMARK(BM_SearchScan)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainCaseInsensitiveScan(benchmark::State& state)
{
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (int i = 0; i < Verses().GetSize(); ++i)
            found += strcasestr(Verses()[i].text.c_str(), "lord") != nullptr;
        benchmark::DoNotOptimize(found);
    }
    state.counters["matches"] = found;
}
BENCHMARK(BM_PlainCaseInsensitiveScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    AfxSetResourceModule(&g_tumoResources);
    AfxSetAppName("tumo");
    benchmark::Initialize(&argc, argv);

    g_kjv = MakeKjvFile("tumo-bench-kjv");
    if (g_kjv.empty()) {
        std::fprintf(stderr, "addfromfile_bench: no verse file (install bible-kjv, or set TUMO_KJV_FILE)\n");
        return 1;
    }

    TestDesktop desktop;
    g_desktop = &desktop;
    desktop.OnDialog("Add From File", [](HWND h) {
        g_window = h;
        driver::Process();  // the window shown and painted before anything is timed
        benchmark::RunSpecifiedBenchmarks();
        ToList(IDC_ADD_LIST, LB_RESETCONTENT);
        static_cast<CDialog*>(CWnd::FromHandle(h))->EndDialog(IDCANCEL);
    });
    CAddFromFileDlg dlg;
    dlg.DoModal();
    benchmark::Shutdown();
    return 0;
}
