// A dialog whose controls explain themselves with tooltips: the tooltip text of a control is
// the string-table string numbered like the control. The editing windows derive from it.
#pragma once

#include "platform/tooltip.h"
#include "platform/window.h"

class CToolTipDialog : public CDialog {
public:
    using CDialog::CDialog;

protected:
    // Creates m_toolTip and adds a tool for each direct child that has a string. Called once
    // from OnInitDialog, after the base initialisation.
    void CreateToolTips();
    // Relays the mouse messages to m_toolTip, as the window of the child they belong to.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CToolTipCtrl m_toolTip;
};
