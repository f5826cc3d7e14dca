#include "display/StartAtLogin.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "display/InstalledFiles.h"
#include "platform/base/replacefile.h"

namespace fs = std::filesystem;

namespace {

fs::path ConfigHome()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/')
        return config;
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : "") / ".config";
}

// The launcher as an Exec key takes it: in double quotes, when it holds what the key would
// split or expand, with the quoting's own characters escaped; then every backslash doubled for
// the key's string, and every % for its field codes.
std::string ExecArgument(const std::string& path)
{
    if (path.find_first_of(" \t\n\"'\\><~|&;$*?#()`%") == std::string::npos)
        return path;
    std::string quoted = "\"";
    for (const char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    std::string escaped;
    for (const char c : quoted) {
        escaped += c;
        if (c == '\\' || c == '%')
            escaped += c;
    }
    return escaped;
}

} // namespace

CString AutostartPath() { return CString((ConfigHome() / "autostart" / "org.tumo.Tumo.desktop").string()); }

bool StartsAtLogin()
{
    std::error_code error;
    return fs::exists(fs::path(AutostartPath().str()), error);
}

bool SetStartAtLogin(bool on)
{
    const fs::path path(AutostartPath().str());
    std::error_code error;
    if (!on)
        return fs::remove(path, error) || !error;

    fs::create_directories(path.parent_path(), error);
    if (error)
        return false;
    // Replaced whole, so that the desktop never reads half an entry.
    const std::string entry = "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=Tumo\n"
                              "Comment=Show a verse from a verse file every few minutes\n"
                              "Icon=tumo\n"
                              "Exec=" + ExecArgument(LauncherPath().str()) + " --tray\n"
                              "Terminal=false\n"
                              "X-GNOME-Autostart-enabled=true\n";
    const auto write = [&](std::FILE* out) { return std::fwrite(entry.data(), 1, entry.size(), out) == entry.size(); };
    return ReplaceFileContents(path.string(), write) == FileReplace::Replaced;
}
