// Modal loops: the loops of dialogs, message boxes, file dialogs and menus, and a window made
// modal to its owner alone.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace platform {

// One running modal loop (a dialog's, a message box's, a file dialog's, a menu's), registered
// while it runs; the loops nest, innermost last. A window that ends takes the loops above its own
// with it: they end at once, without a question, as if cancelled. While such loops unwind, and
// once the session has ended, no new loop starts.
class ModalLoop {
public:
    // `end` makes the loop return as soon as control comes back to it.
    explicit ModalLoop(std::function<void()> end);
    ~ModalLoop();
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;

    // Whether a new modal loop may run now.
    static bool MayRun();
    // Ends every loop above this one, innermost first.
    void EndInner();
    // Ends every loop; no new one runs until all of them have returned.
    static void EndAll();
    static bool AllEnded();
    // This loop was ended from outside.
    bool Forced() const { return m_forced; }

private:
    void Force();
    std::function<void()> m_end;
    bool m_forced = false;
};

// While it lives, `owner` is disabled, and so `window` modal to it alone: the rest of the
// program (the tray icon among it) still answers. Qt passes a parent's disabled state on to its
// child windows; `window` itself is enabled. At its end the owner is as it was, if it still is.
class OwnerDisabled {
public:
    OwnerDisabled(QWidget* owner, QWidget* window);
    ~OwnerDisabled() { Restore(); }
    OwnerDisabled(const OwnerDisabled&) = delete;
    OwnerDisabled& operator=(const OwnerDisabled&) = delete;
    // Gives the owner back its state now.
    void Restore();

private:
    QPointer<QWidget> m_owner;
    bool m_wasEnabled = false;
};

// Shows `dialog`, modal to its owner alone, and runs a loop until it finishes or is ended from
// outside, which `end` does (it closes the dialog). True when it was ended from outside.
bool RunOwnedModal(class QDialog& dialog, std::function<void()> end);

} // namespace platform
