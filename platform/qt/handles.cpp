/*
 * Keeps the set of live window handles and ties each one to its toolkit widget in both directions:
 * the handle points at the widget, and a property on the widget points back. RegisterHandle makes
 * the tie; after that IsLive, HandleOf and WidgetOf answer through the set, so a handle already
 * destroyed gives null and not a stale pointer. DestroyHandle undoes the tie, children and owned
 * windows first. The rest converts text between program and toolkit and serves the text and
 * notification messages that controls share.
 */
#include "platform/qt/handles.h"

#include <QIcon>
#include <QSet>

#include <cstring>

#include "platform/base/codepage.h"
#include "platform/services.h"

namespace platform {

namespace {
const char* const kHandleProperty = "tumo.hwnd";

QSet<HWND>& Live()
{
    static QSet<HWND> live;
    return live;
}
} // namespace

void RegisterHandle(HWND hWnd, QWidget* widget)
{
    hWnd->widget = widget;
    widget->setProperty(kHandleProperty, QVariant::fromValue(static_cast<void*>(hWnd)));
    Live().insert(hWnd);
}

void DestroyHandle(HWND hWnd)
{
    // A later call for a handle already destroyed ends here, before anything behind the pointer is
    // read.
    if (!hWnd || !Live().contains(hWnd))
        return;
    Services().WindowDestroyed(hWnd);
    // Walks a copy, since each child's own call erases it from hWnd->children.
    for (HWND child : std::vector<HWND>(hWnd->children))
        DestroyHandle(child);
    // Copied too: the owner is still in the live set here, so each owned window takes itself off
    // this list.
    for (HWND owned : std::vector<HWND>(hWnd->owned))
        DestroyHandle(owned);
    if (hWnd->owner && Live().contains(hWnd->owner)) {
        auto& owned = hWnd->owner->owned;
        owned.erase(std::remove(owned.begin(), owned.end(), hWnd), owned.end());
    }
    Live().remove(hWnd);
    if (hWnd->parent) {
        auto& siblings = hWnd->parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), hWnd), siblings.end());
    }
    // An attached object that outlives its handle is left with null, not a dangling pointer.
    if (hWnd->wnd)
        hWnd->wnd->m_hWnd = nullptr;
    if (hWnd->widget) {
        hWnd->widget->setProperty(kHandleProperty, QVariant());
        if (!hWnd->parent)
            delete hWnd->widget.data();  // children go with their top-level widget
    }
    delete hWnd;
}

bool IsLive(HWND hWnd) { return hWnd && Live().contains(hWnd); }

HWND HandleOf(const QObject* widget)
{
    if (!widget)
        return nullptr;
    auto* h = static_cast<HWND>(widget->property(kHandleProperty).value<void*>());
    return IsLive(h) ? h : nullptr;
}

HWND NearestHandle(QObject* widget)
{
    for (QObject* w = widget; w; w = w->parent()) {
        if (HWND h = HandleOf(w))
            return h;
    }
    return nullptr;
}

QWidget* WidgetOf(HWND hWnd) { return IsLive(hWnd) ? hWnd->widget.data() : nullptr; }

QString ToQt(const char* text) { return QString::fromUtf8(text ? text : ""); }
QString ToQt(const CString& text) { return QString::fromUtf8(text.c_str(), text.GetLength()); }
CString FromQt(const QString& text) { return CString(text.toStdString()); }
QString PathToQt(const CString& path) { return ToQt(CString(NativePath(path.str()))); }

bool IsTextMessage(UINT message)
{
    return message == WM_SETTEXT || message == WM_GETTEXT || message == WM_GETTEXTLENGTH;
}

LRESULT TextMessage(UINT message, WPARAM wParam, LPARAM lParam, CString& text)
{
    switch (message) {
    case WM_SETTEXT:
        text = reinterpret_cast<const char*>(lParam);
        return TRUE;
    case WM_GETTEXT: {
        if (wParam == 0)
            return 0;
        // One byte is kept for the closing zero: with wParam 4, "abcdef" is cut to n = 3 and comes
        // out as "abc".
        const int n = std::min<int>(text.GetLength(), static_cast<int>(wParam) - 1);
        std::memcpy(reinterpret_cast<char*>(lParam), text.c_str(), static_cast<size_t>(n));
        reinterpret_cast<char*>(lParam)[n] = '\0';
        return n;
    }
    case WM_GETTEXTLENGTH:
        return text.GetLength();
    default:
        return 0;
    }
}

void NotifyParent(HWND control, UINT code)
{
    if (!IsLive(control) || !control->parent)
        return;
    ::SendMessage(control->parent, WM_COMMAND, MAKELONG(static_cast<WORD>(control->id), static_cast<WORD>(code)),
                  reinterpret_cast<LPARAM>(control));
}

} // namespace platform

LRESULT HWND__::ClassProc(UINT, WPARAM, LPARAM) { return 0; }
