// Inside the platform: the list box and drop-down list controls.
#pragma once

#include <QWidget>

#include "platform/qt/handles.h"

namespace platform {

// Makes the handle and the widget of a list box of the template in `client`.
QWidget* CreateListBox(HWND& handle, QWidget* client, const ControlTemplate& ctl);
// The same for a drop-down list (CBS_DROPDOWNLIST): one entry chosen of a list.
QWidget* CreateComboBox(HWND& handle, QWidget* client, const ControlTemplate& ctl);

} // namespace platform
