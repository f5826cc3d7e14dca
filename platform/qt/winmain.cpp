// main() of a program on this platform: the toolkit started, the application object run.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <unistd.h>

#include <cerrno>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/translate.h"
#include "platform/window.h"

namespace {

// The toolkit's messages while it opens the display are held back. Where no display can be opened
// it ends with a fatal message, and an abort, after lines about its plugins that do not say what
// is wrong; the user gets one line and exit code 1 instead. Once the display is open, the held
// messages go out as they came.
struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};
std::vector<HeldMessage> g_heldMessages;

std::string NoDisplayLine()
{
    std::string tried;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            tried += (tried.empty() ? "" : ", ") + std::string(name) + "=" + value;
    }
    const CString line = TrF("%s: cannot open a display (%s)", program_invocation_short_name,
                             tried.empty() ? Tr("DISPLAY and WAYLAND_DISPLAY are not set") : tried.c_str());
    return line.str();
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", NoDisplayLine().c_str());
        std::fflush(stderr);
        ::_exit(1);
    }
    g_heldMessages.push_back({type, context.category ? context.category : "", text});
}

void PassHeldMessages(QtMessageHandler handler)
{
    for (const HeldMessage& held : g_heldMessages)
        handler(held.type, QMessageLogContext(nullptr, 0, nullptr, held.category.c_str()), held.text);
    g_heldMessages.clear();
}

} // namespace

// A language written right to left mirrors every window, menu and box.
void ApplyTextDirection()
{
    QApplication::setLayoutDirection(TrRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
}

int AfxWinMain(int argc, char** argv)
{
    const QtMessageHandler handler = qInstallMessageHandler(HoldMessage);
    QApplication app(argc, argv);
    // The toolkit takes the whole locale from the environment; numbers stay in the C form so
    // that settings and verse files are read and written alike in every language.
    std::setlocale(LC_NUMERIC, "C");
    ApplyTextDirection();
    // The toolkit's own words (the file dialog's columns and menus) in the same language, where
    // its catalogs are installed (qt6-translations-l10n).
    static QTranslator toolkitTexts;
    if (!TrLanguages().empty() &&
        toolkitTexts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&toolkitTexts);
    qInstallMessageHandler(handler);
    PassHeldMessages(handler);
    // Windows come and go modally; the program ends when its main window's run ends, never
    // because the last window closed.
    QApplication::setQuitOnLastWindowClosed(false);
    InstallMousePreTranslation();
    InstallSessionEnd();
    CWinApp* winApp = AfxGetApp();
    if (!winApp)
        return 1;
    static CString commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    winApp->m_lpCmdLine = commandLine.c_str();
    winApp->InitInstance();
    return 0;
}
