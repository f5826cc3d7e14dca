// What the window tests share: a fresh working directory with the scripted desktop, and small
// verse files made on the spot.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/testdesktop.h"

struct TestVerse {
    std::string reference;
    std::string text;  // "\n" line breaks, as in the file
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Path of `name` in the test's working directory.
    std::string Path(const std::string& name) const;
    // Writes a verse file; returns its path.
    std::string WriteVerses(const std::string& name, const std::vector<TestVerse>& verses, bool random = false,
                            const char* minutes = "60", bool onTop = false);
    void WriteFile(const std::string& name, const std::string& bytes) const;
    std::string ReadFile(const std::string& name) const;
    bool Exists(const std::string& name) const;
    // Reads a key of the settings file as the program does.
    std::string Setting(const char* key) const;
    void WriteSettings(const std::string& fileName, const std::string& lastVerse);

    TestDesktop desktop;
    std::filesystem::path m_dir;
    std::filesystem::path m_oldDir;
};
