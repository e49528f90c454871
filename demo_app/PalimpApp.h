// PalimpApp: the application class. Its only instance, theApp, lives in
// PalimpApp.cpp; InitInstance runs the main dialog modally and returns FALSE,
// so that the framework ends the process without a message loop of its own.
#pragma once

#include <afxcontrolbars.h>
#include <afxwin.h>

class CPalimpApp : public CWinAppEx {
public:
    CPalimpApp();
    ~CPalimpApp() override;

    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

extern CPalimpApp theApp;
