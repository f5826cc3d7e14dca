// Message maps: a static table per window class, searched from the most derived class up.
//
//   class CMyDlg : public CDialog { ... DECLARE_MESSAGE_MAP() };
//   BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//       ON_COMMAND(ID_SOMETHING, OnSomething)
//       ON_WM_TIMER()
//   END_MESSAGE_MAP()
#pragma once

#include "platform/base/wincodes.h"

class CCmdTarget;

struct MessageMapEntry {
    UINT message;            // WM_COMMAND for commands and control notifications
    UINT code;               // notification code of a WM_COMMAND entry (0: command or BN_CLICKED)
    UINT id;                 // control or command number of a WM_COMMAND entry
    const UINT* registered;  // a registered message: where its number is kept (set at start-up)
    LRESULT (*handler)(CCmdTarget* self, WPARAM wParam, LPARAM lParam);
};

struct MessageMap {
    const MessageMap* (*base)();
    const MessageMapEntry* entries;  // ends with an entry whose handler is null
};

#define DECLARE_MESSAGE_MAP()                       \
public:                                             \
    static const MessageMap* GetThisMessageMap();   \
    const MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
    const MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const MessageMap* theClass::GetThisMessageMap()                                   \
    {                                                                                 \
        using ThisClass [[maybe_unused]] = theClass;                                                 \
        using TheBaseClass = baseClass;                                             \
        static const MessageMapEntry entries[] = {

#define END_MESSAGE_MAP()                                                   \
            {0, 0, 0, nullptr, nullptr}                                      \
        };                                                                  \
        static const MessageMap map{&TheBaseClass::GetThisMessageMap, entries}; \
        return &map;                                                        \
    }

#define TUMO_HANDLER(call) [](CCmdTarget* self, WPARAM wParam, LPARAM lParam) -> LRESULT { \
        (void)wParam; (void)lParam; auto* p = static_cast<ThisClass*>(self); call; }

#define ON_COMMAND(id, fn) {WM_COMMAND, 0, static_cast<UINT>(id), nullptr, TUMO_HANDLER(p->fn(); return 0)},
#define ON_CONTROL(code, id, fn) {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), nullptr, TUMO_HANDLER(p->fn(); return 0)},
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_MESSAGE(msg, fn) {static_cast<UINT>(msg), 0, 0, nullptr, TUMO_HANDLER(return p->fn(wParam, lParam))},
#define ON_REGISTERED_MESSAGE(var, fn) {0, 0, 0, &(var), TUMO_HANDLER(return p->fn(wParam, lParam))},
#define ON_WM_PAINT() {WM_PAINT, 0, 0, nullptr, TUMO_HANDLER(p->OnPaint(); return 0)},
#define ON_WM_QUERYDRAGICON() \
    {WM_QUERYDRAGICON, 0, 0, nullptr, TUMO_HANDLER(return reinterpret_cast<LRESULT>(p->OnQueryDragIcon()))},
#define ON_WM_QUERYENDSESSION() \
    {WM_QUERYENDSESSION, 0, 0, nullptr, TUMO_HANDLER(return p->OnQueryEndSession())},
#define ON_WM_ENDSESSION() {WM_ENDSESSION, 0, 0, nullptr, TUMO_HANDLER(p->OnEndSession(static_cast<BOOL>(wParam)); return 0)},
#define ON_WM_TIMER() {WM_TIMER, 0, 0, nullptr, TUMO_HANDLER(p->OnTimer(static_cast<UINT_PTR>(wParam)); return 0)},

// The root of every class with a message map: windows and the application object.
class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;
    static const MessageMap* GetThisMessageMap();
    virtual const MessageMap* GetMessageMap() const;

    // Finds the entry for the message and calls it; FALSE when the map has none.
    BOOL DispatchFromMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
};
