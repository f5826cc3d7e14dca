/*
 * Keeps a single pointer to the installed resource module and answers lookups by walking its
 * arrays from the front, so the first match wins. With no module installed, or no match, a lookup
 * returns null. Bitmaps, icons, dialogs and menus come back as pointers into the module's own
 * tables, so the module must stay alive while they are in use; strings pass through Tr first.
 */
#include "resources.h"

#include <cstdlib>
#include <cstring>

#include "templates.h"
#include "translate.h"

namespace {
const ResourceModule* g_module = nullptr;
}

void AfxSetResourceModule(const ResourceModule* module) { g_module = module; }
const ResourceModule* AfxGetResourceModule() { return g_module; }

const char* AfxFindString(UINT id)
{
    if (!g_module)
        return nullptr;
    for (std::size_t i = 0; i < g_module->stringCount; ++i) {
        if (g_module->strings[i].id == id)
            return Tr(g_module->strings[i].text);
    }
    return nullptr;
}

const BlobResource* AfxFindBitmap(const char* name)
{
    if (!g_module || !name)
        return nullptr;
    for (std::size_t i = 0; i < g_module->bitmapCount; ++i) {
        if (std::strcmp(g_module->bitmaps[i].name, name) == 0)
            return &g_module->bitmaps[i];
    }
    return nullptr;
}

const BlobResource* AfxFindIcon(UINT id)
{
    if (!g_module)
        return nullptr;
    for (std::size_t i = 0; i < g_module->iconCount; ++i) {
        // Icon names are parsed as decimal numbers, so "128" matches id 128; text that does not
        // begin with a number parses as 0.
        if (static_cast<UINT>(std::strtoul(g_module->icons[i].name, nullptr, 10)) == id)
            return &g_module->icons[i];
    }
    return nullptr;
}

const DialogTemplate* AfxFindDialog(UINT id)
{
    if (!g_module)
        return nullptr;
    for (std::size_t i = 0; i < g_module->dialogCount; ++i) {
        if (g_module->dialogs[i]->id == id)
            return g_module->dialogs[i];
    }
    return nullptr;
}

const MenuTemplate* AfxFindMenu(UINT id)
{
    if (!g_module)
        return nullptr;
    for (std::size_t i = 0; i < g_module->menuCount; ++i) {
        if (g_module->menus[i]->id == id)
            return g_module->menus[i];
    }
    return nullptr;
}
