// Inside the platform: the list box control.
#pragma once

#include <QWidget>

#include "platform/qt/handles.h"

namespace platform {

// Makes the handle and the widget of a list box of the template in `client`.
QWidget* CreateListBox(HWND& handle, QWidget* client, const ControlTemplate& ctl);

} // namespace platform
