// CWinApp and CWinAppEx: the one application object, registered by its
// constructor, and the framework's start-up around it (AfxWinInit, AfxWinMain).
// The application names a registry key for its profile but never reads or
// writes one.
#include "afx_state.h"

#include <afxwinappex.h>

using afx_internal::State;

// Runs the program from start to finish around a single application object. Its constructor
// records it in the shared thread state, where AfxWinMain finds it through AfxGetApp, so the
// object must exist before AfxWinMain is called. AfxWinInit then fills in handles and names, and
// InitApplication, InitInstance and Run follow in that order. Most names are kept as a pair, a
// CString that owns the text and a pointer into it, so whoever changes the string must set the
// pointer again.
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)
IMPLEMENT_DYNAMIC(CWinAppEx, CWinApp)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCWSTR lpszAppName) {
    auto& state = State();
    state.app = this;
    state.thread = this;
    if (lpszAppName != nullptr) {
        m_strAppName = lpszAppName;
        m_pszAppName = m_strAppName;
    }
}

CWinApp::~CWinApp() {
    auto& state = State();
    // Each pointer is cleared only while it still names this object, so an application registered
    // later stays registered.
    if (state.app == this) state.app = nullptr;
    if (state.thread == this) state.thread = nullptr;
}

BOOL CWinApp::InitApplication() {
    return TRUE;
}
BOOL CWinApp::InitInstance() {
    return TRUE;
}
int CWinApp::ExitInstance() {
    return CWinThread::ExitInstance();
}
int CWinApp::Run() {
    return CWinThread::Run();
}

// ProcessWndProcException: tells the user (on the error stream) and answers the
// message as having failed: -1 for WM_CREATE, 0 otherwise.
LRESULT CWinApp::ProcessWndProcException(CException* e, const MSG* pMsg) {
    return CWinThread::ProcessWndProcException(e, pMsg);
}

void CWinApp::WinHelp(DWORD_PTR, UINT) {}

void CWinApp::OnHelp() {
    WinHelp(0, HELP_FINDER);
}

void CWinApp::SetRegistryKey(LPCWSTR lpszRegistryKey) {
    m_strRegistryKey = lpszRegistryKey;
    m_pszRegistryKey = m_strRegistryKey;
    // A profile name already set is kept. Without a constructor name, m_pszAppName is filled only
    // by AfxWinInit, so an earlier call leaves the profile name unset.
    if (m_pszProfileName == nullptr && m_pszAppName != nullptr) {
        m_strProfileName = m_pszAppName;
        m_pszProfileName = m_strProfileName;
    }
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey) {
    CString key;
    key.LoadString(nIDRegistryKey);
    SetRegistryKey(key);
}

HICON CWinApp::LoadIcon(UINT nIDResource) const {
    return ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource));
}

HICON CWinApp::LoadIcon(LPCWSTR lpszResourceName) const {
    return ::LoadIconW(AfxGetResourceHandle(), lpszResourceName);
}

CWinAppEx::CWinAppEx(BOOL bResourceSmartUpdate) : m_bResourceSmartUpdate(bResourceSmartUpdate) {}

int CWinAppEx::ExitInstance() {
    return CWinApp::ExitInstance();
}

// ---- global functions -----------------------------------------------------------------

CWinApp* AFXAPI AfxGetApp() noexcept {
    return State().app;
}

HINSTANCE AFXAPI AfxGetInstanceHandle() noexcept {
    auto& state = State();
    // Filled on first use, so the handle is available even before AfxWinInit has run.
    if (state.instanceHandle == nullptr) state.instanceHandle = ::GetModuleHandleW(nullptr);
    return state.instanceHandle;
}

HINSTANCE AFXAPI AfxGetResourceHandle() noexcept {
    auto& state = State();
    // The fallback is not stored; setting a null resource handle brings it back.
    return state.resourceHandle != nullptr ? state.resourceHandle : AfxGetInstanceHandle();
}

void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource) noexcept {
    State().resourceHandle = hInstResource;
}

LPCWSTR AFXAPI AfxGetAppName() noexcept {
    CWinApp* app = AfxGetApp();
    return app == nullptr || app->m_pszAppName == nullptr ? _T("") : app->m_pszAppName;
}

void AFXAPI AfxEnableControlContainer(COccManager*) noexcept {
    State().controlContainerEnabled = true;
}

// AfxWinInit: the module's handles, and the application's names: its title (the
// executable's name unless the constructor gave one), its command line and the
// help file that would belong to the executable.
BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE, LPWSTR lpCmdLine, int nCmdShow) {
    auto& state = State();
    state.instanceHandle = hInstance != nullptr ? hInstance : ::GetModuleHandleW(nullptr);
    // A resource handle set before start-up is kept.
    if (state.resourceHandle == nullptr) state.resourceHandle = state.instanceHandle;

    CWinApp* app = AfxGetApp();
    if (app == nullptr) return TRUE;
    app->m_hInstance = state.instanceHandle;
    app->m_strCmdLine = lpCmdLine;
    // Points into m_strCmdLine's own buffer, so it holds only until that string changes.
    app->m_lpCmdLine = app->m_strCmdLine.GetBuffer();
    app->m_nCmdShow = nCmdShow;

    WCHAR path[1024] = {};
    const DWORD length = ::GetModuleFileNameW(state.instanceHandle, path, 1024);
    // A length of 1024 means the path was cut off; it is then treated like a failure, as an empty
    // path.
    CString fullPath(path, static_cast<int>(length < 1024 ? length : 0));
    const int slash = fullPath.ReverseFind(_T('/')) > fullPath.ReverseFind(_T('\\'))
                          ? fullPath.ReverseFind(_T('/'))
                          : fullPath.ReverseFind(_T('\\'));
    CString fileName = fullPath.Mid(slash + 1);
    const int dot = fileName.ReverseFind(_T('.'));
    // With C:\bin\tool.exe, slash is 6 and dot is 4, which gives "tool". A name whose only dot
    // comes first is kept whole.
    app->m_strExeName = dot > 0 ? fileName.Left(dot) : fileName;
    app->m_pszExeName = app->m_strExeName;
    if (app->m_pszAppName == nullptr) {
        app->m_strAppName = app->m_strExeName;
        app->m_pszAppName = app->m_strAppName;
    }
    const int fullDot = fullPath.ReverseFind(_T('.'));
    // The dot must follow the last separator, so /opt/v1.2/tool becomes /opt/v1.2/tool.chm and is
    // not cut inside the directory name.
    app->m_strHelpFilePath = (fullDot > slash ? fullPath.Left(fullDot) : fullPath) + _T(".chm");
    app->m_pszHelpFilePath = app->m_strHelpFilePath;
    return TRUE;
}

void AFXAPI AfxWinTerm() noexcept {
    State().DeleteTemporaryObjects();
}

int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine,
                      int nCmdShow) {
    CWinApp* app = AfxGetApp();
    // Stays -1 when there is no application or initialisation fails before InitInstance.
    int exitCode = -1;
    if (app != nullptr && AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow) &&
        app->InitApplication()) {
        if (!app->InitInstance()) {
            // InitInstance may fail after making the main window, so the window is destroyed
            // before ExitInstance runs.
            if (app->m_pMainWnd != nullptr) app->m_pMainWnd->DestroyWindow();
            exitCode = app->ExitInstance();
        } else {
            exitCode = app->Run();
        }
    }
    AfxWinTerm();
    return exitCode;
}
