// Verse file speed:
//  - one verse read as the display's "Show a Verse Now" reads it (one open; header, trailer,
//    index entry, verse; close) on files of 10, 10,000 and 1,000,000 verses; the largest should stay within 1.5 times the
//    smallest;
//  - the whole-file reader and writer on 1,000,000 verses in bytes per second, beside a plain
//    fread and fwrite of the same bytes; they should reach at least a third of that speed.
// Files go to $TMPDIR (default /tmp) and are removed at the end.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/verse.h"
#include "core/versefile.h"
#include "core/versefilehelper.h"

namespace {

std::string TempDir()
{
    const char* p = std::getenv("TMPDIR");
    return p && *p ? p : "/tmp";
}

// A verse of ordinary size: a reference and a text of two lines, about 140 bytes.
void FillVerses(VerseArray& verses, int nCount)
{
    verses.SetSize(nCount);
    for (int i = 0; i < nCount; ++i) {
        CString ref;
        ref.Format("Book %d:%d", i / 1000 + 1, i % 1000 + 1);
        CString text;
        text.Format("Verse number %d of the benchmark, long enough to look like a real one,\r\n"
                    "with a second line behind its line break. %08u", i, static_cast<unsigned>(i) * 7919u % 100000000u);
        verses[i] = {ref, text};
    }
}

DisplayOptions BenchOptions()
{
    DisplayOptions options;
    options.randomOrder = 1;
    SetMinutesText(options, "60");
    options.alwaysOnTop = 1;
    return options;
}

// Verse files by count, made once per run.
const std::string& VerseFile(int nCount)
{
    static std::map<int, std::string> files;
    auto it = files.find(nCount);
    if (it != files.end())
        return it->second;
    VerseArray verses;
    FillVerses(verses, nCount);
    const std::string path = TempDir() + "/tumo-bench-" + std::to_string(getpid()) + "-" + std::to_string(nCount) + ".tum";
    if (ReplaceVerseFileNative(path, verses, BenchOptions()) != VerseSave::Saved) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    std::atexit([] {
        for (const auto& [n, p] : files)
            std::remove(p.c_str());
    });
    return files.emplace(nCount, path).first->second;
}

std::vector<char> FileBytes(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    std::fseek(f, 0, SEEK_END);
    std::vector<char> bytes(static_cast<size_t>(std::ftell(f)));
    std::rewind(f);
    if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size())
        std::exit(1);
    std::fclose(f);
    return bytes;
}

void BM_DisplayReadsOneVerse(benchmark::State& state)
{
    const int nCount = static_cast<int>(state.range(0));
    const CString path = VerseFile(nCount).c_str();
    std::uint32_t seed = 12345;
    for (auto _ : state) {
        seed = seed * 1103515245u + 12345u;  // indexes spread over the whole file
        FILE* f = nullptr;
        DWORD n = 0;
        DisplayOptions options;
        if (!CVerseFileHelper::OpenFileStream(f, path, "rb") || ReadVerseHeader(f, n) != VerseRead::Ok ||
            ReadTrailer(f, n, options) != VerseRead::Ok) {
            state.SkipWithError("read failed");
            break;
        }
        VerseIndexEntry entry;
        Verse verse;
        if (ReadIndexEntry(f, (seed >> 8) % n, entry) != VerseRead::Ok ||
            ReadVerseAt(f, n, entry, verse.reference, verse.text) != VerseRead::Ok) {
            state.SkipWithError("read failed");
            break;
        }
        std::fclose(f);
        benchmark::DoNotOptimize(verse);
    }
}
BENCHMARK(BM_DisplayReadsOneVerse)->Arg(10)->Arg(10000)->Arg(1000000);

constexpr int BIG = 1000000;

void BM_ReadVerseFile(benchmark::State& state)
{
    const std::string& path = VerseFile(BIG);
    const size_t nBytes = FileBytes(path).size();
    for (auto _ : state) {
        {
            FILE* f = std::fopen(path.c_str(), "rb");
            VerseIndexArray entries;
            VerseArray verses;
            DisplayOptions options;
            if (!ReadVerseFile(f, entries, verses, &options))
                state.SkipWithError("read failed");
            std::fclose(f);
            benchmark::DoNotOptimize(verses);
            // Freeing the lists is the caller's business, not the reader's.
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * nBytes));
}
BENCHMARK(BM_ReadVerseFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with the lists freed inside the timing, as a caller that drops them at once pays.
void BM_ReadVerseFileAndFree(benchmark::State& state)
{
    const std::string& path = VerseFile(BIG);
    const size_t nBytes = FileBytes(path).size();
    for (auto _ : state) {
        FILE* f = std::fopen(path.c_str(), "rb");
        VerseIndexArray entries;
        VerseArray verses;
        if (!ReadVerseFile(f, entries, verses))
            state.SkipWithError("read failed");
        std::fclose(f);
        benchmark::DoNotOptimize(verses);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * nBytes));
}
BENCHMARK(BM_ReadVerseFileAndFree)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainFread(benchmark::State& state)
{
    const std::string& path = VerseFile(BIG);
    std::vector<char> buffer(FileBytes(path).size());
    for (auto _ : state) {
        FILE* f = std::fopen(path.c_str(), "rb");
        if (std::fread(buffer.data(), 1, buffer.size(), f) != buffer.size())
            state.SkipWithError("read failed");
        std::fclose(f);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buffer.size()));
}
BENCHMARK(BM_PlainFread)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteVerseFile(benchmark::State& state)
{
    const size_t nBytes = FileBytes(VerseFile(BIG)).size();
    VerseArray verses;
    FillVerses(verses, BIG);
    const std::string out = TempDir() + "/tumo-bench-" + std::to_string(getpid()) + "-out.tum";
    for (auto _ : state) {
        FILE* f = std::fopen(out.c_str(), "wb");
        if (!WriteVerseFile(f, verses, BenchOptions()))
            state.SkipWithError("write failed");
        std::fclose(f);
    }
    std::remove(out.c_str());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * nBytes));
}
BENCHMARK(BM_WriteVerseFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainFwrite(benchmark::State& state)
{
    const std::vector<char> bytes = FileBytes(VerseFile(BIG));
    const std::string out = TempDir() + "/tumo-bench-" + std::to_string(getpid()) + "-plain.tum";
    for (auto _ : state) {
        FILE* f = std::fopen(out.c_str(), "wb");
        if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
            state.SkipWithError("write failed");
        std::fclose(f);
    }
    std::remove(out.c_str());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_PlainFwrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole save as the editor makes it: temporary file, fsync, rename. For information.
void BM_ReplaceVerseFile(benchmark::State& state)
{
    const size_t nBytes = FileBytes(VerseFile(BIG)).size();
    VerseArray verses;
    FillVerses(verses, BIG);
    const std::string out = TempDir() + "/tumo-bench-" + std::to_string(getpid()) + "-saved.tum";
    for (auto _ : state) {
        if (ReplaceVerseFileNative(out, verses, BenchOptions()) != VerseSave::Saved)
            state.SkipWithError("save failed");
    }
    std::remove(out.c_str());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * nBytes));
}
BENCHMARK(BM_ReplaceVerseFile)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
