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
//    the same texts;
//  - the same scan of a UTF-8 file of 30,000 Russian sayings (Debian's fortunes-ru, its entries
//    repeated, made with tumo-verses make --fortune) for "бог", beside a plain case-sensitive
//    byte scan, memmem of "бог" over the same texts (goal: within 3 times that). The scans take
//    the texts in memory, as the window holds them once the file is open.
//  - with the SWORD library: File > Open Bible... with the King James Version of sword-text-kjv
//    chosen, from OK to the painted list, the first time (BM_OpenBibleFirst: read through the
//    library, then kept in the cache) and again (BM_OpenBible: from the cache; goal: within 1.5
//    times BM_OpenSourceAgain, a verse file of as many verses); BM_ReadBibleOnly, the library's
//    read alone; SEARCH for "love" in it to the painted results (goal: at most 30 ms);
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

#include <string.h>
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/benchmain.h"
#ifdef TUMO_HAVE_SWORD
#include "core/bible/bible.h"
#endif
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

bool OpenSource(const char* mark = nullptr)
{
    g_desktop->ExpectFileDialog(CString(g_kjv));
    if (mark)
        Mark(mark);
    driver::MenuCommand(g_window, "File", "Open");
    g_opened = true;
    return ProcessUntilPainted(Viewport(g_window, IDC_SOURCE_LIST));
}

void Counters(benchmark::State& state)
{
    OpenCounters(state, static_cast<int>(ToList(IDC_SOURCE_LIST, LB_GETCOUNT)), g_kjv);
}

void BM_OpenSourceFirst(benchmark::State& state)
{
    if (g_opened) {
        state.SkipWithError("not the first Open in this process");
        return;
    }
    for (auto _ : state) {
        if (!OpenSource("addfromfile-open"))
            state.SkipWithError("the list was not painted");
    }
    Settle();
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
    bool first = true;
    for (auto _ : state) {
        Clock::time_point start, painted;
        g_desktop->OnDialog("Search Results", [&](HWND results) {
            if (!ProcessUntilPainted(Viewport(results, IDC_RESULTS_LIST)))
                state.SkipWithError("the results were not painted");
            painted = Clock::now();
            shown = static_cast<size_t>(SendMessage(GetDlgItem(results, IDC_RESULTS_LIST), LB_GETCOUNT));
            if (first)
                Settle();
            driver::Click(results, IDC_CLOSE);
        });
        if (first)
            Mark("search");
        start = Clock::now();
        driver::Click(g_window, IDC_SEARCH);
        state.SetIterationTime(std::chrono::duration<double>(painted - start).count());
        first = false;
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

#ifdef TUMO_HAVE_SWORD
// Runs File > Open Bible... and chooses the King James Version of sword-text-kjv; the manual time
// runs from the press of OK to the painted source list.
double OpenBible(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point start;
    g_desktop->OnDialog("Open Bible", [&](HWND bible) {
        const std::vector<std::string> rows = driver::ListItems(bible, IDC_BIBLE_LIST);
        const auto kjv = std::find(rows.begin(), rows.end(), "King James Version (engKJV2006eb, en)");
        if (kjv == rows.end()) {
            state.SkipWithError("sword-text-kjv is not installed");
            driver::Click(bible, IDCANCEL);
            return;
        }
        driver::SelectListItem(bible, IDC_BIBLE_LIST, static_cast<int>(kjv - rows.begin()));
        start = Clock::now();
        driver::Click(bible, IDOK);
    });
    driver::MenuCommand(g_window, "File", "Open Bible...");
    g_opened = true;
    if (!ProcessUntilPainted(Viewport(g_window, IDC_SOURCE_LIST)))
        state.SkipWithError("the list was not painted");
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The first Open of the KJV: read through the SWORD library (and kept in the cache, which the
// benchmark keeps in a folder of its own, empty at its start).
void BM_OpenBibleFirst(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(OpenBible(state));
    state.counters["verses"] = static_cast<double>(ToList(IDC_SOURCE_LIST, LB_GETCOUNT));
}
BENCHMARK(BM_OpenBibleFirst)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The whole KJV again, from the cache, to the painted list: beside BM_OpenSourceAgain, the same
// number of verses from a verse file.
void BM_OpenBible(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(OpenBible(state));
    state.counters["verses"] = static_cast<double>(ToList(IDC_SOURCE_LIST, LB_GETCOUNT));
}
BENCHMARK(BM_OpenBible)->Unit(benchmark::kMillisecond)->UseManualTime();

// The reading part of that Open alone: the library's plain texts of every verse, in memory.
void BM_ReadBibleOnly(benchmark::State& state)
{
    int read = 0;
    for (auto _ : state) {
        VerseArray verses;
        ReadBible("engKJV2006eb", verses);
        read = verses.GetSize();
    }
    state.counters["verses"] = read;
}
BENCHMARK(BM_ReadBibleOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// SEARCH for "love" over the opened KJV, from the press to the painted results window.
void BM_SearchBibleToPaintedResults(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    OpenBible(state);
    CWnd::FromHandle(GetDlgItem(g_window, IDC_SEARCH_TEXT))->SetWindowText("love");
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
}
BENCHMARK(BM_SearchBibleToPaintedResults)->Unit(benchmark::kMillisecond)->UseManualTime();
#endif

VerseArray g_russian;  // 30,000 verses of fortunes-ru, read from their UTF-8 file
const char kGod[] = "\u0431\u043E\u0433";  // бог

void BM_SearchScanUtf8Russian(benchmark::State& state)
{
    int found = 0;
    for (auto _ : state) {
        VerseArray matches;
        CAddFromFileDlg::FindVerses(g_russian, kGod, matches);
        found = matches.GetSize();
        benchmark::DoNotOptimize(found);
    }
    state.counters["matches"] = found;
}
BENCHMARK(BM_SearchScanUtf8Russian)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainByteScanRussian(benchmark::State& state)
{
    const size_t n = std::strlen(kGod);
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (int i = 0; i < g_russian.GetSize(); ++i)
            found += memmem(g_russian[i].text.c_str(), static_cast<size_t>(g_russian[i].text.GetLength()), kGod, n) != nullptr;
        benchmark::DoNotOptimize(found);
    }
    state.counters["matches"] = found;
}
BENCHMARK(BM_PlainByteScanRussian)->Unit(benchmark::kMillisecond)->UseRealTime();

// The sayings of every fortunes-ru collection, repeated to 30,000 verses, as a UTF-8 verse file.
bool MakeRussianVerses()
{
    const std::string all = (std::filesystem::temp_directory_path() / "tumo-bench-ru.txt").string();
    const std::string file = (std::filesystem::temp_directory_path() / "tumo-bench-ru.tum").string();
    const std::string command = "for f in /usr/share/games/fortunes/ru/*; do case $f in *.dat|*.u8) ;; *) cat \"$f\"; "
                                "echo; echo %;; esac; done >'" + all + "' && '" TUMO_VERSES "' make --fortune '" + all +
                                "' '" + file + "'";
    VerseArray sayings;
    if (std::system(command.c_str()) != 0 || !ReadVerses(file, sayings) || sayings.GetSize() == 0)
        return false;
    VerseArray repeated;
    for (int i = 0; i < 30000; ++i)
        repeated.Add(sayings[i % sayings.GetSize()]);
    DisplayOptions options;
    SetMinutesText(options, "60");
    return ReplaceVerseFileNative(file, repeated, options) == VerseSave::Saved && ReadVerses(file, g_russian);
}

} // namespace

int main(int argc, char** argv)
{
#ifdef TUMO_HAVE_SWORD
    const std::string cache = (std::filesystem::temp_directory_path() / "tumo-bench-cache").string();
    std::filesystem::remove_all(cache);
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
#endif
    return BenchMain("addfromfile_bench", argc, argv, g_kjv, [] {
        if (!MakeRussianVerses()) {
            std::fprintf(stderr, "addfromfile_bench: no Russian verse file (install fortunes-ru)\n");
            return 1;
        }
        CAddFromFileDlg dlg;
        RunInWindow(dlg, "Add From File", g_window, g_desktop, [] { ToList(IDC_ADD_LIST, LB_RESETCONTENT); });
        return 0;
    });
}
