// Modal loops, and a window made modal to its owner alone.
#include "platform/qt/modal.h"

#include <QDialog>
#include <QEventLoop>

#include <algorithm>
#include <vector>

namespace {
std::vector<platform::ModalLoop*>& Loops()
{
    static std::vector<platform::ModalLoop*> loops;
    return loops;
}
bool g_allEnded = false;
} // namespace

namespace platform {

ModalLoop::ModalLoop(std::function<void()> end) : m_end(std::move(end)) { Loops().push_back(this); }

ModalLoop::~ModalLoop()
{
    Loops().erase(std::find(Loops().begin(), Loops().end(), this));
    if (Loops().empty())
        g_allEnded = false;  // all unwound: the program ends, or a test runs the next window
}

bool ModalLoop::MayRun()
{
    return !g_allEnded && std::none_of(Loops().begin(), Loops().end(), [](ModalLoop* l) { return l->m_forced; });
}

void ModalLoop::Force()
{
    if (m_forced)
        return;
    m_forced = true;
    m_end();
}

void ModalLoop::EndInner()
{
    // Innermost first; a loop's end may not start new ones (MayRun says no), but copy anyway.
    const std::vector<ModalLoop*> loops = Loops();
    for (auto it = loops.rbegin(); it != loops.rend() && *it != this; ++it)
        (*it)->Force();
}

bool ModalLoop::AllEnded() { return g_allEnded; }

void ModalLoop::EndAll()
{
    g_allEnded = !Loops().empty();
    const std::vector<ModalLoop*> loops = Loops();
    for (auto it = loops.rbegin(); it != loops.rend(); ++it)
        (*it)->Force();
}

} // namespace platform

namespace platform {

OwnerDisabled::OwnerDisabled(QWidget* owner, QWidget* window) : m_owner(owner), m_wasEnabled(owner && owner->isEnabled())
{
    if (m_owner)
        m_owner->setEnabled(false);
    window->setEnabled(true);
}

void OwnerDisabled::Restore()
{
    if (m_owner)
        m_owner->setEnabled(m_wasEnabled);
    m_owner = nullptr;
}

bool RunOwnedModal(QDialog& dialog, std::function<void()> end)
{
    // Modal by the owner's disabling alone, as a dialog is: exec() would block every window,
    // and a window manager hands a modal child its owner's activation.
    dialog.setWindowModality(Qt::NonModal);
    const OwnerDisabled disabled(dialog.parentWidget(), &dialog);
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    ModalLoop modal([&] {
        end();
        loop.quit();
    });
    dialog.show();
    loop.exec();
    return modal.Forced();
}

} // namespace platform
