// Tooltip control: shows a tool's text after the pointer has rested on it. It never watches the
// mouse itself: its owner relays the mouse messages to it (TTM_RELAYEVENT).
#pragma once

#include "platform/window.h"

class CToolTipCtrl : public CWnd {
public:
    ~CToolTipCtrl() override;

    // Creates the control, owned by `parent`; tips show at the pointer.
    BOOL Create(CWnd* parent, DWORD style = 0);
    // A tool is a whole window of the owner, with fixed text.
    BOOL AddTool(CWnd* tool, LPCSTR text);
    void Activate(BOOL activate);
};

// Creates a plain window inside `parent` (a control or a dialog), for windows nested in a
// control.
HWND CreateChildWindow(HWND parent, int id, RECT rect);
