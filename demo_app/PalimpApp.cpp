// PalimpApp: the application object and its start-up. The application keeps no
// settings: it names a registry key for the framework's profile and never
// writes to it.
#include "PalimpApp.h"

#include <afxcmn.h>

#include "PalimpAppDlg.h"

BEGIN_MESSAGE_MAP(CPalimpApp, CWinApp)
ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CPalimpApp::CPalimpApp() : CWinAppEx(TRUE) {}

CPalimpApp::~CPalimpApp() {}

CPalimpApp theApp;

BOOL CPalimpApp::InitInstance() {
    INITCOMMONCONTROLSEX InitCtrls;
    InitCtrls.dwSize = sizeof(InitCtrls);
    InitCtrls.dwICC = ICC_WIN95_CLASSES;
    ::InitCommonControlsEx(&InitCtrls);

    CWinApp::InitInstance();

    AfxEnableControlContainer();

    SetRegistryKey(_T("Local AppWizard-Generated Applications"));

    CPalimpAppDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();

    // The dialog has ended: return FALSE so that the framework ends the process
    // instead of starting its own message loop.
    return FALSE;
}
