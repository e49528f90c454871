// CWnd: the handle map, subclassing, AfxWndProc and the window's default
// message handling.
#include "afx_state.h"

#include <cstdio>
#include <memory>
#include <new>
#include <vector>

namespace afx_internal {

// One object for the whole process, made on first use, so it is ready even for objects that are
// constructed before main.
ThreadState& State() noexcept {
    static ThreadState state;
    return state;
}

}  // namespace afx_internal

using afx_internal::State;

// CWnd's own map takes only WM_NCDESTROY and WM_HELPINFO. The other default handlers near the end
// are reached when a derived class maps their message or calls them.
IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_NCDESTROY()
ON_WM_HELPINFO()
END_MESSAGE_MAP()

// ---- the window procedure -------------------------------------------------------------

// AfxWndProc: the procedure of every subclassed window and of the framework's own window
// classes; hands the message to its object. The first message of a window of a framework
// class that CreateEx is making attaches that window to the object being created, so the
// object sees its creation (WM_NCCREATE, WM_CREATE) too.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    // Once attached, a window is found here directly; the rest of this function concerns windows
    // that have no object yet.
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == nullptr) {
        auto& state = State();
        CWnd* creating = state.windowBeingCreated;
        // Only a window in its first messages can be the one being created.
        const bool first = nMsg == WM_NCCREATE || nMsg == WM_GETMINMAXINFO;
        // Attach can also refuse, for instance when the object already has a window. The message
        // then gets the system's default treatment.
        if (creating == nullptr || !first || !creating->Attach(hWnd))
            return ::DefWindowProcW(hWnd, nMsg, wParam, lParam);
        // Cleared at once, so that a window made by the object's own creation handlers is not
        // taken for the one being created.
        state.windowBeingCreated = nullptr;
        pWnd = creating;
    }
    return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

// Calls the object's WindowProc with the message as the current one. A
// CException* that escapes is reported through the application and deleted; the
// message then yields 0
// (-1 for WM_CREATE). Other exceptions pass on to the caller.
LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    auto& state = State();
    // Handlers often send further messages, which come through here again. The outer message is
    // put back afterwards, so that Default() still finds the right one.
    const MSG saved = state.lastSentMsg;
    state.lastSentMsg = MSG{hWnd, nMsg, wParam, lParam, 0, {0, 0}};
    ++state.callDepth;
    // The destructor undoes the two changes on every way out, including exceptions that are not
    // caught below.
    struct Restore {
        afx_internal::ThreadState& state;
        MSG saved;
        ~Restore() {
            --state.callDepth;
            state.lastSentMsg = saved;
        }
    } restore{state, saved};

    try {
        return pWnd->WindowProc(nMsg, wParam, lParam);
    } catch (CException* e) {
        // Nested calls have restored the record, so it holds this call's message. It is copied
        // because reporting can open a message box, whose messages pass through here and overwrite
        // the record meanwhile.
        const MSG msg = state.lastSentMsg;
        // -1 from WM_CREATE makes the system give up the window, so a failed creation does not
        // look like success.
        LRESULT result = nMsg == WM_CREATE ? -1 : 0;
        if (CWinThread* thread = AfxGetThread())
            result = thread->ProcessWndProcException(e, &msg);
        else
            e->ReportError(MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
        // Framework exceptions are thrown as pointers and belong to whoever catches them; Delete
        // comes last because reporting still uses the object.
        e->Delete();
        return result;
    }
}

// The pointer leads to the shared record, not to a copy, so its contents change with the next
// message. Copy it to keep it.
const MSG* AFXAPI AfxGetCurrentMessage() noexcept {
    return &State().lastSentMsg;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // FALSE means that no handler took the message, and its default treatment supplies the result.
    // Otherwise OnWndMsg has filled in result.
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A window of another class keeps its original behaviour through the procedure saved by
    // SubclassWindow. It is called through CallWindowProcW because the saved value may be a system
    // handle and not a plain function address.
    if (m_pfnSuper != nullptr)
        return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    // Takes the parameters as they arrived, so values that a handler has changed or passed to its
    // base class have no effect here.
    const MSG& msg = State().lastSentMsg;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

// WalkPreTranslateTree: the target first, then each parent; stops at hWndStop
// or at the top-level window.
BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
    if (pMsg == nullptr) return FALSE;
    // The window is tested on each round because a PreTranslateMessage may have destroyed it while
    // leaving the message unconsumed.
    for (HWND hWnd = pMsg->hwnd; hWnd != nullptr && ::IsWindow(hWnd); hWnd = ::GetParent(hWnd)) {
        if (CWnd* pWnd = FromHandlePermanent(hWnd);
            pWnd != nullptr && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        // The stop window has had its turn by now. The style test is needed because GetParent
        // returns the owner of a popup, and without it the walk would continue into another
        // top-level window.
        if (hWnd == hWndStop || (::GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_CHILD) == 0) break;
    }
    return FALSE;
}

// ---- the handle map -------------------------------------------------------------------

CWnd* PASCAL CWnd::FromHandle(HWND hWnd) {
    if (hWnd == nullptr) return nullptr;
    if (CWnd* pWnd = FromHandlePermanent(hWnd)) return pWnd;
    // A window without an attached object gets a temporary one. It is released in idle time by
    // DeleteTemporaryObjects, so callers must not store the pointer.
    return State().temporaryWindows.Lookup(hWnd, &CWnd::m_hWnd);
}

// Null here means that no object is attached. AfxWndProc and the pre-translate walk rely on that
// and must not see temporary objects, which handle no messages of their own.
CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd) noexcept {
    if (hWnd == nullptr) return nullptr;
    return State().permanentWindows.Find(hWnd);
}

BOOL CWnd::Attach(HWND hWndNew) {
    // An object holds one window at a time, so a second Attach fails until Detach.
    if (hWndNew == nullptr || m_hWnd != nullptr || !::IsWindow(hWndNew)) return FALSE;
    auto& state = State();
    if (!state.permanentWindows.Add(hWndNew, this)) return FALSE;
    // A temporary object for the same handle steps aside once the permanent entry is in. m_hWnd is
    // set last, so a refused Attach leaves the object without a window.
    state.temporaryWindows.Retire(hWndNew);
    m_hWnd = hWndNew;
    return TRUE;
}

HWND CWnd::Detach() noexcept {
    HWND hWnd = m_hWnd;
    // Removal names the object as well as the handle. The window's procedure stays as it is;
    // UnsubclassWindow is the call that puts it back.
    if (hWnd != nullptr) State().permanentWindows.Remove(hWnd, this);
    m_hWnd = nullptr;
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    // Attaching comes first: as soon as the procedure is switched, messages reach AfxWndProc,
    // which must find the object in the map.
    if (!Attach(hWnd)) return FALSE;
    const auto old = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // The procedure could not be replaced, so the map entry is taken back and the object is free
    // for another window.
    if (old == nullptr) {
        Detach();
        return FALSE;
    }
    // A window of a framework class already runs AfxWndProc. Saving that as the previous procedure
    // would make DefWindowProc call back into AfxWndProc without end.
    if (old != &AfxWndProc) m_pfnSuper = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    if (pParent == nullptr) return FALSE;
    HWND hWndControl = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
    // A missing control gives FALSE before any attachment is tried.
    return hWndControl != nullptr && SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow() noexcept {
    if (m_hWnd == nullptr) return nullptr;
    // The old procedure returns only if AfxWndProc is still the current one. If other code has
    // subclassed the window since, putting ours back would cut that code out.
    if (m_pfnSuper != nullptr &&
        ::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&AfxWndProc))
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

CWnd::~CWnd() {
    // The map lookup tells an owner from a temporary object, which carries a handle without being
    // in the permanent map; deleting a temporary must not destroy the window.
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) {
        // The object goes first: destroy its window so that no message reaches a
        // destroyed object, then let go of whatever is left.
        DestroyWindow();
    }
    // Usually nothing is left to do: destruction sends WM_NCDESTROY, whose handler detaches the
    // object. Detach accepts an object without a window.
    Detach();
}

// ---- creation and destruction ---------------------------------------------------------

// CreateEx: a window of a framework class (AfxRegisterWndClass) is attached at its first
// message, so the object handles its creation; a window of any other class (Edit, Button)
// is attached and subclassed once it exists, and its creation messages go to its class's
// own procedure. FALSE when the window could not be created (an OnCreate returning -1
// among the reasons).
BOOL CWnd::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                    LPVOID lpParam) {
    if (m_hWnd != nullptr) return FALSE;
    auto& state = State();
    // Creations can nest, for example when a handler makes child windows. The destructor restores
    // the outer object on every return, so its creation goes on as before.
    struct Creating {
        afx_internal::ThreadState& state;
        CWnd* previous;
        ~Creating() { state.windowBeingCreated = previous; }
    } creating{state, state.windowBeingCreated};
    state.windowBeingCreated = this;
    HWND hWnd = ::CreateWindowExW(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth,
                                  nHeight, hWndParent, nIDorHMenu, AfxGetInstanceHandle(), lpParam);
    if (hWnd == nullptr) {
        Detach();  // let go of a window that failed while it was being created
        return FALSE;
    }
    // The first message already attached the window, so it must not be subclassed a second time.
    if (m_hWnd == hWnd) return TRUE;
    // Without an attached object nobody would look after the new window, so it is destroyed before
    // the failure is returned.
    if (!SubclassWindow(hWnd)) {
        ::DestroyWindow(hWnd);
        return FALSE;
    }
    return TRUE;
}

// AfxRegisterWndClass: a window class of the framework, whose windows go to AfxWndProc
// from their first message; one class for each combination of the values, named after
// them.
LPCWSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground,
                                   HICON hIcon) {
    // Callers keep the returned pointer, so the names live as long as the program. Each string is
    // allocated separately because growth of the vector would otherwise move the strings, and a
    // short text sits inside its CString.
    static std::vector<std::unique_ptr<CString>> names;
    CString name;
    // Equal values give equal names. Style 3 with three null handles gives "Afx:3:0:0:0". The
    // casts match the 64-bit size that %llx reads.
    name.Format(_T("Afx:%x:%llx:%llx:%llx"), nClassStyle,
                static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(hCursor)),
                static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(hbrBackground)),
                static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(hIcon)));
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    // Registering a name twice for the same module fails, so a class that is already there is used
    // as it stands.
    if (!::GetClassInfoExW(AfxGetInstanceHandle(), name, &existing)) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = nClassStyle;
        wc.lpfnWndProc = &AfxWndProc;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hIcon = hIcon;
        wc.hCursor = hCursor;
        wc.hbrBackground = hbrBackground;
        wc.lpszClassName = name;
        if (::RegisterClassExW(&wc) == 0) AfxThrowResourceException();
    }
    // Returns the stored copy, since the local name is gone after the return. Repeated calls with
    // the same values get the same pointer and do not lengthen the list.
    for (const auto& known : names)
        if (*known == name) return *known;
    names.push_back(std::make_unique<CString>(name));
    return *names.back();
}

BOOL CWnd::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
    // WS_CHILD is added whatever the caller passed, and for a child the menu parameter carries the
    // control id. The edges become sizes: left 10 and right 110 make a width of 100.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    pParentWnd == nullptr ? nullptr : pParentWnd->m_hWnd,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::DestroyWindow() {
    if (m_hWnd == nullptr) return FALSE;
    // For an attached window, WM_NCDESTROY arrives during this call, so m_hWnd is normally null on
    // return and the object itself may be gone if PostNcDestroy deleted it.
    return ::DestroyWindow(m_hWnd);
}

// WM_NCDESTROY: the main window going away ends the application's loop; the
// object lets go of its handle (giving the window its own procedure back) and
// hears PostNcDestroy.
void CWnd::OnNcDestroy() {
    if (CWinThread* thread = AfxGetThread(); thread != nullptr && thread->m_pMainWnd == this) {
        // Cleared before the quit message is posted, so AfxGetMainWnd does not hand out a window
        // that is going away.
        thread->m_pMainWnd = nullptr;
        AfxPostQuitMessage(0);
    }
    // The application object is tested separately, in case it is not the thread object looked at
    // above.
    if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == this)
        app->m_pMainWnd = nullptr;
    // Must come before UnsubclassWindow, which clears both the saved procedure and the handle that
    // Default needs.
    Default();
    UnsubclassWindow();
    // Comes last because an override may delete the object; no member is touched after it.
    PostNcDestroy();
}

// Hook for derived classes. The window is already detached, so m_hWnd is null here.
void CWnd::PostNcDestroy() {}

// ---- messages -------------------------------------------------------------------------

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    // Returns only after the window has handled the message, whereas PostMessage just queues it
    // for a message loop.
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendDlgItemMessageW(m_hWnd, nID, message, wParam, lParam);
}

// ---- text, styles, ids ----------------------------------------------------------------

void CWnd::SetWindowText(LPCWSTR lpszString) {
    ::SetWindowTextW(m_hWnd, lpszString);
}

// nMaxCount includes the NUL, so a longer text is cut to nMaxCount - 1 units.
int CWnd::GetWindowText(LPWSTR lpszStringBuf, int nMaxCount) const {
    return ::GetWindowTextW(m_hWnd, lpszStringBuf, nMaxCount);
}

// GetWindowText into a string: the whole text, however long.
void CWnd::GetWindowText(CString& rString) const {
    const int length = ::GetWindowTextLengthW(m_hWnd);
    // Empty text and a failed query look alike here, and both leave an empty string.
    if (length <= 0) {
        rString.Empty();
        return;
    }
    // A buffer set to length units has one more for the NUL, hence the + 1: a text of 5 is fetched
    // with a count of 6.
    const int copied = ::GetWindowTextW(m_hWnd, rString.GetBufferSetLength(length), length + 1);
    // The length asked for beforehand can be larger than the text that arrives, so the string is
    // cut to the count actually copied.
    rString.ReleaseBuffer(copied < 0 ? 0 : copied);
}

int CWnd::GetWindowTextLength() const {
    return ::GetWindowTextLengthW(m_hWnd);
}

DWORD CWnd::GetStyle() const {
    return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const {
    return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE));
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    const DWORD style = GetStyle();
    // Removal comes before addition, so a bit named in both ends up set. Style 6 without 2 and
    // with 1 becomes 5.
    const DWORD newStyle = (style & ~dwRemove) | dwAdd;
    // FALSE tells the caller that nothing had to change; the window is then not touched, even if
    // nFlags is given.
    if (style == newStyle) return FALSE;
    ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(newStyle));
    // Some style changes show only after the system recomputes the frame, which a flag such as
    // SWP_FRAMECHANGED requests. The fixed flags keep position, size, order and activation.
    if (nFlags != 0)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

int CWnd::GetDlgCtrlID() const {
    return ::GetDlgCtrlID(m_hWnd);
}

int CWnd::SetDlgCtrlID(int nID) {
    // Returns the previous id.
    return static_cast<int>(::SetWindowLongPtrW(m_hWnd, GWLP_ID, nID));
}

// ---- the window tree ------------------------------------------------------------------

CWnd* CWnd::GetDlgItem(int nID) const {
    // The result may be a temporary object, to be used at once and not stored.
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

// Hands out the bare handle, so no temporary object is made for the control.
void CWnd::GetDlgItem(int nID, HWND* phWnd) const {
    if (phWnd != nullptr) *phWnd = ::GetDlgItem(m_hWnd, nID);
}

void CWnd::SetDlgItemText(int nID, LPCWSTR lpszString) {
    ::SetDlgItemTextW(m_hWnd, nID, lpszString);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
    // Emptied first, so a missing control gives an empty string and a length of 0 instead of the
    // caller's old text.
    rString.Empty();
    if (HWND hWndItem = ::GetDlgItem(m_hWnd, nID)) FromHandle(hWndItem)->GetWindowText(rString);
    return rString.GetLength();
}

CWnd* CWnd::GetParent() const {
    // For a popup window the system returns the owner here, not a parent.
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::GetOwner() const {
    // Asks for the owner alone, so a child window gives null, unlike GetParent.
    return FromHandle(::GetWindow(m_hWnd, GW_OWNER));
}

CWnd* CWnd::GetTopLevelParent() const {
    if (m_hWnd == nullptr) return nullptr;
    HWND top = m_hWnd;
    // Climbs only while the window is a child. A popup ends the search, so its owner is not taken
    // for the top-level parent.
    while ((::GetWindowLongPtrW(top, GWL_STYLE) & WS_CHILD) != 0) {
        HWND parent = ::GetParent(top);
        if (parent == nullptr) break;
        top = parent;
    }
    return FromHandle(top);
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const {
    // With a nonzero bRevert the system resets the menu to its default and returns no handle.
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert));
}

// ---- state and geometry ---------------------------------------------------------------

BOOL CWnd::ShowWindow(int nCmdShow) {
    // Tells whether the window was visible before the call, not whether the call succeeded.
    return ::ShowWindow(m_hWnd, nCmdShow);
}
BOOL CWnd::IsWindowVisible() const {
    return ::IsWindowVisible(m_hWnd);
}
BOOL CWnd::IsIconic() const {
    return ::IsIconic(m_hWnd);
}
BOOL CWnd::IsZoomed() const {
    return ::IsZoomed(m_hWnd);
}
BOOL CWnd::EnableWindow(BOOL bEnable) {
    // Nonzero means that the window was disabled before the call.
    return ::EnableWindow(m_hWnd, bEnable);
}
BOOL CWnd::IsWindowEnabled() const {
    return ::IsWindowEnabled(m_hWnd);
}
// Client coordinates start at 0, 0, so right and bottom are the width and height.
void CWnd::GetClientRect(LPRECT lpRect) const {
    ::GetClientRect(m_hWnd, lpRect);
}
void CWnd::GetWindowRect(LPRECT lpRect) const {
    ::GetWindowRect(m_hWnd, lpRect);
}
void CWnd::ClientToScreen(LPPOINT lpPoint) const {
    ::ClientToScreen(m_hWnd, lpPoint);
}
void CWnd::ScreenToClient(LPPOINT lpPoint) const {
    ::ScreenToClient(m_hWnd, lpPoint);
}

// The rectangle is converted as two points in one call. With a count of 2 the system also keeps
// left and right in order for mirrored windows.
void CWnd::ClientToScreen(LPRECT lpRect) const {
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::ScreenToClient(LPRECT lpRect) const {
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
    if (lpRect == nullptr) return;
    // The system call wants sizes, so the right and bottom edges are turned into width and height.
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left,
               lpRect->bottom - lpRect->top, bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    // A null pWndInsertAfter equals HWND_TOP, so the window goes to the top of the order unless
    // nFlags contains SWP_NOZORDER.
    return ::SetWindowPos(m_hWnd, pWndInsertAfter == nullptr ? nullptr : pWndInsertAfter->m_hWnd, x,
                          y, cx, cy, nFlags);
}

// Centres a child in its parent's client area, and any other window on the given or actual owner,
// or on the work area. pAlternateOwner is ignored for a child.
void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    RECT window{};
    if (!::GetWindowRect(m_hWnd, &window)) return;
    const bool child = (GetStyle() & WS_CHILD) != 0;
    RECT area{};
    RECT bounds{};
    HWND hWndCenter = nullptr;
    // A child is positioned in its parent's client coordinates, so both rectangles are brought
    // into that system.
    if (child) {
        hWndCenter = ::GetParent(m_hWnd);
        ::GetClientRect(hWndCenter, &area);
        ::MapWindowPoints(nullptr, hWndCenter, reinterpret_cast<LPPOINT>(&window), 2);
    } else {
        hWndCenter =
            pAlternateOwner != nullptr ? pAlternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
        // The work area of the monitor that the window (or the one it centres on) is on.
        MONITORINFO monitor{};
        // The system rejects the structure unless its size is filled in.
        monitor.cbSize = sizeof monitor;
        RECT work{};
        if (::GetMonitorInfoW(::MonitorFromWindow(hWndCenter != nullptr ? hWndCenter : m_hWnd,
                                                  MONITOR_DEFAULTTONEAREST),
                              &monitor))
            work = monitor.rcWork;
        else if (!::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0))
            work = RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
        // A hidden or minimised owner gives no useful place to centre on, so the work area takes
        // over, as it does when there is no owner.
        if (hWndCenter == nullptr || !::IsWindowVisible(hWndCenter) || ::IsIconic(hWndCenter) ||
            !::GetWindowRect(hWndCenter, &area))
            area = work;
        bounds = work;
    }
    const int width = window.right - window.left, height = window.bottom - window.top;
    // In an area from 0 to 1000, a width of 300 gives x = 350. A window wider than the area gets a
    // start left of it: 600 on an owner from 100 to 500 gives 0.
    int x = area.left + (area.right - area.left - width) / 2;
    int y = area.top + (area.bottom - area.top - height) / 2;
    if (!child) {
        // A top-level window stays inside the work area.
        if (x + width > bounds.right) x = bounds.right - width;
        if (y + height > bounds.bottom) y = bounds.bottom - height;
        // Left and top are corrected last, so they win when the window does not fit. A width of
        // 1200 in a work area from 0 to 1000 first gives -200, then 0, and the top left corner
        // stays in view.
        if (x < bounds.left) x = bounds.left;
        if (y < bounds.top) y = bounds.top;
    }
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Returns the previous icon, which is not destroyed here.
HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

HICON CWnd::GetIcon(BOOL bBigIcon) const {
    return reinterpret_cast<HICON>(SendMessage(WM_GETICON, bBigIcon ? ICON_BIG : ICON_SMALL, 0));
}

// A null rectangle marks the whole client area. Painting waits for the next WM_PAINT unless
// UpdateWindow asks for it at once.
void CWnd::Invalidate(BOOL bErase) {
    ::InvalidateRect(m_hWnd, nullptr, bErase);
}
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) {
    ::InvalidateRect(m_hWnd, lpRect, bErase);
}
void CWnd::UpdateWindow() {
    ::UpdateWindow(m_hWnd);
}
// Returns the window that had the focus before, possibly as a temporary object, or null if there
// was none.
CWnd* CWnd::SetFocus() {
    return FromHandle(::SetFocus(m_hWnd));
}
CWnd* PASCAL CWnd::GetFocus() {
    return FromHandle(::GetFocus());
}

// Without a callback the timer arrives as WM_TIMER. An id already in use by this window replaces
// the earlier timer.
UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
    return ::KillTimer(m_hWnd, nIDEvent);
}

// ---- default handlers -----------------------------------------------------------------

void CWnd::OnPaint() {
    // This handler and those after it pass the message on through Default, which reads the
    // original parameters from the shared record. That is why their own parameters have no names.
    Default();
}
void CWnd::OnSysCommand(UINT, LPARAM) {
    Default();
}
HCURSOR CWnd::OnQueryDragIcon() {
    return reinterpret_cast<HCURSOR>(Default());
}
void CWnd::OnContextMenu(CWnd*, CPoint) {
    Default();
}
void CWnd::OnEnterIdle(UINT, CWnd*) {
    Default();
}
void CWnd::OnDestroy() {
    Default();
}
void CWnd::OnClose() {
    Default();
}
void CWnd::OnSetFocus(CWnd*) {
    Default();
}
void CWnd::OnKillFocus(CWnd*) {
    Default();
}
int CWnd::OnCreate(LPCREATESTRUCT) {
    // A result of -1 makes the system abandon the window, and CreateEx then returns FALSE.
    return static_cast<int>(Default());
}
void CWnd::OnSize(UINT, int, int) {
    Default();
}
void CWnd::OnTimer(UINT_PTR) {
    Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSysKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSysChar(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint) {
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*) {
    // Nonzero tells the system that the background has been erased.
    return static_cast<BOOL>(Default());
}
void CWnd::OnShowWindow(BOOL, UINT) {
    Default();
}
UINT CWnd::OnGetDlgCode() {
    return static_cast<UINT>(Default());
}
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) {
    Default();
}

BOOL CWnd::OnHelpInfo(HELPINFO*) {
    // The high bit of GetKeyState is set while the key is down. With a modifier held, the key
    // press is left to the default treatment.
    const bool modifier = (::GetKeyState(VK_SHIFT) & 0x8000) != 0 ||
                          (::GetKeyState(VK_CONTROL) & 0x8000) != 0 ||
                          (::GetKeyState(VK_MENU) & 0x8000) != 0;
    // The default treatment of a child passes the message to its parent, so the request climbs to
    // a top-level window, which turns it into a command.
    if ((GetStyle() & WS_CHILD) != 0 || modifier) return static_cast<BOOL>(Default());
    CWnd* target = AfxGetMainWnd();
    // Without a main window, the window that received the request handles the help command itself.
    if (target == nullptr || target->m_hWnd == nullptr) target = this;
    target->SendMessage(WM_COMMAND, ID_HELP, 0);
    return TRUE;
}

// ---- dialog data and modal loops ------------------------------------------------------

void CWnd::DoDataExchange(CDataExchange*) {}

// UpdateData: runs DoDataExchange in one direction. A failure that the exchange
// has told the user about (CUserException) or any other framework exception,
// which is reported here, gives FALSE.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
        return TRUE;
    } catch (CUserException* e) {
        e->Delete();
    } catch (CException* e) {
        e->ReportError(MB_ICONEXCLAMATION);
        e->Delete();
    }
    return FALSE;
}

BOOL CWnd::ContinueModal() {
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

void CWnd::EndModalLoop(int nResult) {
    // Stored before the flag is cleared, so the result is in place when the loop ends. Another
    // call after that still replaces the result but posts nothing.
    m_nModalResult = nResult;
    if ((m_nFlags & WF_CONTINUEMODAL) != 0) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        // The loop may be waiting inside GetMessageW. This empty message wakes it, so that it
        // tests the flag again.
        PostMessage(WM_NULL);
    }
}

// RunModalLoop: shows the window once the queue first runs dry
// (MLF_SHOWONIDLE), tells the owner of idle moments with
// WM_ENTERIDLE(MSGF_DIALOGBOX) unless MLF_NOIDLEMSG, and pumps each message
// through the pre-translate walk until EndModalLoop.
int CWnd::RunModalLoop(DWORD dwFlags) {
    if (m_hWnd == nullptr) return -1;
    m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
    // A window that is already visible needs no showing, whatever the flag says.
    bool showPending = (dwFlags & MLF_SHOWONIDLE) != 0 && (GetStyle() & WS_VISIBLE) == 0;
    HWND hWndParent = ::GetParent(m_hWnd);
    MSG msg{};
    // The handle is tested too because a handler can destroy the window without ending the loop;
    // OnNcDestroy then clears m_hWnd.
    while (ContinueModal() && m_hWnd != nullptr) {
        // Only looks at the queue. The message stays there for AfxPumpMessage to take.
        if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (showPending) {
                showPending = false;
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
            }
            if ((dwFlags & MLF_NOIDLEMSG) == 0 && hWndParent != nullptr)
                ::SendMessageW(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX,
                               reinterpret_cast<LPARAM>(m_hWnd));
            // Pointers that FromHandle made for windows without an object of their own do not
            // outlive this point.
            State().DeleteTemporaryObjects();
            // Showing the window or telling the owner can run code that ends the loop. Without
            // this test the pump would then wait for one more message.
            if (!ContinueModal() || m_hWnd == nullptr) break;
        }
        // The pump has taken WM_QUIT from the queue, so it is posted again for the loop outside
        // this one to end as well.
        if (!AfxPumpMessage()) {
            AfxPostQuitMessage(0);
            break;
        }
    }
    // Reached from every exit of the loop, so no flag of a finished loop is left for the next run.
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return m_nModalResult;
}
