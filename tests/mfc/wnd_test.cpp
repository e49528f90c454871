// CWnd: subclassing and Default(), UnsubclassWindow, the handle maps and the detach at
// WM_NCDESTROY, and framework exceptions thrown by a window procedure.
#include <afxwin.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mfc/mfc_fixture.h"

namespace {

using mfc_test::MfcTest;

// An edit control object whose WM_CHAR handler can pass the message on, swallow it, or
// send another message to itself before passing it on.
class CCharEdit : public CEdit {
public:
    enum Mode { PassOn, Swallow, NestThenPassOn } mode = PassOn;
    // Filled before the mode is looked at, so swallowed characters appear here too. This is how a
    // test tells "handled but not passed on" from "never arrived".
    std::vector<UINT> chars;
    int postNcDestroyCalls = 0;

protected:
    afx_msg void OnChar(UINT nChar, UINT, UINT) {
        chars.push_back(nChar);
        if (mode == Swallow) return;
        // While this call runs, EM_SETSEL is the current message; the WM_CHAR has to be current
        // again when it returns, because Default() below depends on it.
        if (mode == NestThenPassOn) SendMessage(EM_SETSEL, 0, -1);  // a nested message
        // Default() takes no arguments: it hands the message now being handled to the procedure
        // the window had before it was subclassed.
        Default();
    }
    // The objects are locals of the tests, so this counts the call and must not delete the object.
    void PostNcDestroy() override { ++postNcDestroyCalls; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCharEdit, CEdit)
ON_WM_CHAR()
END_MESSAGE_MAP()

class WndTest : public MfcTest {
protected:
    void SetUp() override {
        // The base step has to come first: it resets the desktop and registers the class that
        // CreateParent() uses.
        MfcTest::SetUp();
        parent = CreateParent();
        edit = CreateEdit(parent, 100);
        ASSERT_NE(edit, nullptr);
        // Read before an object subclasses the window; later it would yield AfxWndProc, and the
        // check that the procedure is given back would compare with the wrong value.
        editProc = GetWindowLongPtrW(edit, GWLP_WNDPROC);
    }
    HWND parent = nullptr;
    HWND edit = nullptr;
    LONG_PTR editProc = 0;
};

TEST_F(WndTest, SubclassedMessagesReachTheMapAndDefaultGivesThemToTheEditClass) {
    CCharEdit object;
    ASSERT_TRUE(object.SubclassWindow(edit));
    EXPECT_EQ(object.m_hWnd, edit);
    // Subclassing puts the framework's procedure in place of the edit class's own, which is how
    // messages come to reach the map.
    EXPECT_EQ(GetWindowLongPtrW(edit, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&AfxWndProc));

    SendMessageW(edit, WM_CHAR, u'a', 1);
    object.mode = CCharEdit::Swallow;
    SendMessageW(edit, WM_CHAR, u'b', 1);
    // The "b" is logged but missing from the control, because its handler returned without calling
    // Default().
    EXPECT_EQ(TextOf(edit), CString(u"a"));
    EXPECT_EQ(object.chars, (std::vector<UINT>{u'a', u'b'}));
}

TEST_F(WndTest, DefaultUsesTheMessageBeingHandledAfterANestedMessage) {
    // The starting text makes the order visible: with everything selected, "Q" replaces "xyz". Had
    // Default() repeated the EM_SETSEL instead, "xyz" would still be there.
    SetWindowTextW(edit, u"xyz");
    CCharEdit object;
    ASSERT_TRUE(object.SubclassWindow(edit));
    object.mode = CCharEdit::NestThenPassOn;
    SendMessageW(edit, WM_CHAR, u'Q', 1);
    // The nested EM_SETSEL selected everything; Default() then sent the WM_CHAR itself.
    EXPECT_EQ(TextOf(edit), CString(u"Q"));
}

TEST_F(WndTest, UnsubclassWindowGivesTheProcedureBack) {
    CCharEdit object;
    ASSERT_TRUE(object.SubclassWindow(edit));
    // The window itself lives on and its handle is returned; just the tie to the object is cut.
    EXPECT_EQ(object.UnsubclassWindow(), edit);
    EXPECT_EQ(object.m_hWnd, nullptr);
    EXPECT_EQ(GetWindowLongPtrW(edit, GWLP_WNDPROC), editProc);
    EXPECT_EQ(CWnd::FromHandlePermanent(edit), nullptr);
    // The character now goes straight to the edit class, so it is typed without being logged.
    SendMessageW(edit, WM_CHAR, u'z', 1);
    EXPECT_TRUE(object.chars.empty());
    EXPECT_EQ(TextOf(edit), CString(u"z"));
    EXPECT_EQ(object.UnsubclassWindow(), nullptr);  // nothing left to give back
}

TEST_F(WndTest, SubclassDlgItemFindsTheControlById) {
    CCharEdit object;
    // A missing control and a missing parent both fail without binding the object, which is why
    // the same object can still be used for the valid call below.
    EXPECT_FALSE(object.SubclassDlgItem(999, CWnd::FromHandle(parent)));
    EXPECT_FALSE(object.SubclassDlgItem(100, nullptr));
    ASSERT_TRUE(object.SubclassDlgItem(100, CWnd::FromHandle(parent)));
    EXPECT_EQ(object.m_hWnd, edit);
}

TEST_F(WndTest, HandleMapKeepsOnePermanentObjectPerHandle) {
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(edit), nullptr);
    // FromHandle() makes a wrapper for a window without an object. It is temporary and does not
    // enter the permanent map, so FromHandlePermanent() keeps returning null.
    CWnd* temporary = CWnd::FromHandle(edit);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->m_hWnd, edit);
    EXPECT_EQ(CWnd::FromHandle(edit), temporary);  // the same wrapper while it lives
    EXPECT_EQ(CWnd::FromHandlePermanent(edit), nullptr);

    CEdit first, second;
    ASSERT_TRUE(first.Attach(edit));
    // The attached object takes precedence over the temporary wrapper handed out before.
    EXPECT_EQ(CWnd::FromHandle(edit), &first);
    EXPECT_EQ(CWnd::FromHandlePermanent(edit), &first);
    EXPECT_FALSE(second.Attach(edit));  // already has an object
    EXPECT_FALSE(second.SubclassWindow(edit));
    EXPECT_FALSE(first.Attach(parent));  // this object already has a window
    // Detach() frees both sides: the object has no window, and the window has no permanent object
    // but still exists.
    EXPECT_EQ(first.Detach(), edit);
    EXPECT_EQ(CWnd::FromHandlePermanent(edit), nullptr);

    CWnd none;
    EXPECT_FALSE(none.Attach(nullptr));
    // Once destroyed, this is a handle that is not null yet names no window, so a null check alone
    // would not reject it.
    HWND stale = CreateChild(parent, 5);
    DestroyWindow(stale);
    EXPECT_FALSE(none.Attach(stale));
    EXPECT_FALSE(none.SubclassWindow(stale));
    EXPECT_EQ(none.m_hWnd, nullptr);
}

TEST_F(WndTest, TheObjectLetsGoAtNcDestroy) {
    CCharEdit object;
    ASSERT_TRUE(object.SubclassWindow(edit));
    DestroyWindow(parent);  // children go first
    // The destruction began at the parent and not through the object, so the object can learn of
    // it only from the messages sent to its window.
    EXPECT_EQ(object.m_hWnd, nullptr);
    EXPECT_EQ(object.postNcDestroyCalls, 1);
    // An entry left in the map would tie the object to a handle that no longer names a window.
    EXPECT_EQ(CWnd::FromHandlePermanent(edit), nullptr);
    EXPECT_EQ(object.GetWindowTextLength(), 0);  // a null handle: the failure result
}

TEST_F(WndTest, DestroyingTheObjectDestroysItsWindow) {
    {
        // The inner scope makes the destructor run while the test can still look at both windows.
        CCharEdit object;
        ASSERT_TRUE(object.SubclassWindow(edit));
    }
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_TRUE(IsWindow(parent));
}

TEST_F(WndTest, TextStyleAndTreeHelpers) {
    CEdit object;
    ASSERT_TRUE(object.SubclassWindow(edit));
    // Long enough that a read through a small fixed buffer would cut it short; the reader has to
    // go by the real length.
    const CString longText(u'w', 5000);
    object.SetWindowText(longText);
    CString read;
    object.GetWindowText(read);
    EXPECT_EQ(read, longText);  // the whole text, however long
    EXPECT_EQ(object.GetWindowTextLength(), 5000);
    EXPECT_NE(object.GetStyle() & WS_CHILD, 0u);
    EXPECT_EQ(object.GetDlgCtrlID(), 100);
    // The parent has no permanent object here, so the handles are compared and not the addresses
    // of wrappers.
    EXPECT_EQ(object.GetParent()->m_hWnd, parent);
    EXPECT_EQ(object.GetTopLevelParent()->m_hWnd, parent);
    // The edit does have a permanent object, so the lookup by id must return that very object and
    // not a wrapper.
    EXPECT_EQ(CWnd::FromHandle(parent)->GetDlgItem(100), &object);
    EXPECT_EQ(CWnd::FromHandle(parent)->GetDlgItem(101), nullptr);
    // A null message is answered with FALSE and not dereferenced.
    EXPECT_FALSE(object.PreTranslateMessage(nullptr));
}

// ---- exceptions ---------------------------------------------------------------------

class CThrowingWnd : public CWnd {
public:
    enum Kind { InvalidArg, Memory, Other } kind = InvalidArg;

protected:
    // The two Afx functions do not return, so the last throw is reached just for Other. It throws
    // an int, which is not a framework exception.
    afx_msg LRESULT OnThrow(WPARAM, LPARAM) {
        if (kind == InvalidArg) AfxThrowInvalidArgException();
        if (kind == Memory) AfxThrowMemoryException();
        throw 42;
    }
    // There is no return statement because the call does not come back.
    afx_msg int OnCreate(LPCREATESTRUCT) { AfxThrowInvalidArgException(); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CThrowingWnd, CWnd)
ON_MESSAGE(WM_USER, OnThrow)
ON_WM_CREATE()
END_MESSAGE_MAP()

class CRecordingApp : public CWinApp {
public:
    std::vector<UINT> messages;
    std::vector<CRuntimeClass*> classes;
    // Returns 77, a value unlike the 0 given when there is no application, so a test can see that
    // the answer came from here.
    LRESULT ProcessWndProcException(CException* e, const MSG* pMsg) override {
        messages.push_back(pMsg->message);
        // The runtime class is a static object and outlives the exception, so it is kept instead
        // of the pointer to the exception.
        classes.push_back(e->GetRuntimeClass());
        return 77;
    }
};

TEST_F(WndTest, AFrameworkExceptionFromAWindowProcedureIsReportedAndAnsweredWithZero) {
    CThrowingWnd object;
    // The window is created before it gets its object, so OnCreate does not run until the test
    // sends WM_CREATE itself.
    ASSERT_TRUE(object.SubclassWindow(CreateChild(parent, 7)));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(object.SendMessage(WM_USER), 0);
    object.kind = CThrowingWnd::Memory;
    EXPECT_EQ(object.SendMessage(WM_USER), 0);
    // For WM_CREATE, 0 would mean success, so an exception there has to be answered with -1 to
    // make the creation fail.
    EXPECT_EQ(object.SendMessage(WM_CREATE), -1);  // creation fails
    const std::string reported = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(reported.find("improper argument"), std::string::npos) << reported;
    EXPECT_NE(reported.find("Out of memory"), std::string::npos) << reported;
    // The three exceptions leave the window alive and the object attached to it.
    EXPECT_TRUE(IsWindow(object.m_hWnd));
}

TEST_F(WndTest, WithAnApplicationTheExceptionGoesToProcessWndProcException) {
    // Constructing the application object is enough to make it the current one; the same message
    // that gave 0 without it now gives 77.
    CRecordingApp app;
    CThrowingWnd object;
    ASSERT_TRUE(object.SubclassWindow(CreateChild(parent, 7)));
    EXPECT_EQ(object.SendMessage(WM_USER), 77);
    EXPECT_EQ(app.messages, std::vector<UINT>{WM_USER});
    EXPECT_EQ(app.classes, std::vector<CRuntimeClass*>{RUNTIME_CLASS(CInvalidArgException)});
}

TEST_F(WndTest, OtherExceptionsPassThroughToTheCaller) {
    CThrowingWnd object;
    ASSERT_TRUE(object.SubclassWindow(CreateChild(parent, 7)));
    object.kind = CThrowingWnd::Other;
    // An int is neither reported nor turned into a result; it travels through the window procedure
    // to the code that sent the message.
    EXPECT_THROW(object.SendMessage(WM_USER), int);
    // The current message was restored on the way out: Default() still works afterwards.
    EXPECT_TRUE(object.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"ok")));
    EXPECT_EQ(TextOf(object.m_hWnd), CString(u"ok"));
}

}  // namespace

namespace {

using mfc_test::MfcTest;

class CClickParent : public CWnd {
public:
    int clicks = 0;

protected:
    afx_msg void OnClicked() { ++clicks; }
    DECLARE_MESSAGE_MAP()
};

// A button reports a click to its parent along with its control id, so this entry answers for
// control 301 and not for other buttons.
BEGIN_MESSAGE_MAP(CClickParent, CWnd)
ON_BN_CLICKED(301, &CClickParent::OnClicked)
END_MESSAGE_MAP()

class CreateTest : public MfcTest {};

TEST_F(CreateTest, ControlsCreatedThroughTheirObjectsAreAttached) {
    // Declared before the controls so that it is destroyed after them: each control's object then
    // still has its window when its destructor runs.
    CClickParent parent;
    ASSERT_TRUE(parent.SubclassWindow(CreateParent()));
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | ES_MULTILINE, CRect(5, 5, 205, 65), &parent, 300));
    EXPECT_EQ(CWnd::FromHandlePermanent(edit.m_hWnd), &edit);
    EXPECT_EQ(edit.GetDlgCtrlID(), 300);
    EXPECT_EQ(edit.GetParent(), &parent);
    edit.SetWindowText(u"one\r\ntwo");
    EXPECT_EQ(edit.GetLineCount(), 2);
    // "one" takes positions 0 to 2 and the line break 3 and 4, so the second line starts at 5.
    EXPECT_EQ(edit.LineIndex(1), 5);
    // The argument is a character position, not a line number: 1 lies in "one", whose length of 3
    // leaves out the line break.
    EXPECT_EQ(edit.LineLength(1), 3);
    // The end is exclusive, so this selects "ne"; replacing it with "N" gives "oN".
    edit.SetSel(1, 3);
    int start = 0, end = 0;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
    // TRUE records the replacement for undo, which CanUndo() and Undo() below rely on.
    edit.ReplaceSel(u"N", TRUE);
    EXPECT_EQ(TextOf(edit.m_hWnd), CString(u"oN\r\ntwo"));
    EXPECT_TRUE(edit.CanUndo());
    edit.Undo();
    EXPECT_EQ(TextOf(edit.m_hWnd), CString(u"one\r\ntwo"));
    EXPECT_FALSE(edit.Create(0, CRect(0, 0, 1, 1), &parent, 302));  // already has a window

    CButton button;
    ASSERT_TRUE(
        button.Create(u"&Go", WS_VISIBLE | BS_PUSHBUTTON, CRect(5, 70, 80, 90), &parent, 301));
    // Runs the whole path of a click: the button notifies its parent, and the parent's map calls
    // OnClicked().
    button.Click();
    EXPECT_EQ(parent.clicks, 1);
    // The low four bits hold the kind of button; the mask leaves out the other button styles.
    EXPECT_EQ(button.GetButtonStyle() & 0x0F, static_cast<UINT>(BS_PUSHBUTTON));

    CWnd nothing;
    EXPECT_FALSE(nothing.Create(u"NoSuchClass", u"", WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 1));
    EXPECT_EQ(nothing.m_hWnd, nullptr);
}

TEST_F(CreateTest, CenterWindowCentresOverTheOwnerOrParentOrWorkArea) {
    // The work area depends on the display, so it is asked for and not written down as numbers.
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    // A popup without border or caption has its client area equal to its window, so the child case
    // can use 400 by 300 as the area to centre in.
    HWND owner =
        CreateWindowExW(0, mfc_test::kParentClass, u"owner", WS_POPUP | WS_VISIBLE, 100, 100, 400,
                        300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    struct Case {
        const char* name;
        HWND parentOrOwner;
        DWORD style;
        RECT area;  // where the window must be centred, in its own coordinates
    } cases[] = {
        {"alone", nullptr, WS_POPUP | WS_VISIBLE, work},
        {"owned", owner, WS_POPUP | WS_VISIBLE, RECT{100, 100, 500, 400}},
        {"child", owner, WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, mfc_test::kParentClass, u"w", c.style, 0, 0, 60, 40,
                                 c.parentOrOwner, nullptr));
        wnd.CenterWindow();
        CRect rect;
        wnd.GetWindowRect(&rect);
        // GetWindowRect() gives screen coordinates, while a child's area is stated in its parent's
        // client coordinates, so the rectangle is converted first.
        if (c.style & WS_CHILD) wnd.GetParent()->ScreenToClient(&rect);
        // For the owned window this is 100 + (400 - 60) / 2 = 270, with a top of 100 + (300 - 40)
        // / 2 = 230; for the child it is 170 and 130.
        EXPECT_EQ(rect.left, c.area.left + (c.area.right - c.area.left - 60) / 2);
        EXPECT_EQ(rect.top, c.area.top + (c.area.bottom - c.area.top - 40) / 2);
        EXPECT_EQ(rect.Width(), 60);
    }
}

}  // namespace

namespace {

// A window of a framework class: it handles its own creation.
class CCreatingWnd : public CWnd {
public:
    enum Answer { Accept, Refuse, Throw } answer = Accept;
    std::vector<CString> created;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct) {
        // Recorded before the answer is chosen, so refused and throwing creations count too. The
        // name is copied because the structure is valid only during the message.
        created.push_back(lpCreateStruct->lpszName);
        if (answer == Throw) AfxThrowInvalidArgException();
        // -1 makes the system abandon the window, and 0 lets the creation go on.
        return answer == Refuse ? -1 : 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCreatingWnd, CWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

class FrameworkClassTest : public mfc_test::MfcTest {};

TEST_F(FrameworkClassTest, AWindowOfAFrameworkClassHandlesItsOwnCreation) {
    LPCWSTR windowClass = AfxRegisterWndClass(CS_DBLCLKS);
    // Registering again with the same style yields the same name and not a second class.
    EXPECT_EQ(CString(AfxRegisterWndClass(CS_DBLCLKS)), CString(windowClass));  // once
    struct Case {
        CCreatingWnd::Answer answer;
        BOOL created;
    } cases[] = {
        {CCreatingWnd::Accept, TRUE}, {CCreatingWnd::Refuse, FALSE}, {CCreatingWnd::Throw, FALSE}};
    for (const Case& c : cases) {
        CCreatingWnd wnd;
        wnd.answer = c.answer;
        ::testing::internal::CaptureStderr();
        // WM_CREATE arrives before CreateEx() has a handle to return, so the object must be bound
        // to the window during the creation for OnCreate to be reached at all.
        EXPECT_EQ(wnd.CreateEx(0, windowClass, u"made", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr),
                  c.created);
        ::testing::internal::GetCapturedStderr();
        // One entry shows that the handler ran exactly once, also when the creation failed.
        EXPECT_EQ(wnd.created, std::vector<CString>{CString(u"made")});
        // After a refusal or an exception the object must not hold on to the handle of the
        // abandoned window.
        EXPECT_EQ(wnd.m_hWnd != nullptr, c.created != FALSE);
        if (c.created) {
            EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
            EXPECT_EQ(GetWindowLongPtrW(wnd.m_hWnd, GWLP_WNDPROC),
                      reinterpret_cast<LONG_PTR>(&AfxWndProc));
        }
    }
}

TEST_F(FrameworkClassTest, CreationDoesNotCaptureAnotherWindowWithoutAnObject) {
    LPCWSTR windowClass = AfxRegisterWndClass(0);
    // A framework-class parent without an object hears of its child's creation while the
    // child's object is being made; the parent must stay without an object.
    HWND parent = CreateWindowExW(0, windowClass, u"parent", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(parent, nullptr);
    // Created directly through the system call, this window has the framework's class but no
    // object waiting for it.
    EXPECT_EQ(CWnd::FromHandlePermanent(parent), nullptr);
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE, CRect(0, 0, 100, 20), CWnd::FromHandle(parent), 5));
    // If the creation bound its object to whichever window received a message first, the parent
    // could end up with the edit's object.
    EXPECT_EQ(CWnd::FromHandlePermanent(parent), nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(edit.m_hWnd), &edit);
}

}  // namespace
