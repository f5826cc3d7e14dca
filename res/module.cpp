// The resource module: every template, menu, string, bitmap and icon of res/.
#include <iterator>

#include "res/templates.h"

// Gathers the resource tables into one object, g_tumoResources, through which strings, bitmaps,
// icons, dialogs and menus are found. It holds pointers and counts, so the arrays behind them must
// live as long as the program, which static storage gives.
extern const StringResource g_tumoStrings[];
extern const std::size_t g_tumoStringCount;

// Byte arrays made from the files in res/bitmaps and res/icons at build time.
#define TUMO_BLOB(prefix, name)                                  \
    extern const unsigned char prefix##_##name[];                \
    extern const std::size_t prefix##_##name##_size;
// This one list makes both the declarations and the table rows, so a name added here needs its
// byte array or the link fails.
#define TUMO_BITMAPS(X) X(UPU) X(UPD) X(DOWNU) X(DOWND) X(TOPU) X(TOPD) X(BOTTOMU) X(BOTTOMD) X(ADDU) X(ADDD) \
    X(NEWU) X(NEWD) X(DELETEU) X(DELETED) X(CLOSEU) X(CLOSED) X(CANCELU) X(CANCELD) X(SEARCHU) X(SEARCHD)
#define TUMO_DECLARE_BITMAP(name) TUMO_BLOB(bitmap, name)
TUMO_BITMAPS(TUMO_DECLARE_BITMAP)
TUMO_BLOB(icon, IDR_MAINFRAME)

namespace {

#define TUMO_BITMAP_ENTRY(name) {#name, bitmap_##name, bitmap_##name##_size},
const BlobResource kBitmaps[] = {TUMO_BITMAPS(TUMO_BITMAP_ENTRY)};

// The text "128" is the value of IDR_MAINFRAME and must change with it.
const BlobResource kIcons[] = {{"128", icon_IDR_MAINFRAME, icon_IDR_MAINFRAME_size}};

const DialogTemplate* const kDialogs[] = {
    &g_dlgMain,
    &g_dlgVersePopup,
    &g_dlgSetup,
    &g_dlgAddFromFile,
    &g_dlgSearchResults,
    &g_dlgOptions,
#ifdef TUMO_HAVE_SWORD
    &g_dlgOpenBible,
#endif
};
const MenuTemplate* const kMenus[] = {
    &g_menuMain,
    &g_menuSetup,
    &g_menuAdd,
};

} // namespace

const ResourceModule g_tumoResources = {
    g_tumoStrings, g_tumoStringCount,
    kBitmaps, std::size(kBitmaps),
    kIcons, std::size(kIcons),
    kDialogs, std::size(kDialogs),
    kMenus, std::size(kMenus),
};
