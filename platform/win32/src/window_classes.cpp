// Window classes and the values kept for classes and windows: the class table,
// registration and look-up, GetClassLong/SetClassLong and GetWindowLong/SetWindowLong with
// the extra bytes a class gives its windows.
//
// Classes are kept in registration order and found by name (compared without regard to
// case) or by atom; the atom of an unregistered class is given to a later one.
#include "window_manager_parts.h"

#include <algorithm>
#include <cstring>

#include "system_classes.h"
#include "failure.h"

namespace win32::internal::wm {

// Keeps one process-wide table of window classes and answers the class and window value calls from
// it and from the window objects. A look-up first makes sure the predefined classes are
// registered, then scans the table; registration checks the name, picks an atom and appends a
// record. Windows point straight at their class record, so a record may be freed only when no
// window uses it. Get and set calls share one path for each kind of value: named indices go to
// fields, and other indices are taken as byte offsets into the extra storage, checked against its
// size.
ClassTable& Classes() {
    static ClassTable table;
    return table;
}

// The lowest atom from 0xC000 that no registered class holds, or 0 when all are taken.
ATOM FreeAtom() {
    // One flag for each of the 0x4000 atoms from 0xC000 to 0xFFFF. Classes with lower atoms, such
    // as Button at 0x0080, take no slot here.
    std::vector<bool> taken(0x10000 - 0xC000, false);
    for (const auto& cls : Classes().classes)
        if (cls->atom >= 0xC000) taken[cls->atom - 0xC000] = true;
    // The last slot is not tried, so the highest atom given out is 0xFFFE. With 0xC000, 0xC001 and
    // 0xC003 held, the scan returns 0xC002.
    for (size_t i = 0; i < taken.size() - 1; ++i)
        if (!taken[i]) return static_cast<ATOM>(0xC000 + i);
    return 0;
}

// Class names compare unit by unit with simple case folding.
WCHAR FoldCase(WCHAR c) noexcept {
    // ASCII is folded without calling ICU: 'A' (65) becomes 97, 'a'. Other ASCII units come back
    // as they are.
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<WCHAR>(c + 32) : c;
    // Half of a surrogate pair is no character by itself, so it only ever equals the same half.
    if (c >= 0xD800 && c <= 0xDFFF) return c;
    const UChar32 folded = u_foldCase(c, U_FOLD_CASE_DEFAULT);
    // A folding that does not fit in one unit is dropped and the original kept, so folding never
    // changes a name's length.
    return folded <= 0xFFFF ? static_cast<WCHAR>(folded) : c;
}

bool EqualNoCase(std::u16string_view a, std::u16string_view b) noexcept {
    // Folding maps one unit to one unit, so names of different lengths can't be equal and the loop
    // may index both with the same i.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    }
    return true;
}

// Declared ahead because LookUpClass calls it before its definition further down.
void EnsureSystemClasses();

// A class named by string or by atom (MAKEINTATOM), or nullptr.
WindowClass* LookUpClass(LPCWSTR name) {
    // Must come before the scan, so that the very first look-up already finds the predefined
    // classes and a new class can't take one of their names.
    EnsureSystemClasses();
    if (!name) return nullptr;
    for (auto& cls : Classes().classes) {
        // The test has to come before the name is read: an atom is a small integer in the place of
        // a pointer, and following it as a string would fault. An atom is compared by its low 16
        // bits.
        if (IS_INTRESOURCE(name)) {
            if (cls->atom == LOWORD(reinterpret_cast<UINT_PTR>(name))) return cls.get();
        } else if (EqualNoCase(cls->name, name)) {
            return cls.get();
        }
    }
    return nullptr;
}

// The atoms of the predefined classes that dialog templates name by ordinal.
ATOM SystemAtomFor(std::u16string_view name) noexcept {
    struct Entry {
        const char16_t* name;
        ATOM atom;
    };
    static constexpr Entry kOrdinalClasses[] = {
        {u"Button", 0x0080},  {u"Edit", 0x0081},      {u"Static", 0x0082},
        {u"ListBox", 0x0083}, {u"ScrollBar", 0x0084}, {u"ComboBox", 0x0085},
    };
    // The ordinal names are matched without regard to case, so "BUTTON" also gives 0x0080. An
    // entry here only reserves the number; it does not register a class.
    for (const Entry& entry : kOrdinalClasses) {
        if (EqualNoCase(entry.name, name)) return entry.atom;
    }
    // "#32770" and its kind are named by their atom's decimal number.
    if (name.size() > 1 && name[0] == u'#') {
        // Builds the decimal number digit by digit: "#32770" runs through 3, 32, 327 and 3277 to
        // 32770, which is 0x8002. Any non-digit after the '#' gives 0, which RegisterSystemClass
        // takes as a request for a free atom.
        unsigned value = 0;
        for (size_t i = 1; i < name.size(); ++i) {
            if (name[i] < u'0' || name[i] > u'9') return 0;
            value = value * 10 + (name[i] - u'0');
            // Checked after each digit, so a long run of digits stops before the value can
            // overflow or be cut to a wrong 16-bit atom.
            if (value > 0xFFFF) return 0;
        }
        return static_cast<ATOM>(value);
    }
    return 0;
}

// Appends a record without any checks: the caller must have made sure that the name is a real
// string not yet in the table, that the atom is free and that the extra byte counts are not
// negative. The name and a string menu name are copied, so the caller's structure need not outlive
// the call.
WindowClass* AddClass(const WNDCLASSEXW& wc, ATOM atom, bool system) {
    auto cls = std::make_unique<WindowClass>();
    cls->atom = atom;
    cls->name = wc.lpszClassName;
    cls->style = wc.style;
    cls->proc = wc.lpfnWndProc;
    cls->cbClsExtra = wc.cbClsExtra;
    cls->cbWndExtra = wc.cbWndExtra;
    cls->instance = wc.hInstance;
    cls->icon = wc.hIcon;
    cls->iconSmall = wc.hIconSm;
    cls->cursor = wc.hCursor;
    cls->background = wc.hbrBackground;
    if (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName)) cls->menuName = wc.lpszMenuName;
    // The class's extra bytes start as zero. A negative count would turn into a huge size in this
    // cast.
    cls->classExtra.assign(static_cast<size_t>(wc.cbClsExtra), 0);
    cls->system = system;
    Classes().classes.push_back(std::move(cls));
    // The record lives on the heap behind a unique_ptr, so this pointer stays good when the vector
    // grows, until the class is erased.
    return Classes().classes.back().get();
}

void EnsureSystemClasses() {
    ClassTable& table = Classes();
    if (table.systemRegistered) return;
    // Set before anything is registered, so that a class look-up made during the registrations
    // below returns from here at once instead of starting them again.
    table.systemRegistered = true;
    WNDCLASSEXW desktop{};
    desktop.cbSize = sizeof desktop;
    desktop.lpfnWndProc = DefWindowProcW;
    // The name carries its own atom: SystemAtomFor turns it into 32769, that is 0x8001.
    desktop.lpszClassName = u"#32769";
    RegisterSystemClass(desktop);
    RegisterSystemClasses();
}

// Reads a LONG or a LONG_PTR, as size says, from the window's extra bytes. The whole value must
// fit: with 8 extra bytes, a 4-byte read works at offsets 0 to 4, and an 8-byte read only at 0.
// Negative indices that GetWindowValue does not know also end here and fail.
LONG_PTR ReadExtra(const Window* w, int index, size_t size) noexcept {
    if (index < 0 || static_cast<size_t>(index) + size > w->extra.size()) {
        return Fail(ERROR_INVALID_INDEX, 0);
    }
    if (size == sizeof(LONG)) {
        LONG value;
        // Copied bytewise because the offset need not be aligned for the type. The 32-bit value is
        // then sign-extended, so stored 0xFFFFFFFF reads as -1.
        std::memcpy(&value, w->extra.data() + index, sizeof value);
        return value;
    }
    LONG_PTR value;
    std::memcpy(&value, w->extra.data() + index, sizeof value);
    return value;
}

LONG_PTR WriteExtra(Window* w, int index, size_t size, LONG_PTR value) noexcept {
    if (index < 0 || static_cast<size_t>(index) + size > w->extra.size()) {
        return Fail(ERROR_INVALID_INDEX, 0);
    }
    // The old value has to be read before the bytes are overwritten. The range was checked above,
    // so a 0 from here is a stored zero, not a failure.
    const LONG_PTR previous = ReadExtra(w, index, size);
    if (size == sizeof(LONG)) {
        // Only the low 32 bits are stored, which leaves the four bytes after them untouched for a
        // neighbouring value.
        const LONG narrow = static_cast<LONG>(value);
        std::memcpy(w->extra.data() + index, &narrow, sizeof narrow);
    } else {
        std::memcpy(w->extra.data() + index, &value, sizeof value);
    }
    return previous;
}

// Shared by the 32-bit and pointer-sized getters. extraSize matters only for the extra bytes,
// where it sets both the width of the read and its bounds check; named values come back at full
// width and GetWindowLongW cuts them.
LONG_PTR GetWindowValue(HWND hwnd, int index, size_t extraSize) {
    Window* w = FindOrFail(hwnd);
    if (!w) return 0;
    switch (index) {
        case GWLP_WNDPROC:
            return reinterpret_cast<LONG_PTR>(w->proc);
        case GWLP_HINSTANCE:
            return reinterpret_cast<LONG_PTR>(w->instance);
        case GWLP_HWNDPARENT:
            // A child reports its parent; a window without one reports its owner, which may be
            // null.
            return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
        case GWLP_ID:
            return w->id;
        case GWL_STYLE:
            // Goes through LONG so that a style with the top bit set, such as WS_POPUP
            // (0x80000000), comes back negative, as a 32-bit signed value does.
            return static_cast<LONG>(w->style);
        case GWL_EXSTYLE:
            return static_cast<LONG>(w->exStyle);
        case GWLP_USERDATA:
            return w->userData;
        default:
            return ReadExtra(w, index, extraSize);
    }
}

// GWL_STYLE / GWL_EXSTYLE: the window sees the change before and after it is made.
LONG_PTR ChangeStyle(HWND hwnd, int index, DWORD value) {
    Window* w = FindWindowObject(hwnd);
    if (!w) return 0;
    const DWORD old = index == GWL_STYLE ? w->style : w->exStyle;
    // Both messages get a pointer to this one structure, so a handler of WM_STYLECHANGING can edit
    // styleNew, and what it leaves there is what gets stored.
    STYLESTRUCT change{old, value};
    SendMessageW(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&change));
    // The handler may have destroyed the window, so the old pointer can't be trusted and the
    // handle is looked up again. If the window is gone, nothing is stored and WM_STYLECHANGED is
    // not sent.
    if (!(w = FindWindowObject(hwnd))) return static_cast<LONG>(old);
    // Taken after the first message, so that a show or hide done by its handler is not counted as
    // the effect of this style change.
    const bool wasShown = IsShownOnScreen(w);
    (index == GWL_STYLE ? w->style : w->exStyle) = change.styleNew;
    // Only a change in visibility repaints here: a window that vanished uncovers its parent, one
    // that appeared must draw itself and its children. Other style bits cause no redraw.
    if (IsShownOnScreen(w) != wasShown) {
        if (wasShown) {
            InvalidateParentUnder(w);
        } else {
            RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        }
    }
    // Sent last, as its handler may destroy the window; w is not used after it.
    SendMessageW(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&change));
    return static_cast<LONG>(old);
}

// The setter behind both widths. It returns the value held before, and 0 on failure, so a caller
// can't tell a failure from an old value of 0 by the result alone.
LONG_PTR SetWindowValue(HWND hwnd, int index, LONG_PTR value, size_t extraSize) {
    Window* w = FindOrFail(hwnd);
    if (!w) return 0;
    if (IsDesktop(w)) {
        return Fail(ERROR_ACCESS_DENIED, 0);
    }
    LONG_PTR previous = 0;
    switch (index) {
        case GWLP_WNDPROC:
            previous = reinterpret_cast<LONG_PTR>(w->proc);
            w->proc = reinterpret_cast<WNDPROC>(value);
            return previous;
        case GWLP_HINSTANCE:
            previous = reinterpret_cast<LONG_PTR>(w->instance);
            w->instance = reinterpret_cast<HINSTANCE>(value);
            return previous;
        case GWLP_HWNDPARENT:
            // A child keeps its parent (SetParent changes it); a top-level window changes owner.
            if (w->parent) return reinterpret_cast<LONG_PTR>(w->parent);
            previous = reinterpret_cast<LONG_PTR>(w->owner);
            {
                Window* owner = FindWindowObject(reinterpret_cast<HWND>(value));
                // Owners are kept as top-level windows: given a button inside a dialog, the dialog
                // becomes the owner. A null or stale handle, the desktop, or a handle that leads
                // back to the window itself leaves it without an owner.
                Window* root = owner ? TopLevelOf(owner) : nullptr;
                w->owner = root && root != w && !IsDesktop(root) ? root->handle : nullptr;
            }
            return previous;
        case GWLP_ID:
            previous = w->id;
            w->id = value;
            return previous;
        case GWL_STYLE:
        case GWL_EXSTYLE:
            // Passes the handle and not w, because the messages sent there can destroy the window.
            return ChangeStyle(hwnd, index, static_cast<DWORD>(value));
        case GWLP_USERDATA:
            previous = w->userData;
            w->userData = value;
            return previous;
        default:
            return WriteExtra(w, index, extraSize, value);
    }
}

// Reads one class value for GetClassLongPtrW, and for SetClassLongPtrW when it needs the old one.
// An index that is neither a known name nor a fitting offset sets ERROR_INVALID_INDEX and gives 0.
ULONG_PTR ClassValue(const WindowClass* cls, int index) noexcept {
    switch (index) {
        case GCLP_MENUNAME:
            // This points into the class record itself, so it is good only while the class stays
            // registered.
            return cls->menuName.empty() ? 0 : reinterpret_cast<ULONG_PTR>(cls->menuName.c_str());
        case GCLP_HBRBACKGROUND:
            return reinterpret_cast<ULONG_PTR>(cls->background);
        case GCLP_HCURSOR:
            return reinterpret_cast<ULONG_PTR>(cls->cursor);
        case GCLP_HICON:
            return reinterpret_cast<ULONG_PTR>(cls->icon);
        case GCLP_HICONSM:
            return reinterpret_cast<ULONG_PTR>(cls->iconSmall);
        case GCLP_HMODULE:
            return reinterpret_cast<ULONG_PTR>(cls->instance);
        case GCL_CBWNDEXTRA:
            return static_cast<ULONG_PTR>(cls->cbWndExtra);
        case GCL_CBCLSEXTRA:
            return static_cast<ULONG_PTR>(cls->cbClsExtra);
        case GCLP_WNDPROC:
            return reinterpret_cast<ULONG_PTR>(cls->proc);
        case GCL_STYLE:
            return cls->style;
        case GCW_ATOM:
            return cls->atom;
        default:
            // The whole pointer-sized value must lie within the class's bytes: with 16 of them and
            // 8-byte pointers, offsets 0 to 8 are accepted.
            if (index >= 0 &&
                static_cast<size_t>(index) + sizeof(ULONG_PTR) <= cls->classExtra.size()) {
                ULONG_PTR value;
                std::memcpy(&value, cls->classExtra.data() + index, sizeof value);
                return value;
            }
            return Fail(ERROR_INVALID_INDEX, 0);
    }
}

// Compares record addresses, not names, and walks the whole window table, so the cost grows with
// the number of windows.
bool HasWindowsOf(const WindowClass* cls) noexcept {
    for (auto& [value, w] : Windows().windows) {
        if (w->windowClass == cls) return true;
    }
    return false;
}

}  // namespace win32::internal::wm

namespace win32::internal {

using namespace wm;

void RegisterSystemClass(const WNDCLASSEXW& wc) {
    if (!wc.lpszClassName || IS_INTRESOURCE(wc.lpszClassName)) return;
    // Scans the table directly instead of through LookUpClass, so registering a predefined class
    // does not itself set off EnsureSystemClasses. A repeated name is ignored without an error and
    // the first registration stays.
    for (auto& cls : Classes().classes) {
        if (EqualNoCase(cls->name, wc.lpszClassName)) return;
    }
    ATOM atom = SystemAtomFor(wc.lpszClassName);
    // Names without a fixed number take an ordinary atom from the 0xC000 range. If none is left,
    // the class is silently not registered.
    if (atom == 0) atom = FreeAtom();
    if (atom != 0) AddClass(wc, atom, true);
}

}  // namespace win32::internal

using namespace win32::internal;
using namespace win32::internal::wm;

// ---- Window classes --------------------------------------------------------------------

// RegisterClassExW: cbSize must be sizeof(WNDCLASSEXW); a name already registered fails.
ATOM WINAPI RegisterClassExW(const WNDCLASSEXW* lpwcx) {
    // The negative counts have to be refused here, since AddClass turns them into sizes unchecked.
    // An integer in place of the name is refused before its first unit is read.
    if (!lpwcx || lpwcx->cbSize != sizeof(WNDCLASSEXW) || !lpwcx->lpszClassName ||
        IS_INTRESOURCE(lpwcx->lpszClassName) || lpwcx->lpszClassName[0] == 0 ||
        lpwcx->cbClsExtra < 0 || lpwcx->cbWndExtra < 0) {
        Fail(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The look-up also brings in the predefined classes, so a program can't register "button" in
    // any spelling of case.
    if (LookUpClass(lpwcx->lpszClassName)) {
        Fail(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    const ATOM atom = FreeAtom();
    if (atom == 0) {
        Fail(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    return AddClass(*lpwcx, atom, false)->atom;
}

// RegisterClassW: the same without the small icon.
ATOM WINAPI RegisterClassW(const WNDCLASSW* lpWndClass) {
    if (!lpWndClass) {
        Fail(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Zeroed first, so the small icon, which WNDCLASSW lacks, is null. The name and the counts are
    // checked by RegisterClassExW.
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = lpWndClass->style;
    wc.lpfnWndProc = lpWndClass->lpfnWndProc;
    wc.cbClsExtra = lpWndClass->cbClsExtra;
    wc.cbWndExtra = lpWndClass->cbWndExtra;
    wc.hInstance = lpWndClass->hInstance;
    wc.hIcon = lpWndClass->hIcon;
    wc.hCursor = lpWndClass->hCursor;
    wc.hbrBackground = lpWndClass->hbrBackground;
    wc.lpszMenuName = lpWndClass->lpszMenuName;
    wc.lpszClassName = lpWndClass->lpszClassName;
    return RegisterClassExW(&wc);
}

// UnregisterClassW: fails while windows of the class exist; predefined classes stay.
BOOL WINAPI UnregisterClassW(LPCWSTR lpClassName, HINSTANCE /*hInstance*/) {
    WindowClass* cls = LookUpClass(lpClassName);
    if (!cls) return Fail(ERROR_CLASS_DOES_NOT_EXIST);
    if (cls->system) return Fail(ERROR_ACCESS_DENIED);
    // Windows hold a bare pointer to their class record; erasing it while one exists would leave
    // that pointer dangling.
    if (HasWindowsOf(cls)) return Fail(ERROR_CLASS_HAS_WINDOWS);
    auto& classes = Classes().classes;
    // Frees the record, and with it the menu name strings handed out by GetClassInfoExW and
    // GetClassLongPtrW. Its atom becomes available to FreeAtom again.
    classes.erase(
        std::remove_if(classes.begin(), classes.end(),
                       [cls](const std::unique_ptr<WindowClass>& c) { return c.get() == cls; }),
        classes.end());
    return TRUE;
}

// GetClassInfoExW: fills the record of a class named by string or atom; returns its atom.
BOOL WINAPI GetClassInfoExW(HINSTANCE /*hInstance*/, LPCWSTR lpszClass, LPWNDCLASSEXW lpwcx) {
    if (!lpwcx) return Fail(ERROR_INVALID_PARAMETER);
    const WindowClass* cls = LookUpClass(lpszClass);
    if (!cls) return Fail(ERROR_CLASS_DOES_NOT_EXIST);
    // Written, not checked: the caller's structure must be a full WNDCLASSEXW whatever its cbSize
    // said. On failure nothing in it has been touched.
    lpwcx->cbSize = sizeof(WNDCLASSEXW);
    lpwcx->style = cls->style;
    lpwcx->lpfnWndProc = cls->proc;
    lpwcx->cbClsExtra = cls->cbClsExtra;
    lpwcx->cbWndExtra = cls->cbWndExtra;
    lpwcx->hInstance = cls->instance;
    lpwcx->hIcon = cls->icon;
    lpwcx->hCursor = cls->cursor;
    lpwcx->hbrBackground = cls->background;
    lpwcx->lpszMenuName = cls->menuName.empty() ? nullptr : cls->menuName.c_str();
    // Hands back what the caller passed, so a class asked for by atom shows the atom here and not
    // its name.
    lpwcx->lpszClassName = lpszClass;
    lpwcx->hIconSm = cls->iconSmall;
    return cls->atom;
}

// GetClassNameW: copies at most nMaxCount − 1 units and a NUL; returns the units copied.
int WINAPI GetClassNameW(HWND hWnd, LPWSTR lpClassName, int nMaxCount) {
    Window* w = FindOrFail(hWnd);
    if (!w || !w->windowClass) return 0;
    if (!lpClassName || nMaxCount <= 0) {
        Fail(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const std::u16string& name = w->windowClass->name;
    // A long name is cut without an error: "Button" with room for 4 units gives "But" and returns
    // 3. With room for 1 only the NUL is written and the result is 0.
    const size_t count = std::min(name.size(), static_cast<size_t>(nMaxCount - 1));
    std::copy_n(name.data(), count, lpClassName);
    lpClassName[count] = 0;
    return static_cast<int>(count);
}

// GetClassLongPtrW: the class's values by GCL*_ index, or its extra bytes by offset.
ULONG_PTR WINAPI GetClassLongPtrW(HWND hWnd, int nIndex) {
    Window* w = FindOrFail(hWnd);
    if (!w || !w->windowClass) return 0;
    return ClassValue(w->windowClass, nIndex);
}

// GetClassLongW: the 32-bit form of GetClassLongPtrW (a pointer-sized value is cut to 32 bits).
DWORD WINAPI GetClassLongW(HWND hWnd, int nIndex) {
    return static_cast<DWORD>(GetClassLongPtrW(hWnd, nIndex));
}

// SetClassLongPtrW: changes a class value for every window of the class; returns the old one.
ULONG_PTR WINAPI SetClassLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    Window* w = FindOrFail(hWnd);
    if (!w || !w->windowClass) return 0;
    // Windows see their class as const, but the record was created non-const in AddClass, so
    // writing through this cast is allowed.
    auto* cls = const_cast<WindowClass*>(w->windowClass);
    // Read before the switch overwrites it. For an unknown index this already sets the error, and
    // the default branch then fails as well.
    const ULONG_PTR previous = ClassValue(cls, nIndex);
    switch (nIndex) {
        case GCLP_HBRBACKGROUND:
            cls->background = reinterpret_cast<HBRUSH>(dwNewLong);
            break;
        case GCLP_HCURSOR:
            cls->cursor = reinterpret_cast<HCURSOR>(dwNewLong);
            break;
        case GCLP_HICON:
            cls->icon = reinterpret_cast<HICON>(dwNewLong);
            break;
        case GCLP_HICONSM:
            cls->iconSmall = reinterpret_cast<HICON>(dwNewLong);
            break;
        case GCLP_WNDPROC:
            // Changes the class record only; the procedure that an existing window keeps in its
            // own proc field stays as it was.
            cls->proc = reinterpret_cast<WNDPROC>(dwNewLong);
            break;
        case GCL_STYLE:
            cls->style = static_cast<UINT>(dwNewLong);
            break;
        case GCLP_HMODULE:
            cls->instance = reinterpret_cast<HINSTANCE>(dwNewLong);
            break;
        default:
            // The atom, the menu name and the two extra byte counts can be read but have no case
            // above; their indices are negative, so they fail here with ERROR_INVALID_INDEX.
            if (nIndex >= 0 &&
                static_cast<size_t>(nIndex) + sizeof(ULONG_PTR) <= cls->classExtra.size()) {
                std::memcpy(cls->classExtra.data() + nIndex, &dwNewLong, sizeof dwNewLong);
                break;
            }
            return Fail(ERROR_INVALID_INDEX, 0);
    }
    return previous;
}

// ---- Per-window values -----------------------------------------------------------------

// GetWindowLongPtrW: GWLP_* values, or the window's extra bytes at a non-negative offset
// (ERROR_INVALID_INDEX and 0 past their end).
LONG_PTR WINAPI GetWindowLongPtrW(HWND hWnd, int nIndex) {
    return GetWindowValue(hWnd, nIndex, sizeof(LONG_PTR));
}

// SetWindowLongPtrW: returns the previous value; GWL_STYLE and GWL_EXSTYLE send
// WM_STYLECHANGING and WM_STYLECHANGED around the change.
LONG_PTR WINAPI SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    return SetWindowValue(hWnd, nIndex, dwNewLong, sizeof(LONG_PTR));
}

// GetWindowLongW: as GetWindowLongPtrW, with 32-bit values in the extra bytes.
LONG WINAPI GetWindowLongW(HWND hWnd, int nIndex) {
    // The size passed here lets the last four extra bytes be read, which the pointer-sized form
    // would refuse as past the end.
    return static_cast<LONG>(GetWindowValue(hWnd, nIndex, sizeof(LONG)));
}

// SetWindowLongW: as SetWindowLongPtrW, with 32-bit values in the extra bytes.
LONG WINAPI SetWindowLongW(HWND hWnd, int nIndex, LONG dwNewLong) {
    // dwNewLong is sign-extended on the way in, so a pointer-sized field such as the user data
    // gets -1 in full width when given -1.
    return static_cast<LONG>(SetWindowValue(hWnd, nIndex, dwNewLong, sizeof(LONG)));
}
