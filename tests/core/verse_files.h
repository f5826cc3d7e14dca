// Small helpers shared by the tests of verse files (the core's, the tool's and the windows'): a
// scratch folder, byte strings, streams, a whole file read back.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/versefile.h"
#include "core/versefilehelper.h"

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// Little-endian 32-bit value as 4 bytes.
inline std::string U32(DWORD v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

inline std::string Entry(DWORD refLen, DWORD textLen, DWORD offset)
{
    return U32(refLen) + U32(textLen) + U32(offset);
}

inline std::string Trailer(char random, const char (&minutes)[6], char onTop)
{
    return std::string(1, random) + std::string(minutes, 5) + std::string(1, onTop);
}

// A verse file as the whole-file reader gives it back: `read` false for a missing file or one
// that is no verse file.
struct WholeVerseFile {
    bool read = false;
    VerseArray verses;
    DisplayOptions options;
    VerseEncoding encoding = VerseEncoding::Windows1252;
};

inline WholeVerseFile ReadWholeVerseFile(const std::string& path)
{
    WholeVerseFile whole;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return whole;
    VerseIndexArray entries;
    whole.read = ReadVerseFile(file, entries, whole.verses, &whole.options, &whole.encoding) != FALSE;
    std::fclose(file);
    return whole;
}

inline DisplayOptions Options(BYTE random, const char* minutes, BYTE onTop)
{
    DisplayOptions options;
    options.randomOrder = random;
    SetMinutesText(options, minutes);
    options.alwaysOnTop = onTop;
    return options;
}

class ScratchDir : public testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/tumo-test.XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::permissions(m_dir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_dir, ec);
    }

public:
    std::string PathOf(const std::string& name) const { return m_dir + "/" + name; }

    std::string Put(const std::string& name, const std::string& bytes) const
    {
        const std::string path = PathOf(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    static std::string Get(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static FilePtr Open(const std::string& path)
    {
        FILE* f = nullptr;
        EXPECT_TRUE(CVerseFileHelper::OpenFileStream(f, path.c_str(), "rb")) << path;
        return FilePtr(f);
    }

    // The folder's entries; a failed save must leave no temporary file behind.
    std::size_t EntryCount() const
    {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(m_dir))
            ++n;
        return n;
    }

    std::string m_dir;
};
