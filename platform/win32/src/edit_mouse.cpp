// The mouse in the Edit class: a click places the caret (and takes the focus), a drag
// with the left button selects from where it began (the control holds the capture
// meanwhile), Shift+click extends the selection from its anchor, and a double click
// selects the word under the pointer.
#include <windows.h>
#include <windowsx.h>

#include "edit_control.h"

namespace win32::internal {

LRESULT EditMouse(EditState& state, UINT msg, WPARAM wParam, LPARAM lParam) {
    const HWND hwnd = state.hwnd;
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    EditTextModel& model = state.model;
    switch (msg) {
        case WM_LBUTTONDOWN: {
            if (GetFocus() != hwnd) SetFocus(hwnd);
            if (!IsWindow(hwnd) || EditStateOf(hwnd) != &state) return 0;
            const size_t pos = EditCharFromPoint(state, pt);
            model.Select((wParam & MK_SHIFT) ? model.Anchor() : pos, pos);
            state.caretColumnX = -1;
            SetCapture(hwnd);
            state.mouseSelecting = true;
            EditRefresh(state, true);
            return 0;
        }
        case WM_LBUTTONDBLCLK: {
            // The unit under the pointer: the nearest boundary, or the unit before it when
            // the pointer lies left of that boundary.
            size_t pos = EditCharFromPoint(state, pt);
            if (pos > 0 && EditPosFromChar(state, pos).x > pt.x) --pos;
            const auto [first, last] = model.WordAt(pos);
            model.Select(first, last);
            state.caretColumnX = -1;
            EditRefresh(state, true);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (state.mouseSelecting && (wParam & MK_LBUTTON)) {
                model.Select(model.Anchor(), EditCharFromPoint(state, pt));
                EditRefresh(state, true);
            }
            return 0;
        case WM_LBUTTONUP:
            if (state.mouseSelecting) {
                state.mouseSelecting = false;
                if (GetCapture() == hwnd) ReleaseCapture();
            }
            return 0;
        case WM_CAPTURECHANGED:
            state.mouseSelecting = false;
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

}  // namespace win32::internal
