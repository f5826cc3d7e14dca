// Painting: the painting context of a paint event, and owner-drawn buttons.
#include <QPainter>

#include <map>

#include "platform/qt/handles.h"
#include "platform/qt/ownerdraw.h"

using platform::WidgetOf;

namespace {
// The painter of the paint event now running, per widget.
std::map<QWidget*, QPainter*>& ActivePainters()
{
    static std::map<QWidget*, QPainter*> painters;
    return painters;
}
} // namespace

// Within an owner-drawn paint this borrows the painter already open on the widget, as Qt allows
// one active painter per device. In another running paint event it opens its own, which m_own has
// the destructor delete; otherwise the painter stays null.
CPaintDC::CPaintDC(CWnd* wnd) : m_pWnd(wnd), m_own(false)
{
    m_hDC = new HDC__;
    QWidget* w = WidgetOf(wnd ? wnd->m_hWnd : nullptr);
    auto it = w ? ActivePainters().find(w) : ActivePainters().end();
    if (it != ActivePainters().end()) {
        m_hDC->painter = it->second;
    } else if (w && w->testAttribute(Qt::WA_WState_InPaintEvent)) {
        m_hDC->painter = new QPainter(w);
        m_own = true;
    }
}

CPaintDC::~CPaintDC()
{
    if (m_own)
        delete m_hDC->painter;
    delete m_hDC;
}

void OwnerDrawButton::paintEvent(QPaintEvent*)
{
    HWND h = platform::HandleOf(this);
    QPainter painter(this);
    if (!h || !h->wnd) {
        painter.fillRect(rect(), palette().button());
        return;
    }
    // Entered before the CPaintDC is made, which looks it up, and erased before the local painter
    // is gone.
    ActivePainters()[this] = &painter;
    CPaintDC dc(h->wnd);
    h->wnd->DrawItem(dc, isDown() ? BST_PUSHED : 0);
    ActivePainters().erase(this);
}
