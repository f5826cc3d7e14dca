// What the window benchmarks share: the King James Bible as a verse file of any size, the bare
// QListWidget their lists are measured against (its texts from UTF-8, as the program's are),
// waiting for a paint, and the process's memory.
// Built with TUMO_SOURCE_DIR and TUMO_VERSES.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QListWidget>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <malloc.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/versefile.h"

// The number of verses the benchmarks work on: $TUMO_BENCH_VERSES, else the whole King James
// Bible (31,102).
inline int BenchVerseCount()
{
    const char* given = std::getenv("TUMO_BENCH_VERSES");
    const int count = given ? std::atoi(given) : 0;
    return count > 0 ? count : 31102;
}

// Makes the file `name`-N.tum in the temporary folder from Debian's bible-kjv with
// tools/kjv-text.sh and tumo-verses: the first N verses of the Bible, or for more than it holds
// the Bible again and again with " #2", " #3"... after the references of each repetition; or
// takes $TUMO_KJV_FILE. Empty when neither can be had.
inline std::string MakeKjvFile(const char* name, int count = BenchVerseCount())
{
    if (const char* given = std::getenv("TUMO_KJV_FILE"); given && *given)
        return given;
    const std::string path =
        (std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(count) + ".tum")).string();
    if (std::filesystem::exists(path))
        return path;
    const std::string text = path + ".txt";
    const std::string command = "sh '" TUMO_SOURCE_DIR "/tools/kjv-text.sh' > '" + text + "'";
    if (std::system(command.c_str()) != 0)
        return {};
    // Records are "reference\ntext\n%\n".
    const std::string repeat = "awk -v n=" + std::to_string(count) +
                               " 'BEGIN { RS = \"%\\n\"; ORS = \"%\\n\" } { r[++m] = $0 } END {"
                               " for (i = 0; i < n; ++i) { k = int(i / m); s = r[i % m + 1];"
                               " if (k > 0) sub(/\\n/, \" #\" (k + 1) \"\\n\", s); print s } }' '" +
                               text + "' | sed '$d' | '" TUMO_VERSES "' make '" + path + "'";
    const bool made = std::system(repeat.c_str()) == 0;
    std::filesystem::remove(text);
    return made ? path : std::string();
}

inline bool ReadVerses(const std::string& path, VerseArray& verses)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    VerseIndexArray entries;
    const bool read = ReadVerseFile(file, entries, verses);
    std::fclose(file);
    return read;
}

// Processes events until `widget` has been painted (at most 10 s); false if it never was. It
// returns after the pass of the event loop that delivered the paint: the toolkit flushes the
// frame to the window in the same pass, right after the paint returns, so a clock stopped on
// the return counts the drawing and the flush (not what a screen reader does afterwards).
inline bool ProcessUntilPainted(QWidget* widget)
{
    struct Watch : QObject {
        bool painted = false;
        bool eventFilter(QObject*, QEvent* e) override
        {
            painted = painted || e->type() == QEvent::Paint;
            return false;
        }
    } watch;
    widget->installEventFilter(&watch);
    QElapsedTimer clock;
    clock.start();
    while (!watch.painted && clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    widget->removeEventFilter(&watch);
    return watch.painted;
}

// For a watcher of the screen outside the process (screenreader.sh): when $TUMO_BENCH_MARKS
// names a file, Mark appends "NAME NANOSECONDS" there, the time of day at the user's action,
// and Settle then lets the event loop run $TUMO_BENCH_SETTLE_MS (untimed), so that whatever the
// action set going (a screen reader's questions, late paints) is over before the next action.
inline void Mark(const char* name)
{
    const char* path = std::getenv("TUMO_BENCH_MARKS");
    if (!path || !*path)
        return;
    if (FILE* marks = std::fopen(path, "a")) {
        timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        std::fprintf(marks, "%s %lld\n", name, static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fclose(marks);
    }
}

inline void Settle()
{
    const char* given = std::getenv("TUMO_BENCH_SETTLE_MS");
    const int ms = given ? std::atoi(given) : 0;
    if (ms <= 0)
        return;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// From the references in memory to a shown and painted list, the fastest way Qt has. The list
// is handed back, so that its destruction can stay out of the time.
inline std::unique_ptr<QListWidget> ShowBareList(const VerseArray& verses)
{
    QStringList references;
    references.reserve(verses.GetSize());
    for (int i = 0; i < verses.GetSize(); ++i)
        references << QString::fromUtf8(verses[i].reference.c_str(), verses[i].reference.GetLength());
    auto list = std::make_unique<QListWidget>();
    list->setUniformItemSizes(true);
    list->resize(200, 300);
    list->addItems(references);
    list->show();
    ProcessUntilPainted(list->viewport());
    return list;
}

// A field of /proc/self/status ("VmRSS", "VmHWM") in MiB.
inline double StatusMiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    const std::string key = std::string(field) + ":";
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(key.size())) / 1024.0;
    }
    return 0;
}

// What the program's live allocations hold, in MiB: resident memory less the pages the C
// library keeps from freed blocks it cannot give back, and the program's code.
inline double HeapUsedMiB()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

inline double FileMiB(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<double>(size) / (1024.0 * 1024.0);
}
