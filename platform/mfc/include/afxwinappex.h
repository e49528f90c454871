// CWinAppEx: the application class of the framework's extended user interface.
// This program uses none of that interface, so it adds only the resource
// smart-update switch.
#pragma once

#include "afxwin.h"

class CWinAppEx : public CWinApp {
    DECLARE_DYNAMIC(CWinAppEx)
public:
    // bResourceSmartUpdate: whether the extended interface would refresh its
    // resources.
    explicit CWinAppEx(BOOL bResourceSmartUpdate = FALSE);

    int ExitInstance() override;

    BOOL m_bResourceSmartUpdate;
};
