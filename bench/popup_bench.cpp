// "Show a Verse Now" on verses of every shape a file can hold, in a verse file of one verse: the
// time from reading the verse (open, header, options, the verse, close, as the main window reads
// it) to the pop-up shown with its text painted, and the peak of resident memory above what it
// was before (the peak is reset for each run). Beside a verse of one line:
//  - one line of 1 MB: a single word, and words;
//  - 1 MB and 5 MB (in the file) with a line break after every character.
// Goal: every verse within 0.5 s and 100 MB.
//
// Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <QAbstractScrollArea>
#include <QApplication>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/kjv_bench.h"
#include "core/versefilehelper.h"
#include "display/VersePopupDlg.h"
#include "res/resource.h"
#include "res/templates.h"
#include "tests/support/driver.h"
#include "tests/support/testdesktop.h"

namespace {

TestDesktop* g_desktop = nullptr;

struct Shape {
    const char* name;
    std::string (*text)();
};

// `bytes` of file text with a line break after every character ("\r\n" in memory, "\n" in the
// file).
std::string Lines(size_t bytes)
{
    std::string text;
    text.reserve(bytes / 2 * 3);
    for (size_t i = 0; i < bytes / 2; ++i)
        text += "a\r\n";
    return text;
}

std::string Words(size_t bytes)
{
    std::string text;
    text.reserve(bytes);
    while (text.size() < bytes)
        text += "word ";
    return text;
}

const Shape kShapes[] = {
    {"OneLine", [] { return std::string("For God so loved the world, that he gave his only begotten Son."); }},
    {"OneWord1MB", [] { return std::string(1 << 20, 'a'); }},
    {"Words1MB", [] { return Words(1 << 20); }},
    {"LineBreaks1MB", [] { return Lines(1 << 20); }},
    {"LineBreaks5MB", [] { return Lines(5 << 20); }},
};

std::string VerseFile(const Shape& shape)
{
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("tumo-bench-popup-" + std::to_string(getpid()) + "-" + shape.name + ".tum"))
                                 .string();
    VerseArray verses;
    verses.Add(Verse{"John 3:16", CString(shape.text())});
    DisplayOptions options;
    SetMinutesText(options, "60");
    if (ReplaceVerseFileNative(path, verses, options) != VerseSave::Saved)
        return {};
    return path;
}

// One verse as the main window reads it for the pop-up.
bool ReadShownVerse(const std::string& path, CString& reference, CString& text)
{
    FILE* file = nullptr;
    if (!CVerseFileHelper::OpenFileStream(file, CString(path), "rb"))
        return false;
    DWORD count = 0;
    DisplayOptions options;
    VerseIndexEntry entry;
    const bool read = ReadVerseHeader(file, count) == VerseRead::Ok && ReadTrailer(file, count, options) == VerseRead::Ok &&
                      count > 0 && ReadIndexEntry(file, 0, entry) == VerseRead::Ok &&
                      ReadVerseAt(file, count, entry, reference, text) == VerseRead::Ok;
    std::fclose(file);
    text.Replace("\n", "\r\n");
    return read;
}

void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_PopupVerse(benchmark::State& state)
{
    const Shape& shape = kShapes[state.range(0)];
    state.SetLabel(shape.name);
    const std::string path = VerseFile(shape);
    if (path.empty()) {
        state.SkipWithError("cannot write the verse file");
        return;
    }
    double peakAbove = 0;
    for (auto _ : state) {
        const double before = StatusMiB("VmRSS");
        ResetPeak();
        const auto start = std::chrono::steady_clock::now();
        CString reference, text;
        if (!ReadShownVerse(path, reference, text)) {
            state.SkipWithError("cannot read the verse");
            break;
        }
        bool painted = false;
        std::chrono::steady_clock::time_point end;
        g_desktop->OnDialog("Tumo", [&](HWND popup) {
            auto* edit = static_cast<QAbstractScrollArea*>(driver::Widget(popup, IDC_VERSE_TEXT));
            painted = ProcessUntilPainted(edit->viewport());
            end = std::chrono::steady_clock::now();
            static_cast<CDialog*>(CWnd::FromHandle(popup))->EndDialog(IDCANCEL);
        });
        CVersePopupDlg dlg;
        dlg.m_strFileName = CString(path);
        dlg.m_strReference = reference;
        dlg.m_strText = text;
        dlg.DoModal();
        if (!painted) {
            state.SkipWithError("the verse was not painted");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        peakAbove = std::max(peakAbove, StatusMiB("VmHWM") - before);
    }
    state.counters["peak_above_MiB"] = peakAbove;
    state.counters["text_MiB"] = FileMiB(path);
    std::filesystem::remove(path);
}
BENCHMARK(BM_PopupVerse)->Unit(benchmark::kMillisecond)->UseManualTime()->DenseRange(0, 4)->Iterations(3);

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
    TestDesktop desktop;
    g_desktop = &desktop;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
