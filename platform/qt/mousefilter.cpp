// Hands the mouse messages of the program's windows to PreTranslateMessage before the widgets
// get them.
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>

#include "platform/qt/handles.h"

namespace {

// Hands every mouse message of a window to PreTranslateMessage of the window and of each window
// above it, before the widget gets it; a TRUE swallows it.
class MouseFilter : public QObject {
protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        UINT message = 0;
        QPointF at;
        WPARAM keys = 0;
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            auto* e = static_cast<QMouseEvent*>(event);
            at = e->position();
            const Qt::MouseButton b = e->button();
            const int base = b == Qt::LeftButton ? WM_LBUTTONDOWN : b == Qt::RightButton ? WM_RBUTTONDOWN
                           : b == Qt::MiddleButton ? WM_MBUTTONDOWN : 0;
            if (event->type() == QEvent::MouseMove)
                message = WM_MOUSEMOVE;
            else if (base == 0)
                return false;
            else
                message = base + (event->type() == QEvent::MouseButtonPress     ? 0
                                  : event->type() == QEvent::MouseButtonRelease ? 1
                                                                                : 2);
            keys = (e->buttons() & Qt::LeftButton ? 0x1 : 0) | (e->buttons() & Qt::RightButton ? 0x2 : 0) |
                   (e->buttons() & Qt::MiddleButton ? 0x10 : 0);
            break;
        }
        case QEvent::Wheel: {
            auto* e = static_cast<QWheelEvent*>(event);
            at = e->position();
            message = WM_MOUSEWHEEL;
            keys = static_cast<WPARAM>(static_cast<WORD>(e->angleDelta().y())) << 16;
            break;
        }
        default:
            return false;
        }
        if (!target->isWidgetType())
            return false;
        // A mouse event a widget ignores goes on to its parents; it is one message all the same.
        auto* widget = static_cast<QWidget*>(target);
        // Qt hands the parents a copy of the event, so it is known by what it says.
        const auto* input = static_cast<QSinglePointEvent*>(event);
        const Seen seen{input->type(), input->timestamp(), input->globalPosition()};
        const bool propagated = seen == m_last && m_lastTarget && widget->isAncestorOf(m_lastTarget);
        m_last = seen;
        m_lastTarget = widget;
        if (propagated)
            return false;
        HWND h = platform::NearestHandle(target);
        if (!h)
            return false;
        // Coordinates are the window's own client coordinates.
        QWidget* hw = platform::WidgetOf(h);
        const QPoint p = static_cast<QWidget*>(target)->mapTo(hw->window(), at.toPoint()) - hw->mapTo(hw->window(), QPoint(0, 0));
        MSG msg{h, message, keys, static_cast<LPARAM>(MAKELONG(static_cast<WORD>(p.x()), static_cast<WORD>(p.y()))), 0, {}};
        const QPoint g = hw->mapToGlobal(p);
        msg.pt = POINT{g.x(), g.y()};
        for (HWND w = h; w; w = w->parent) {
            if (w->wnd && w->wnd->PreTranslateMessage(&msg))
                return true;
            if (!platform::IsLive(h))
                return true;  // the message closed its window
        }
        return false;
    }

private:
    struct Seen {
        QEvent::Type type = QEvent::None;
        quint64 timestamp = 0;
        QPointF global;
        bool operator==(const Seen&) const = default;
    };
    Seen m_last;
    QPointer<QWidget> m_lastTarget;
};


} // namespace

void InstallMousePreTranslation()
{
    static MouseFilter filter;
    static bool installed = false;
    if (!installed && qApp) {
        qApp->installEventFilter(&filter);
        installed = true;
    }
}
