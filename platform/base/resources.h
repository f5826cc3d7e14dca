// The resource module: the program's string table, bitmaps, icons, dialog templates and menus,
// compiled into the binary by res/. The platform looks resources up through it.
#pragma once

#include <cstddef>

#include "wintypes.h"

struct DialogTemplate;
struct MenuTemplate;

struct StringResource {
    UINT id;
    const char* text;
};

// A named blob: a bitmap (BMP file bytes) or an icon (ICO file bytes).
struct BlobResource {
    const char* name;  // bitmaps by name ("UPU"); icons by number as text ("128")
    const unsigned char* data;
    std::size_t size;
};

struct ResourceModule {
    const StringResource* strings = nullptr;
    std::size_t stringCount = 0;
    const BlobResource* bitmaps = nullptr;
    std::size_t bitmapCount = 0;
    const BlobResource* icons = nullptr;
    std::size_t iconCount = 0;
    const DialogTemplate* const* dialogs = nullptr;
    std::size_t dialogCount = 0;
    const MenuTemplate* const* menus = nullptr;
    std::size_t menuCount = 0;
};

// Installs the module every later lookup uses (the program does this first thing in main).
void AfxSetResourceModule(const ResourceModule* module);
const ResourceModule* AfxGetResourceModule();

const char* AfxFindString(UINT id);
const BlobResource* AfxFindBitmap(const char* name);
const BlobResource* AfxFindIcon(UINT id);
const DialogTemplate* AfxFindDialog(UINT id);
const MenuTemplate* AfxFindMenu(UINT id);
