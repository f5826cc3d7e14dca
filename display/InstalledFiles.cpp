/*
 * Finds the launcher and the samples folder by trying the path relative to the running program
 * first, then the one fixed at build time. The functions taking `program` do the search; the
 * others feed them ProgramPath.
 */
#include "display/InstalledFiles.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/shell.h"

#if !defined(TUMO_LAUNCHER) || !defined(TUMO_LAUNCHER_FROM_BIN) || !defined(TUMO_SAMPLES_FROM_BIN) || \
    !defined(TUMO_BUILD_SAMPLES)
#error "the build names where the launcher and the samples are installed"
#endif

namespace fs = std::filesystem;

namespace {

// `relative` to the program's folder, if it is there.
fs::path Beside(const std::string& program, const char* relative)
{
    // An empty program path would otherwise give a path relative to the current directory.
    if (program.empty())
        return {};
    return (fs::path(program).parent_path() / relative).lexically_normal();
}

std::string ProgramPath()
{
    char path[4096] = {};
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    // A result that fills the buffer may be cut short, so it counts as no path.
    return n > 0 && n < sizeof path ? std::string(path, n) : std::string();
}

} // namespace

std::string LauncherFor(const std::string& program)
{
    const fs::path launcher = Beside(program, TUMO_LAUNCHER_FROM_BIN);
    std::error_code error;
    // The error_code overload makes a failed lookup false instead of throwing.
    if (!launcher.empty() && fs::is_regular_file(launcher, error) && access(launcher.c_str(), X_OK) == 0)
        return launcher.string();
    // Returned without a check that it exists.
    return TUMO_LAUNCHER;
}

CString LauncherPath() { return CString(LauncherFor(ProgramPath())); }

std::string SamplesFolderFor(const std::string& program)
{
    std::error_code error;
    for (const fs::path& folder : {Beside(program, TUMO_SAMPLES_FROM_BIN), fs::path(TUMO_BUILD_SAMPLES)}) {
        if (!folder.empty() && fs::is_directory(folder, error))
            return folder.string();
    }
    return {};
}

CString SamplesFolder() { return CString(SamplesFolderFor(ProgramPath())); }
