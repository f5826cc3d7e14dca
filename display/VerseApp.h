// The application object: runs the main window modally; the process ends when it closes.
#pragma once

#include "platform/window.h"

class CVerseApp : public CWinApp {
public:
    CVerseApp();

    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};
