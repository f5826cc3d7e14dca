// main() of the window tests: Qt on its offscreen platform, the program's resources, the name
// the program has ("tumo"), and the mouse pre-translation the real program has.
#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>

#include "platform/window.h"
#include "res/templates.h"

namespace {
// The offscreen platform says so at every raise(); nothing to learn from it.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("does not support raise()")))
        return;
    qt_message_output(type, context, message);
}
} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(QuietHandler);
    // Pictures go beside where the tests were started, whatever directory a test moves to.
    if (qEnvironmentVariableIsEmpty("TUMO_TEST_OUTPUT"))
        qputenv("TUMO_TEST_OUTPUT", (std::filesystem::current_path() / "test-output").string().c_str());
    // Offscreen always; a test may give it a configuration (its screens) as "offscreen:...".
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    AfxSetResourceModule(&g_tumoResources);
    AfxSetAppName("tumo");
    InstallMousePreTranslation();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
