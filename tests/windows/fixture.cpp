#include "tests/windows/fixture.h"

#include <fstream>
#include <random>
#include <sstream>

#include "core/versefile.h"
#include "platform/base/profile.h"

void WindowTest::SetUp()
{
    m_oldDir = std::filesystem::current_path();
    std::random_device rd;
    m_dir = std::filesystem::temp_directory_path() / ("tumo-window-" + std::to_string(rd()));
    std::filesystem::create_directories(m_dir);
    std::filesystem::current_path(m_dir);
}

void WindowTest::TearDown()
{
    desktop.VerifyAllUsed();
    std::filesystem::current_path(m_oldDir);
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
}

std::string WindowTest::Path(const std::string& name) const { return (m_dir / name).string(); }

std::string WindowTest::WriteVerses(const std::string& name, const std::vector<TestVerse>& verses, bool random,
                                    const char* minutes, bool onTop)
{
    VerseArray list;
    for (const TestVerse& v : verses) {
        CString text(v.text);
        text.Replace("\n", "\r\n");
        list.Add(Verse{CString(v.reference), text});
    }
    DisplayOptions options;
    options.randomOrder = random ? 1 : 0;
    SetMinutesText(options, minutes);
    options.alwaysOnTop = onTop ? 1 : 0;
    const std::string path = Path(name);
    EXPECT_EQ(ReplaceVerseFileNative(path, list, options), VerseSave::Saved);
    return path;
}

void WindowTest::WriteFile(const std::string& name, const std::string& bytes) const
{
    std::ofstream(Path(name), std::ios::binary) << bytes;
}

std::string WindowTest::ReadFile(const std::string& name) const
{
    std::ifstream in(Path(name), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool WindowTest::Exists(const std::string& name) const { return std::filesystem::exists(m_dir / name); }

std::string WindowTest::Setting(const char* key) const
{
    char buffer[1024];
    GetPrivateProfileStringA("Tumo", key, "<missing>", buffer, sizeof buffer, Path("tumo.ini").c_str());
    return buffer;
}

void WindowTest::WriteSettings(const std::string& fileName, const std::string& lastVerse)
{
    WriteFile("tumo.ini", "[Tumo]\nFileName=" + fileName + "\nLastVerse=" + lastVerse + "\n");
}
