#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "display/VerseApp.h"
#include "platform/base/translate.h"
#include "res/templates.h"

// The one application object.
CVerseApp theApp;

namespace {

// What an option does: the exit code to end with at once, or nothing to go on and start Tumo.
using OptionAction = std::optional<int> (*)();

struct Option {
    const char* name;
    const char* text;  // its line in --help
    OptionAction action;
};

std::optional<int> OnHelpOption();
std::optional<int> OnVersionOption();
// The application object takes it from its command line.
std::optional<int> OnTrayOption() { return std::nullopt; }

const Option kOptions[] = {
    {"--tray", TR_NOOP("start with the main window hidden in the tray"), OnTrayOption},
    {"--help", TR_NOOP("print this help and exit"), OnHelpOption},
    {"--version", TR_NOOP("print the version and exit"), OnVersionOption},
};

// Ends an option that prints: what it wrote must have reached standard output.
int Printed()
{
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return 0;
    std::fputs(TrF("tumo: write error: %s\n", errno ? std::strerror(errno) : Tr("standard output")), stderr);
    return 1;
}

std::optional<int> OnHelpOption()
{
    std::fputs(Tr("Usage: tumo [OPTION]\n"
                  "Keeps an icon in the tray and shows a verse from a verse file every few minutes.\n"
                  "Settings are kept in tumo.ini in the folder Tumo is started from.\n"
                  "\n"
                  "Options:\n"),
               stdout);
    for (const Option& option : kOptions)
        std::printf("  %-12s %s\n", option.name, Tr(option.text));
    return Printed();
}

std::optional<int> OnVersionOption()
{
    std::puts("tumo " TUMO_VERSION);
    return Printed();
}

} // namespace

int main(int argc, char** argv)
{
    InitTranslations();
    // Tumo's own options come first; every other argument is the toolkit's (-platform, -session).
    for (int i = 1; i < argc; ++i) {
        for (const Option& option : kOptions) {
            if (std::string_view(argv[i]) != option.name)
                continue;
            if (const std::optional<int> code = option.action())
                return *code;
        }
    }
    AfxSetResourceModule(&g_tumoResources);
    return AfxWinMain(argc, argv);
}
