// Message maps: the dispatch of a message to the handler its class's map names.
#include "platform/window.h"

// Looks a message up in the entry tables of the object's class, then of its bases, and runs the
// first handler that fits. The walk ends at the map here, which has no entries and no base.
const MessageMap* CCmdTarget::GetThisMessageMap()
{
    static const MessageMapEntry entries[] = {{0, 0, 0, nullptr, nullptr}};
    static const MessageMap map{nullptr, entries};
    return &map;
}

const MessageMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

BOOL CCmdTarget::DispatchFromMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        // A null handler ends the table. A WM_COMMAND with wParam 0x00010005 fits only an entry
        // with id 5 and code 1.
        for (const MessageMapEntry* e = map->entries; e->handler; ++e) {
            bool match;
            if (e->registered)
                match = *e->registered != 0 && *e->registered == message;
            else if (e->message == WM_COMMAND)
                match = message == WM_COMMAND && e->id == LOWORD(wParam) && e->code == HIWORD(wParam);
            else
                match = e->message == message;
            if (match) {
                *result = e->handler(this, wParam, lParam);
                return TRUE;
            }
        }
    }
    // `*result` is left as the caller set it.
    return FALSE;
}

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()
