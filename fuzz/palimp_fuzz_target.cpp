// The fuzz target: the input's bytes choose an undoable control's style and then a run of
// operations on it — characters, keys through the framework's loop and without it, selections,
// text sets, the clipboard with texts that other programs may leave there, limits, read-only,
// replacements, undo and redo. After each operation the history has moved by one record, one undo
// or one redo, or not at all, and the texts agree with a model of the recorded states; at the end
// undoing everything and redoing everything walks exactly those states.
#include <afxwin.h>
#include <win32/host.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Palimp.h"
#include "PalimpCommands.h"

namespace {

using String = std::basic_string<WCHAR>;

// A control whose history the oracle can see.
class CFuzzPalimp : public CPalimp {
public:
    size_t UndoDepth() const { return m_history.GetUndoStack().size(); }
    size_t RedoDepth() const { return m_history.GetRedoStack().size(); }
    const void* TopUndo() const {
        return m_history.GetUndoStack().empty() ? nullptr : m_history.GetUndoStack().back();
    }
    bool CanUndo() const { return m_history.CanUndo(); }
    bool CanRedo() const { return m_history.CanRedo(); }
    void ClearHistory() { m_history.Clear(); }
};

// Reads the input from the front; past its end every read gives zeros.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_pos >= m_size; }
    uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    uint16_t Unit() { return static_cast<uint16_t>(Byte() | (Byte() << 8)); }
    uint32_t Dword() { return Unit() | (static_cast<uint32_t>(Unit()) << 16); }
    // A short text: a length byte, then units, each either one byte (printable, CR, LF, tab) or,
    // after 0xFF, any UTF-16 unit.
    String Text(size_t nMax = 40) {
        const size_t n = Byte() % (nMax + 1);
        String text;
        for (size_t i = 0; i < n && !Empty(); ++i) {
            const uint8_t b = Byte();
            if (b == 0xFF) {
                text.push_back(static_cast<WCHAR>(Unit()));
            } else if (b < 0x20) {
                static const WCHAR kControls[] = {'\r', '\n', '\t', ' '};
                text.push_back(kControls[b % 4]);
            } else {
                text.push_back(static_cast<WCHAR>(b));
            }
        }
        return text;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

[[noreturn]] void Fault(const char* what, int nOp) {
    std::fprintf(stderr, "fuzz oracle: %s (operation %d)\n", what, nOp);
    std::abort();
}

class Session {
public:
    explicit Session(DWORD style) {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.lpszClassName = _T("PalimpFuzzParent");
        ::RegisterClassExW(&wc);
        m_hParent = ::CreateWindowExW(0, _T("PalimpFuzzParent"), _T("fuzz"),
                                      WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 400, 300, NULL,
                                      NULL, NULL, NULL);
        m_hEdit = ::CreateWindowExW(0, _T("Edit"), _T(""), WS_CHILD | WS_VISIBLE | style, 5, 5, 300,
                                    200, m_hParent, reinterpret_cast<HMENU>(1000), NULL, NULL);
        if (!m_hEdit || !m_palimp.SubclassWindow(m_hEdit)) Fault("no control", -1);
        ::SetFocus(m_hEdit);
        m_states.push_back(Text());
    }

    ~Session() {
        win32host::SetIdleHandler(nullptr);
        win32host::ResetDesktop();
        m_palimp.ClearHistory();
    }

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::SendMessageW(m_hEdit, message, wParam, lParam);
    }

    String Text() const {
        const int nLength = ::GetWindowTextLengthW(m_hEdit);
        String text(static_cast<size_t>(nLength) + 1, 0);
        const int nCopied = ::GetWindowTextW(m_hEdit, text.data(), nLength + 1);
        text.resize(static_cast<size_t>(nCopied > 0 ? nCopied : 0));
        return text;
    }

    static void Pump() {
        MSG msg;
        for (int i = 0; i < 10000 && ::PeekMessageW(&msg, NULL, 0, 0, PM_NOREMOVE); ++i)
            AfxPumpMessage();
    }

    static void QueueKey(WORD vk, bool bCtrl, bool bShift) {
        std::vector<INPUT> inputs;
        auto key = [&inputs](WORD k, bool bUp) {
            INPUT input = {};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = k;
            input.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
            inputs.push_back(input);
        };
        if (bCtrl) key(VK_CONTROL, false);
        if (bShift) key(VK_SHIFT, false);
        key(vk, false);
        key(vk, true);
        if (bShift) key(VK_SHIFT, true);
        if (bCtrl) key(VK_CONTROL, true);
        ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    }

    static void PutOnClipboard(UINT format, const void* pData, size_t nBytes) {
        if (!::OpenClipboard(NULL)) return;
        ::EmptyClipboard();
        HGLOBAL hMem = ::GlobalAlloc(GMEM_MOVEABLE, nBytes);
        if (hMem != NULL) {
            if (void* p = ::GlobalLock(hMem)) {
                if (nBytes != 0) std::memcpy(p, pData, nBytes);
                ::GlobalUnlock(hMem);
            }
            if (!::SetClipboardData(format, hMem)) ::GlobalFree(hMem);
        }
        ::CloseClipboard();
    }

    // A clipboard such as another program may leave.
    void HostileClipboard(Bytes& in) {
        const String text = in.Text();
        switch (in.Byte() % 7) {
            case 0: {  // terminated, well formed
                String t = text;
                t.push_back(0);
                PutOnClipboard(CF_UNICODETEXT, t.data(), t.size() * sizeof(WCHAR));
                break;
            }
            case 1:  // no NUL at all
                PutOnClipboard(CF_UNICODETEXT, text.data(), text.size() * sizeof(WCHAR));
                break;
            case 2: {  // an odd number of bytes
                String t = text;
                t.push_back('z');
                PutOnClipboard(CF_UNICODETEXT, t.data(), t.size() * sizeof(WCHAR) - 1);
                break;
            }
            case 3: {  // a NUL inside
                String t = text;
                t.insert(t.size() / 2, 1, 0);
                t += _T("after");
                PutOnClipboard(CF_UNICODETEXT, t.data(), t.size() * sizeof(WCHAR));
                break;
            }
            case 4: {  // lone surrogates
                String t = text;
                t.insert(0, 1, static_cast<WCHAR>(0xDC00));
                t.push_back(static_cast<WCHAR>(0xD800));
                t.push_back(0);
                PutOnClipboard(CF_UNICODETEXT, t.data(), t.size() * sizeof(WCHAR));
                break;
            }
            case 5: {  // CF_TEXT only
                std::string bytes;
                for (WCHAR ch : text) bytes.push_back(static_cast<char>(ch & 0xFF));
                PutOnClipboard(CF_TEXT, bytes.data(), bytes.size());
                break;
            }
            case 6: {  // 1 MiB, once per input
                if (m_bLargeDone) break;
                m_bLargeDone = true;
                String t(512 * 1024 - 1, static_cast<WCHAR>('m'));
                t.push_back(0);
                PutOnClipboard(CF_UNICODETEXT, t.data(), t.size() * sizeof(WCHAR));
                break;
            }
        }
    }

    static LPARAM Position(Bytes& in) {
        static const int32_t kValues[] = {-1, 0,  1,  2,          3,       5,
                                          8,  40, -2, 0x7FFFFFFF, 0x10000, -100000};
        const uint8_t b = in.Byte();
        if (b < 0xF0) return kValues[b % (sizeof(kValues) / sizeof(kValues[0]))];
        return static_cast<int32_t>(in.Dword());
    }

    void Operate(Bytes& in) {
        switch (in.Byte() % 16) {
            case 0: {  // a character, any unit, sent with a repeat count
                const WCHAR ch =
                    static_cast<WCHAR>(in.Byte() < 0xC0 ? 0x20 + in.Byte() % 0x60 : in.Unit());
                Send(WM_CHAR, ch, 1 + in.Byte() % 4);
                break;
            }
            case 1:
            case 2: {  // a key through the framework's loop
                static const WORD kKeys[] = {VK_BACK, VK_DELETE, VK_LEFT,  VK_RIGHT,  VK_HOME,
                                             VK_END,  VK_UP,     VK_DOWN,  VK_RETURN, VK_TAB,
                                             'A',     'Z',       'Y',      'X',       'C',
                                             'V',     'Q',       VK_INSERT};
                const WORD vk = kKeys[in.Byte() % (sizeof(kKeys) / sizeof(kKeys[0]))];
                const uint8_t mods = in.Byte();
                QueueKey(vk, (mods & 1) != 0, (mods & 2) != 0);
                Pump();
                break;
            }
            case 3: {  // a key sent straight to the control, modifiers held
                BYTE state[256] = {};
                const uint8_t mods = in.Byte();
                if (mods & 1) state[VK_CONTROL] = 0x80;
                if (mods & 2) state[VK_SHIFT] = 0x80;
                ::SetKeyboardState(state);
                static const WORD kKeys[] = {VK_BACK, VK_DELETE, VK_LEFT, VK_RIGHT,
                                             VK_HOME, VK_END,    'Z',     'Y'};
                const WORD vk = kKeys[in.Byte() % (sizeof(kKeys) / sizeof(kKeys[0]))];
                Send(WM_KEYDOWN, vk, 1);
                Send(WM_KEYUP, vk, 0xC0000001);
                BYTE none[256] = {};
                ::SetKeyboardState(none);
                break;
            }
            case 4: {
                const LPARAM nStart = Position(in);
                Send(EM_SETSEL, static_cast<WPARAM>(nStart), Position(in));
                break;
            }
            case 5: {  // a text set while visible
                const String text = in.Text();
                Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
                break;
            }
            case 6: {  // a text set while hidden
                m_bHiddenSet = true;
                const String text = in.Text();
                ::ShowWindow(m_hEdit, SW_HIDE);
                Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
                ::ShowWindow(m_hEdit, SW_SHOW);
                break;
            }
            case 7:
                Send(WM_CUT);
                break;
            case 8:
                Send(WM_COPY);
                break;
            case 9:
                Send(WM_CLEAR);
                break;
            case 10:
                HostileClipboard(in);
                Send(WM_PASTE);
                break;
            case 11:
                Send(EM_LIMITTEXT, static_cast<WPARAM>(Position(in)), 0);
                break;
            case 12:
                Send(EM_SETREADONLY, in.Byte() % 2, 0);
                break;
            case 13: {
                const String text = in.Text();
                Send(EM_REPLACESEL, in.Byte() % 2, reinterpret_cast<LPARAM>(text.c_str()));
                break;
            }
            case 14:
                Send(in.Byte() % 2 ? EM_UNDO : WM_UNDO);
                break;
            case 15:
                Send(ID_EDIT_REDO);
                break;
        }
        Pump();
    }

    // The history moved by one record, one undo or one redo, or not at all, and its texts
    // agree with the recorded states. bRedoOnly: the operation was a redo message.
    void Check(int nOp, const String& before, size_t nUndo, size_t nRedo, const void* pTop,
               bool bRedoOnly) {
        const String now = Text();
        const size_t u = m_palimp.UndoDepth();
        const size_t r = m_palimp.RedoDepth();
        if (u == nUndo && r == nRedo) {
            if (now == before) return;
            // A text set while hidden over an empty history is the text the control starts with.
            if (u == 0 && r == 0 && m_bHiddenSet) {
                m_states[0] = now;
                return;
            }
            // Typing that joins the run of the latest record: the same record, no redo left.
            if (u > 0 && r == 0 && m_palimp.TopUndo() == pTop) {
                m_states[m_index] = now;
                return;
            }
            Fault("the text changed and the history did not", nOp);
        }
        if (u + 1 == nUndo && r == nRedo + 1) {  // one undo
            --m_index;
            if (now != m_states[m_index]) Fault("undo gave a text never recorded there", nOp);
            return;
        }
        if (u == nUndo + 1 && r + 1 == nRedo && (bRedoOnly || now == m_states[m_index + 1])) {
            ++m_index;
            if (now != m_states[m_index]) Fault("redo gave a text never recorded there", nOp);
            return;
        }
        if (u == nUndo + 1 && r == 0 &&
            !bRedoOnly) {  // a new record (a text set may keep the text)
            m_states.resize(m_index + 1);
            m_states.push_back(now);
            ++m_index;
            return;
        }
        Fault("the history moved in a way no single operation moves it", nOp);
    }

    void Run(Bytes& in) {
        // Any menu that opens closes at its first idle moment.
        win32host::SetIdleHandler([]() {
            QueueKey(VK_ESCAPE, false, false);
            return true;
        });
        for (int nOp = 0; nOp < 48 && !in.Empty(); ++nOp) {
            const String before = Text();
            const size_t nUndo = m_palimp.UndoDepth();
            const size_t nRedo = m_palimp.RedoDepth();
            const void* pTop = m_palimp.TopUndo();
            if (m_index != nUndo || m_states.size() != nUndo + nRedo + 1)
                Fault("the history and its model disagree in size", nOp);
            Bytes peek = in;
            const uint8_t kind = peek.Byte() % 16;
            m_bHiddenSet = false;
            Operate(in);
            if (std::getenv("PALIMP_FUZZ_TRACE")) {
                std::string t;
                for (WCHAR ch : Text()) t.push_back(ch < 0x80 ? static_cast<char>(ch) : '?');
                std::fprintf(stderr, "op %d kind %d: \"%s\" undo %zu redo %zu\n", nOp, kind,
                             t.c_str(), m_palimp.UndoDepth(), m_palimp.RedoDepth());
            }
            Check(nOp, before, nUndo, nRedo, pTop, kind == 15);
        }
        // Undo everything, then redo everything: the recorded states in turn (a read-only
        // control changes by neither).
        Send(EM_SETREADONLY, FALSE);
        for (size_t i = m_index; i > 0; --i) {
            Send(WM_UNDO);
            if (Text() != m_states[i - 1]) Fault("undo-all left the recorded texts", 1000);
        }
        if (m_palimp.CanUndo()) Fault("undo-all did not reach the start", 1000);
        for (size_t i = 1; i < m_states.size(); ++i) {
            Send(ID_EDIT_REDO);
            if (Text() != m_states[i]) Fault("redo-all left the recorded texts", 1001);
        }
        if (m_palimp.CanRedo()) Fault("redo-all did not reach the end", 1001);
    }

private:
    HWND m_hParent = NULL;
    HWND m_hEdit = NULL;
    CFuzzPalimp m_palimp;
    std::vector<String> m_states;  // the text of each recorded state, the start first
    size_t m_index = 0;            // the state the control is in
    bool m_bLargeDone = false;
    bool m_bHiddenSet = false;  // the operation under way sets the text while hidden
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in(data, size);
    const uint8_t styleBits = in.Byte();
    DWORD style = ES_AUTOHSCROLL;
    if (styleBits & 0x01) style |= ES_MULTILINE | ES_AUTOVSCROLL;
    if (styleBits & 0x02) style |= ES_UPPERCASE;
    if (styleBits & 0x04) style |= ES_LOWERCASE;
    if (styleBits & 0x08) style |= ES_NUMBER;
    if (styleBits & 0x10) style |= ES_PASSWORD;
    if (styleBits & 0x20) style |= ES_READONLY;
    if (styleBits & 0x40) style |= ES_WANTRETURN;
    // A multi-line control without ES_AUTOHSCROLL wraps its lines into rows at its width.
    if ((styleBits & 0x81) == 0x81) style &= ~static_cast<DWORD>(ES_AUTOHSCROLL);
    try {
        Session session(style);
        session.Run(in);
    } catch (CException* e) {
        e->Delete();
        Fault("an exception reached the fuzz target", -1);
    }
    return 0;
}
