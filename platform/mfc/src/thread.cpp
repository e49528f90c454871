// The framework's message loop. Every message taken from the queue is first
// offered to the pre-translate walk (the target's PreTranslateMessage, then
// each parent's, up to the top-level window); only when none consumes it is it
// translated and dispatched. Run adds idle processing; the modal loops of CWnd
// pump through the same AfxPumpMessage.
#include "afx_state.h"

using afx_internal::State;

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

CWinThread::CWinThread() noexcept {
    auto& state = State();
    if (state.thread == nullptr) state.thread = this;
}

CWinThread::~CWinThread() {
    auto& state = State();
    if (state.thread == this) state.thread = nullptr;
}

BOOL CWinThread::InitInstance() {
    return FALSE;
}
int CWinThread::ExitInstance() {
    return m_nExitCode;
}
CWnd* CWinThread::GetMainWnd() {
    return m_pMainWnd;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
    if (pMsg == nullptr || pMsg->hwnd == nullptr) return FALSE;
    CWnd* pMainWnd = GetMainWnd();
    return CWnd::WalkPreTranslateTree(pMainWnd == nullptr ? nullptr : pMainWnd->m_hWnd, pMsg);
}

namespace {

// The pre-translate walk for one message. A framework exception thrown by a
// PreTranslateMessage is reported as one from a window procedure would be, and the
// message counts as consumed: the loop, and the windows it serves, go on.
BOOL PreTranslateGuarded(MSG& msg, BOOL (*preTranslate)(MSG*, void*), void* context) {
    try {
        return preTranslate(&msg, context);
    } catch (CException* e) {
        if (CWinThread* thread = AfxGetThread())
            thread->ProcessWndProcException(e, &msg);
        else
            e->ReportError(MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
        e->Delete();
        return TRUE;
    }
}

// One round of the loop into msg: FALSE (with the exit code) at WM_QUIT or an error.
BOOL PumpOne(MSG& msg, BOOL (*preTranslate)(MSG*, void*), void* context, int* exitCode) {
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) {
        if (exitCode != nullptr) *exitCode = got == 0 ? static_cast<int>(msg.wParam) : -1;
        return FALSE;
    }
    if (!PreTranslateGuarded(msg, preTranslate, context)) {
        TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return TRUE;
}

}  // namespace

BOOL CWinThread::PumpMessage() {
    return PumpOne(
        m_msgCur,
        [](MSG* pMsg, void* self) {
            return static_cast<CWinThread*>(self)->PreTranslateMessage(pMsg);
        },
        this, &m_nExitCode);
}

BOOL CWinThread::OnIdle(LONG) {
    State().DeleteTemporaryObjects();
    return FALSE;
}

// Mouse moves to the same place and the caret's blinking do not end the idle
// time.
BOOL CWinThread::IsIdleMessage(MSG* pMsg) {
    if (pMsg == nullptr) return FALSE;
    static POINT lastPoint{-1, -1};
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        if (pMsg->pt.x == lastPoint.x && pMsg->pt.y == lastPoint.y) return FALSE;
        lastPoint = pMsg->pt;
        return TRUE;
    }
    return pMsg->message != WM_PAINT && pMsg->message != WM_TIMER;
}

int CWinThread::Run() {
    BOOL idle = TRUE;
    LONG idleCount = 0;
    for (;;) {
        while (idle && !::PeekMessageW(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE))
            if (!OnIdle(idleCount++)) idle = FALSE;
        do {
            if (!PumpMessage()) return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                idle = TRUE;
                idleCount = 0;
            }
        } while (::PeekMessageW(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

LRESULT CWinThread::ProcessWndProcException(CException* e, const MSG* pMsg) {
    if (e != nullptr) e->ReportError(MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
    if (pMsg != nullptr && pMsg->message == WM_CREATE) return -1;
    if (pMsg != nullptr && pMsg->message == WM_PAINT) ::ValidateRect(pMsg->hwnd, nullptr);
    return 0;
}

BOOL AFXAPI AfxPreTranslateMessage(MSG* pMsg) {
    if (CWinThread* thread = AfxGetThread()) return thread->PreTranslateMessage(pMsg);
    return CWnd::WalkPreTranslateTree(nullptr, pMsg);
}

BOOL AFXAPI AfxPumpMessage() {
    if (CWinThread* thread = AfxGetThread()) return thread->PumpMessage();
    MSG msg{};
    return PumpOne(
        msg, [](MSG* pMsg, void*) { return AfxPreTranslateMessage(pMsg); }, nullptr, nullptr);
}

void AFXAPI AfxPostQuitMessage(int nExitCode) noexcept {
    PostQuitMessage(nExitCode);
}

CWinThread* AFXAPI AfxGetThread() noexcept {
    return State().thread;
}

CWnd* AFXAPI AfxGetMainWnd() noexcept {
    CWinThread* thread = AfxGetThread();
    return thread == nullptr ? nullptr : thread->m_pMainWnd;
}
