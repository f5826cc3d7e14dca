// What the window benchmarks share: the whole King James Bible as a verse file, and the bare
// QListWidget their lists are measured against (its texts from UTF-8, as the program's are).
// Built with TUMO_SOURCE_DIR and TUMO_VERSES.
#pragma once

#include <QApplication>
#include <QListWidget>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/versefile.h"

// Makes the file `name` in the temporary folder from Debian's bible-kjv with tools/kjv-text.sh
// and tumo-verses, or takes $TUMO_KJV_FILE; empty when neither can be had.
inline std::string MakeKjvFile(const char* name)
{
    if (const char* given = std::getenv("TUMO_KJV_FILE"); given && *given)
        return given;
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    const std::string command = "sh '" TUMO_SOURCE_DIR "/tools/kjv-text.sh' | '" TUMO_VERSES "' make '" + path + "'";
    if (std::system(command.c_str()) != 0)
        return {};
    return path;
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

// From the references in memory to a shown list, the fastest way Qt has.
inline void ShowBareList(const VerseArray& verses)
{
    QStringList references;
    references.reserve(verses.GetSize());
    for (int i = 0; i < verses.GetSize(); ++i)
        references << QString::fromUtf8(verses[i].reference.c_str(), verses[i].reference.GetLength());
    QListWidget list;
    list.setUniformItemSizes(true);
    list.resize(200, 300);
    list.addItems(references);
    list.show();
    QApplication::processEvents();
}
