// The Add From File window on the whole King James Bible (31,102 verses), on Qt's offscreen
// platform, driven as a user drives it:
//  - File > Open of the source to a filled, shown list, beside a bare QListWidget with uniform
//    item sizes showing the same references from memory (goal: within 2 times that, and under
//    100 ms);
//  - SEARCH for "lord" (thousands of matches) to the shown Search Results window (goal: under
//    50 ms);
//  - the search's own scan of the texts beside a plain case-insensitive scan, strcasestr over
//    the same texts (goal: within 3 times that);
//  - the same scan of a UTF-8 file of 30,000 Russian sayings (Debian's fortunes-ru, its entries
//    repeated) for "бог", beside a plain case-sensitive byte scan, memmem of "бог" over the same
//    texts (goal: within 3 times that).
// The scans take the texts in memory, as the window holds them once the file is open.
//
// The King James file is made at start from Debian's bible-kjv with tools/kjv-text.sh and
// tumo-verses, or taken from $TUMO_KJV_FILE; the Russian one with tumo-verses make --fortune.
#include <QApplication>

#include <string.h>
#include <strings.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/kjv_bench.h"
#include "core/versefile.h"
#include "editor/AddFromFileDlg.h"
#include "res/resource.h"
#include "res/templates.h"
#include "tests/support/driver.h"
#include "tests/support/testdesktop.h"

namespace {

HWND g_window = nullptr;
TestDesktop* g_desktop = nullptr;
std::string g_kjv;
VerseArray g_verses;  // the file's verses, for the scans and the bare list
VerseArray g_russian;  // 30,000 verses of fortunes-ru, read from their UTF-8 file
const char kGod[] = "\u0431\u043E\u0433";  // бог

void BM_BareListWidget(benchmark::State& state)
{
    for (auto _ : state)
        ShowBareList(g_verses);
}
BENCHMARK(BM_BareListWidget)->Unit(benchmark::kMillisecond)->UseRealTime();

void OpenSource()
{
    g_desktop->ExpectFileDialog(CString(g_kjv));
    driver::MenuCommand(g_window, "File", "Open");
    driver::Process();  // laid out and painted
}

void BM_OpenSource(benchmark::State& state)
{
    for (auto _ : state)
        OpenSource();
    state.counters["verses"] = static_cast<double>(driver::ListItems(g_window, IDC_SOURCE_LIST).size());
}
BENCHMARK(BM_OpenSource)->Unit(benchmark::kMillisecond)->UseRealTime();

// From the press of SEARCH until the results window is shown and painted.
void BM_SearchToShownResults(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    OpenSource();
    CWnd::FromHandle(GetDlgItem(g_window, IDC_SEARCH_TEXT))->SetWindowText("lord");
    size_t shown = 0;
    for (auto _ : state) {
        Clock::time_point start, painted;
        g_desktop->OnDialog("Search Results", [&](HWND results) {
            driver::Process();
            painted = Clock::now();
            shown = driver::ListItems(results, IDC_RESULTS_LIST).size();
            driver::Click(results, IDC_CLOSE);
        });
        start = Clock::now();
        driver::Click(g_window, IDC_SEARCH);
        state.SetIterationTime(std::chrono::duration<double>(painted - start).count());
    }
    state.counters["matches"] = static_cast<double>(shown);
}
BENCHMARK(BM_SearchToShownResults)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_SearchScan(benchmark::State& state)
{
    int found = 0;
    for (auto _ : state) {
        VerseArray matches;
        CAddFromFileDlg::FindVerses(g_verses, "lord", matches);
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
        for (int i = 0; i < g_verses.GetSize(); ++i)
            found += strcasestr(g_verses[i].text.c_str(), "lord") != nullptr;
        benchmark::DoNotOptimize(found);
    }
    state.counters["matches"] = found;
}
BENCHMARK(BM_PlainCaseInsensitiveScan)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    AfxSetResourceModule(&g_tumoResources);
    AfxSetAppName("tumo");
    benchmark::Initialize(&argc, argv);

    g_kjv = MakeKjvFile("tumo-bench-kjv-source.tum");
    if (g_kjv.empty() || !ReadVerses(g_kjv, g_verses)) {
        std::fprintf(stderr, "addfromfile_bench: no verse file (install bible-kjv, or set TUMO_KJV_FILE)\n");
        return 1;
    }
    if (!MakeRussianVerses()) {
        std::fprintf(stderr, "addfromfile_bench: no Russian verse file (install fortunes-ru)\n");
        return 1;
    }

    TestDesktop desktop;
    g_desktop = &desktop;
    desktop.OnDialog("Add From File", [](HWND h) {
        g_window = h;
        benchmark::RunSpecifiedBenchmarks();
        driver::Click(h, IDCANCEL);  // nothing was added: no question
    });
    CAddFromFileDlg dlg;
    dlg.DoModal();
    benchmark::Shutdown();
    return 0;
}
