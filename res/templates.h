// The program's dialog templates and menus, and the resource module that gathers them with
// the string table, the bitmaps and the icon.
#pragma once

#include "platform/base/resources.h"
#include "platform/base/templates.h"

extern const DialogTemplate g_dlgMain;
extern const DialogTemplate g_dlgVersePopup;
extern const DialogTemplate g_dlgSetup;
extern const DialogTemplate g_dlgAddFromFile;
extern const DialogTemplate g_dlgSearchResults;
extern const DialogTemplate g_dlgOptions;
extern const DialogTemplate g_dlgOpenBible;
extern const MenuTemplate g_menuMain;
extern const MenuTemplate g_menuSetup;
extern const MenuTemplate g_menuAdd;

// Everything res/ holds, for AfxSetResourceModule.
extern const ResourceModule g_tumoResources;
