// Where windows go on the screen: the window manager's frame and the work area.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

namespace platform {

// The frame the window manager puts around `window`; for a window not framed yet, the frame of
// the windows framed before it.
QMargins FrameMargins(QWidget* window);

// Where a window's frame at `frame` goes to stay within the work area of the screen its middle
// is on: moved just enough to fit, or, larger than the area, with its top left corner there.
QPoint KeptOnScreen(const QRect& frame);

// Moves `window`, whose frame has `frame` margins, so that the frame is centred on `centre`, kept
// on the screen as above.
void CentreFrame(QWidget* window, QPoint centre, QMargins frame);

} // namespace platform
