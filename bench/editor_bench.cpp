// The verse file editor on the whole King James Bible (31,102 verses), on Qt's offscreen
// platform, driven as a user drives it:
//  - File > Open to a filled, shown list, beside a bare QListWidget with uniform item sizes
//    showing the same references from memory (goal: within 2 times that, and under 100 ms);
//  - a selection change, and a move of the last verse to the top (goal: under 5 ms each);
//  - File > Save (goal: under 100 ms);
//  - resident memory with the file open (goal: under 60 MiB), as the counter rss_MiB.
//
// The verse file is made at start from Debian's bible-kjv with tools/kjv-text.sh and
// tumo-verses, or taken from $TUMO_KJV_FILE.
#include <QApplication>
#include <QListWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/kjv_bench.h"
#include "core/versefile.h"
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

double ResidentMiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

bool g_changed = false;  // the editor holds changes, so Open asks first

void OpenVerses(const std::string& path)
{
    if (g_changed)
        g_desktop->ExpectBox("Save changes?", IDNO);
    g_changed = false;
    g_desktop->ExpectFileDialog(CString(path));
    driver::MenuCommand(g_editor, "File", "Open");
    driver::Process();  // laid out and painted
}

void BM_BareListWidget(benchmark::State& state)
{
    VerseArray verses;
    if (!ReadVerses(g_kjv, verses)) {
        state.SkipWithError("cannot read the verse file");
        return;
    }
    for (auto _ : state)
        ShowBareList(verses);
}
BENCHMARK(BM_BareListWidget)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EditorOpen(benchmark::State& state)
{
    for (auto _ : state)
        OpenVerses(g_kjv);
    state.counters["rss_MiB"] = ResidentMiB();
    state.counters["verses"] = static_cast<double>(driver::ListItems(g_editor, IDC_VERSE_LIST).size());
}
BENCHMARK(BM_EditorOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EditorSelectionChange(benchmark::State& state)
{
    OpenVerses(g_kjv);
    int i = 0;
    for (auto _ : state) {
        driver::SelectListItem(g_editor, IDC_VERSE_LIST, (i++ % 2) ? 100 : 200);
        driver::Process();
    }
    g_changed = true;
}
BENCHMARK(BM_EditorSelectionChange)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EditorMoveLastToTop(benchmark::State& state)
{
    OpenVerses(g_kjv);
    const int last = static_cast<int>(SendMessage(GetDlgItem(g_editor, IDC_VERSE_LIST), LB_GETCOUNT)) - 1;
    for (auto _ : state) {
        state.PauseTiming();
        driver::SelectListItem(g_editor, IDC_VERSE_LIST, last);
        driver::Process();
        state.ResumeTiming();
        driver::Click(g_editor, IDC_TOP);
        driver::Process();
    }
    g_changed = true;
}
BENCHMARK(BM_EditorMoveLastToTop)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    AfxSetResourceModule(&g_tumoResources);
    AfxSetAppName("tumo");
    benchmark::Initialize(&argc, argv);

    g_kjv = MakeKjvFile("tumo-bench-kjv.tum");
    if (g_kjv.empty()) {
        std::fprintf(stderr, "editor_bench: no verse file (install bible-kjv, or set TUMO_KJV_FILE)\n");
        return 1;
    }
    g_saved = (std::filesystem::temp_directory_path() / "tumo-bench-saved.tum").string();

    TestDesktop desktop;
    g_desktop = &desktop;
    desktop.OnDialog("Verses File Setup", [](HWND h) {
        g_editor = h;
        benchmark::RunSpecifiedBenchmarks();
        // Whatever the last benchmark left, the editor closes without its question.
        static_cast<CDialog*>(CWnd::FromHandle(h))->EndDialog(IDCANCEL);
    });
    CSetupDlg dlg;
    dlg.DoModal();
    std::filesystem::remove(g_saved);
    benchmark::Shutdown();
    return 0;
}
