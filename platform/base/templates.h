// Dialog templates and menus as plain data, in dialog units, the way res/ declares them.
#pragma once

#include <cstddef>

#include "wintypes.h"

enum class ControlClass { Button, Edit, Static, ListBox, ComboBox };

struct ControlTemplate {
    ControlClass kind;
    const char* text;  // caption; for an icon static, empty (see iconId)
    int id;            // control number; IDC_STATIC (-1) for none
    short x, y, cx, cy;
    DWORD style;       // WS_ and class styles (BS_, ES_, SS_, LBS_)
    UINT iconId = 0;   // SS_ICON: the icon resource shown
};

struct DialogTemplate {
    UINT id;
    const char* caption;
    short x, y, cx, cy;
    DWORD style;
    DWORD exStyle;
    const char* fontName;
    int pointSize;
    UINT menuId;  // 0: no menu
    const ControlTemplate* controls;
    std::size_t controlCount;
};

struct MenuItemTemplate {
    const char* text;  // null: separator
    UINT id;           // command; 0 for a separator or a pop-up
    const MenuItemTemplate* popup = nullptr;  // items of a pop-up, null for a plain item
    std::size_t popupCount = 0;
};

struct MenuTemplate {
    UINT id;
    const MenuItemTemplate* items;  // the menu bar's pop-ups
    std::size_t itemCount;
};
