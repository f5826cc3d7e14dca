// The dialog's keyboard within groups of controls: a group runs from a control with WS_GROUP up
// to the next one with it (the first control starts one too). The arrow keys move the focus
// through the controls of the focused button's group, and onto an automatic radio button check
// it; Tab enters a group of radio buttons at its checked one.
#include <QAbstractButton>
#include <QKeyEvent>

#include "platform/qt/handles.h"

namespace {

UINT ButtonType(HWND h) { return h->style & BS_TYPEMASK; }
bool IsRadio(HWND h) { return h->kind == WindowKind::Button && (ButtonType(h) == BS_RADIOBUTTON || ButtonType(h) == BS_AUTORADIOBUTTON); }
bool IsAutoRadio(HWND h) { return h->kind == WindowKind::Button && ButtonType(h) == BS_AUTORADIOBUTTON; }

bool TakesFocus(HWND h)
{
    QWidget* w = platform::WidgetOf(h);
    return w && w->isVisible() && w->isEnabled() && h->kind != WindowKind::Static &&
           !(h->kind == WindowKind::Button && ButtonType(h) == BS_GROUPBOX);
}

// The controls of `control`'s group, in template order.
std::vector<HWND> GroupOf(HWND control)
{
    const std::vector<HWND>& all = control->parent->children;
    auto at = std::find(all.begin(), all.end(), control);
    auto first = at;
    while (first != all.begin() && !((*first)->style & WS_GROUP))
        --first;
    auto last = at + 1;
    while (last != all.end() && !((*last)->style & WS_GROUP))
        ++last;
    return {first, last};
}

// The next control of the group the arrow keys go to, round from the end to the start; from a
// radio button, the next automatic radio button.
HWND NextInGroup(HWND control, bool forward)
{
    const std::vector<HWND> group = GroupOf(control);
    const auto n = static_cast<std::ptrdiff_t>(group.size());
    const std::ptrdiff_t from = std::find(group.begin(), group.end(), control) - group.begin();
    for (std::ptrdiff_t step = 1; step < n; ++step) {
        HWND next = group[static_cast<std::size_t>(((from + (forward ? step : -step)) % n + n) % n)];
        if (TakesFocus(next) && (!IsRadio(control) || IsAutoRadio(next)))
            return next;
    }
    return nullptr;
}

// Tab stops in a group of radio buttons that Tab reaches: only at the checked one, or where none
// is checked at those the template gives.
void FollowCheck(HWND radio)
{
    std::vector<HWND> radios;
    bool tabStop = false;
    HWND checked = nullptr;
    for (HWND h : GroupOf(radio)) {
        if (!IsRadio(h))
            continue;
        radios.push_back(h);
        tabStop = tabStop || (h->style & WS_TABSTOP);
        if (auto* b = qobject_cast<QAbstractButton*>(platform::WidgetOf(h)); b && b->isChecked())
            checked = h;
    }
    if (!tabStop)
        return;
    for (HWND h : radios) {
        const bool stop = checked ? h == checked : (h->style & WS_TABSTOP) != 0;
        if (QWidget* w = platform::WidgetOf(h))
            w->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

class GroupKeys : public QObject {
protected:
    bool eventFilter(QObject* object, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(e);
        bool forward;
        switch (key->key()) {
        case Qt::Key_Down:
        case Qt::Key_Right: forward = true; break;
        case Qt::Key_Up:
        case Qt::Key_Left: forward = false; break;
        default: return false;
        }
        HWND control = platform::HandleOf(object);
        if (!control || !control->parent)
            return false;
        if (HWND next = NextInGroup(control, forward)) {
            platform::WidgetOf(next)->setFocus(Qt::TabFocusReason);
            auto* radio = qobject_cast<QAbstractButton*>(platform::WidgetOf(next));
            if (IsAutoRadio(next) && radio && !radio->isChecked())
                radio->click();
        }
        return true;
    }
};

} // namespace

namespace platform {

void SetUpGroupKeys(HWND dialog)
{
    static GroupKeys keys;
    for (HWND h : dialog->children) {
        QWidget* w = WidgetOf(h);
        if (!w || h->kind != WindowKind::Button)
            continue;
        // Edits and lists keep the arrow keys for themselves.
        w->installEventFilter(&keys);
        if (IsRadio(h)) {
            FollowCheck(h);
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                QObject::connect(b, &QAbstractButton::toggled, b, [h] { FollowCheck(h); });
        }
    }
}

} // namespace platform
