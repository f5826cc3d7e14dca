// Where windows go on the screen: the window manager's frame and the work area.
#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

#include "platform/qt/screen.h"

QPoint platform::KeptOnScreen(const QRect& frame)
{
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return frame.topLeft();
    const QRect work = screen->availableGeometry();
    // Right and bottom edges first, so that a window larger than the work area ends with its
    // top left corner, and so its title bar, on the screen.
    const int x = std::max(work.left(), std::min(frame.left(), work.right() + 1 - frame.width()));
    const int y = std::max(work.top(), std::min(frame.top(), work.bottom() + 1 - frame.height()));
    return {x, y};
}

void platform::CentreFrame(QWidget* window, QPoint centre, QMargins frame)
{
    const QSize size = window->size().grownBy(frame);
    window->move(KeptOnScreen(QRect(centre - QPoint(size.width() / 2, size.height() / 2), size)));
}

QMargins platform::FrameMargins(QWidget* window)
{
    static QMargins s_seen;
    const auto marginsOf = [](QWidget* w) {
        const QRect f = w->frameGeometry(), g = w->geometry();
        return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    };
    if (window->isVisible() && !marginsOf(window).isNull())
        return s_seen = marginsOf(window);
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other != window && other->isVisible() && !marginsOf(other).isNull())
            return s_seen = marginsOf(other);
    }
    return s_seen;
}
