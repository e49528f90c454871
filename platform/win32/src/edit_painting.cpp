// Painting and layout of the Edit class: where each unit of the text stands in the client
// area, the scroll position that keeps the caret in view, the caret itself, and WM_PAINT.
//
// A line is laid out left to right in the control's font from a small margin; a tab in a
// multi-line control advances to the next stop (every eight average character widths).
// Lines are one font height apart; a multi-line control shows them from its first
// visible line, and both kinds scroll horizontally by pixels. A password control lays
// out its password character in place of every unit. Without a device context (no
// display at all) a fixed cell of 8 × 16 pixels per unit stands in, so that keys and
// positions still behave.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "edit_control.h"

namespace win32::internal {

namespace {

constexpr int kFallbackWidth = 8;
constexpr int kFallbackHeight = 16;
constexpr int kTabChars = 8;

DWORD StyleOf(HWND hwnd) noexcept {
    return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
}

HGDIOBJ FontOf(const EditState& state) noexcept {
    return state.font ? static_cast<HGDIOBJ>(state.font) : GetStockObject(SYSTEM_FONT);
}

// A device context of the control with its font selected, got when first asked for (most
// questions are answered from widths already measured) and released on scope exit.
class EditDC final : public EditDcSource {
public:
    explicit EditDC(const EditState& state) noexcept : state_(state) {}
    ~EditDC() {
        if (!dc_) return;
        SelectObject(dc_, old_);
        ReleaseDC(state_.hwnd, dc_);
    }
    EditDC(const EditDC&) = delete;
    EditDC& operator=(const EditDC&) = delete;
    HDC Dc() noexcept override {
        if (!dc_ && !tried_) {
            tried_ = true;
            dc_ = GetDC(state_.hwnd);
            if (dc_) old_ = SelectObject(dc_, FontOf(state_));
        }
        return dc_;
    }

private:
    const EditState& state_;
    HDC dc_ = nullptr;
    bool tried_ = false;
    HGDIOBJ old_ = nullptr;
};

// The painting DC, which has the font selected already.
class GivenDC final : public EditDcSource {
public:
    explicit GivenDC(HDC dc) noexcept : dc_(dc) {}
    HDC Dc() noexcept override { return dc_; }

private:
    HDC dc_;
};

struct FontMetrics {
    int height = kFallbackHeight;
    int averageWidth = kFallbackWidth;
};

// The font's line height and average width, measured once per font (WM_SETFONT forgets
// them), and whether there is a display to measure with at all.
FontMetrics MetricsOf(EditState& state, EditDcSource& source) noexcept {
    if (!state.fontMeasured) {
        HDC dc = source.Dc();
        TEXTMETRICW tm{};
        SetLastError(ERROR_SUCCESS);
        const bool measured = dc && GetTextMetricsW(dc, &tm);
        // Without a context, or without the metrics because memory ran out, the fixed cell
        // stands in for now and the font is measured again next time.
        if (!dc || (!measured && GetLastError() == ERROR_NOT_ENOUGH_MEMORY))
            return FontMetrics{kFallbackHeight, kFallbackWidth};
        state.fontHeight = kFallbackHeight;
        state.fontAverageWidth = kFallbackWidth;
        if (measured && tm.tmHeight > 0) {
            state.fontHeight = tm.tmHeight;
            state.fontAverageWidth = std::max<int>(1, tm.tmAveCharWidth);
        }
        state.display = dc != nullptr;
        state.fontMeasured = true;
    }
    return FontMetrics{state.fontHeight, state.fontAverageWidth};
}

// How the control measures its units: tabs expand in a multi-line control that is not a
// password control, and a password control measures its password character.
EditMeasure MeasureOf(const EditState& state, EditDcSource& source,
                      const FontMetrics& metrics) noexcept {
    EditMeasure m;
    m.source = &source;
    m.display = state.display;
    const bool password = (StyleOf(state.hwnd) & ES_PASSWORD) != 0;
    if (password) m.passwordChar = state.passwordChar ? state.passwordChar : u'*';
    if (state.model.Multiline() && !password) m.tabWidth = metrics.averageWidth * kTabChars;
    m.wordBreak = state.wordBreak;
    return m;
}

// The top of a line in client coordinates, with the formatting rectangle's top at top.
int LineTop(const EditState& state, size_t line, const FontMetrics& metrics, int top) noexcept {
    return top + (static_cast<int>(line) - static_cast<int>(state.firstLine)) * metrics.height;
}

RECT ClientOf(HWND hwnd) noexcept {
    RECT rc{};
    GetClientRect(hwnd, &rc);
    return rc;
}

// Draws units [from, to) of a laid-out piece of a line, skipping tabs, at the line's
// origin x0.
void DrawUnits(HDC dc, int x0, int y, const EditLineLayout& layout, size_t from, size_t to) {
    size_t i = from;
    while (i < to) {
        if (layout.text[i] == u'\t') {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < to && layout.text[end] != u'\t') ++end;
        TextOutW(dc, x0 + layout.offsets[i], y, layout.text.data() + i, static_cast<int>(end - i));
        i = end;
    }
}

}  // namespace

int EditWrapWidth(EditState& state) noexcept {
    const RECT area = EditFormatRect(state);
    return static_cast<int>(area.right - area.left);
}

void EditViewChanged(EditState& state, bool fontChanged) noexcept {
    if (!state.model.Wrapping()) return;
    const int width = EditWrapWidth(state);
    if (!fontChanged && width == state.wrapper.width) return;
    state.wrapper.width = width;
    state.model.Rewrap();
}

size_t EditRowWrapper::RowEnd(const std::u16string&, size_t start) {
    if (width < 0) width = EditWrapWidth(state_);
    EditDC dc(state_);
    const FontMetrics metrics = MetricsOf(state_, dc);
    return state_.layout.WrapRow(MeasureOf(state_, dc, metrics), start, width);
}

int EditFontMargin(EditState& state) {
    if (!state.font) return 0;  // no font set: no margins
    EditDC dc(state);
    return (MetricsOf(state, dc).averageWidth + 1) / 2;
}

int EditLineHeight(EditState& state) {
    EditDC dc(state);
    return MetricsOf(state, dc).height;
}

size_t EditLinesPerPage(EditState& state) {
    const RECT area = EditFormatRect(state);
    const int height = EditLineHeight(state);
    return static_cast<size_t>(std::max(1, static_cast<int>(area.bottom - area.top) / height));
}

POINT EditPosFromChar(EditState& state, size_t pos) {
    EditDC dc(state);
    const FontMetrics metrics = MetricsOf(state, dc);
    const EditTextModel& model = state.model;
    pos = std::min(pos, model.Length());
    const size_t line = model.LineFromChar(pos);
    const size_t column = pos - model.LineStart(line);
    const int x = state.layout.XOfColumn(MeasureOf(state, dc, metrics), line, column);
    const RECT area = EditFormatRect(state);
    return POINT{area.left + x - state.scrollX, LineTop(state, line, metrics, area.top)};
}

size_t EditCharFromPoint(EditState& state, POINT pt, size_t* lineOut) {
    EditDC dc(state);
    const FontMetrics metrics = MetricsOf(state, dc);
    const EditTextModel& model = state.model;
    // The line under y, counted from the first visible line (above it for negative y).
    const RECT area = EditFormatRect(state);
    const int dy = pt.y - area.top;
    const int row = dy >= 0 ? dy / metrics.height : -((-dy + metrics.height - 1) / metrics.height);
    const long long wanted = static_cast<long long>(state.firstLine) + row;
    const size_t last = model.LineCount() - 1;
    const size_t line = wanted < 0 ? 0 : std::min(static_cast<size_t>(wanted), last);
    if (lineOut) *lineOut = line;

    const int x = pt.x + state.scrollX - area.left;
    return model.LineStart(line) + state.layout.ColumnNearX(MeasureOf(state, dc, metrics), line, x);
}

void EditScrollCaretIntoView(EditState& state) {
    EditDC dc(state);
    const FontMetrics metrics = MetricsOf(state, dc);
    const EditTextModel& model = state.model;
    const RECT area = EditFormatRect(state);
    const size_t line = model.LineFromChar(model.Caret());

    if (model.Multiline()) {
        const int height = static_cast<int>(area.bottom - area.top);
        const size_t visible = static_cast<size_t>(std::max(1, height / metrics.height));
        if (line < state.firstLine) state.firstLine = line;
        if (line >= state.firstLine + visible) state.firstLine = line - visible + 1;
        state.firstLine = std::min(state.firstLine, model.LineCount() - 1);
    } else {
        state.firstLine = 0;
    }

    const size_t column = model.Caret() - model.LineStart(line);
    // unscrolled, from the margin
    const int caretX = state.layout.XOfColumn(MeasureOf(state, dc, metrics), line, column);
    state.widestLine = std::max(state.widestLine, caretX);
    const int width = std::max(1, static_cast<int>(area.right - area.left) - 1);
    if (caretX < state.scrollX) state.scrollX = caretX;
    if (caretX > state.scrollX + width) state.scrollX = caretX - width;
    if (state.scrollX < 0 || model.Wrapping()) state.scrollX = 0;  // wrapped rows fit
}

void EditScrollBy(EditState& state, int columns, int lines) {
    EditDC dc(state);
    const FontMetrics metrics = MetricsOf(state, dc);
    const long long last = static_cast<long long>(state.model.LineCount()) - 1;
    const long long first = static_cast<long long>(state.firstLine) + lines;
    state.firstLine = static_cast<size_t>(std::clamp(first, 0LL, last));
    const long long x = static_cast<long long>(state.scrollX) +
                        static_cast<long long>(columns) * metrics.averageWidth;
    state.scrollX = static_cast<int>(std::clamp(x, 0LL, static_cast<long long>(INT_MAX / 2)));
    if (state.model.Wrapping()) state.scrollX = 0;
    InvalidateRect(state.hwnd, nullptr, FALSE);
    EditPlaceCaret(state);
    EditUpdateScrollBars(state);
}

void EditScrollTo(EditState& state, size_t firstLine, int scrollX) {
    const size_t last = state.model.LineCount() - 1;
    state.firstLine = std::min(firstLine, last);
    state.scrollX = state.model.Wrapping() ? 0 : std::clamp(scrollX, 0, INT_MAX / 2);
    InvalidateRect(state.hwnd, nullptr, FALSE);
    EditPlaceCaret(state);
    EditUpdateScrollBars(state);
}

int EditFontAverageWidth(EditState& state) {
    EditDC dc(state);
    return MetricsOf(state, dc).averageWidth;
}

int EditTextAreaWidth(EditState& state) noexcept {
    return std::max(1, EditWrapWidth(state));
}

void EditUpdateScrollBars(EditState& state) {
    const DWORD style = StyleOf(state.hwnd);
    if (!(style & (WS_VSCROLL | WS_HSCROLL))) return;
    if (style & WS_VSCROLL) {
        const int lines = static_cast<int>(std::min<size_t>(state.model.LineCount(), INT_MAX));
        const int page = static_cast<int>(std::min<size_t>(EditLinesPerPage(state), INT_MAX));
        const int pos = static_cast<int>(std::min<size_t>(state.firstLine, INT_MAX));
        if (lines - 1 != state.vScrollMax || page != state.vScrollPage || pos != state.vScrollPos) {
            state.vScrollMax = lines - 1;
            state.vScrollPage = page;
            state.vScrollPos = pos;
            SCROLLINFO si{
                sizeof si, SIF_ALL & ~SIF_TRACKPOS, 0, lines - 1, static_cast<UINT>(page), pos, 0};
            SetScrollInfo(state.hwnd, SB_VERT, &si, TRUE);
        }
    }
    if (style & WS_HSCROLL) {
        // The range is as wide as the widest line seen so far and the view: measuring every
        // line for it would cost the whole text.
        const int page = EditTextAreaWidth(state);
        const int widest = std::max(state.widestLine, state.scrollX + page);
        if (widest - 1 != state.hScrollMax || page != state.hScrollPage ||
            state.scrollX != state.hScrollPos) {
            state.hScrollMax = widest - 1;
            state.hScrollPage = page;
            state.hScrollPos = state.scrollX;
            SCROLLINFO si{sizeof si,  SIF_ALL & ~SIF_TRACKPOS, 0,
                          widest - 1, static_cast<UINT>(page), state.scrollX,
                          0};
            SetScrollInfo(state.hwnd, SB_HORZ, &si, TRUE);
        }
    }
}

void EditCreateCaret(EditState& state) {
    CreateCaret(state.hwnd, nullptr, 1, EditLineHeight(state));
    EditPlaceCaret(state);
    ShowCaret(state.hwnd);
}

void EditPlaceCaret(EditState& state) {
    if (!state.focused) return;
    const POINT pt = EditPosFromChar(state, state.model.Caret());
    SetCaretPos(pt.x, pt.y);
}

void EditRefresh(EditState& state, bool scrollCaret) {
    // The change itself is done by now: memory running out while laying out a line only
    // leaves the view where it was, and must not make the change look failed.
    try {
        if (scrollCaret) EditScrollCaretIntoView(state);
        EditPlaceCaret(state);
        EditUpdateScrollBars(state);
    } catch (...) {
    }
    InvalidateRect(state.hwnd, nullptr, FALSE);
}

// WM_PAINT: the background from the parent's WM_CTLCOLOREDIT (WM_CTLCOLORSTATIC when
// read-only or disabled), the visible lines, and the selection highlighted while the
// control has the focus (or always with ES_NOHIDESEL).
static void PaintInto(EditState& state, HDC dc);

void EditPaint(EditState& state) {
    const HWND hwnd = state.hwnd;
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    const HGDIOBJ oldFont = SelectObject(dc, FontOf(state));
    // Painting that runs out of memory stops where it is, as drawing calls that fail do: the
    // picture is whole again at the next paint, and the caller of the message never hears of it.
    try {
        PaintInto(state, dc);
    } catch (...) {
    }
    if (!IsWindow(hwnd)) return;
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

// The drawing of WM_PAINT into the painting DC, which has the font selected.
static void PaintInto(EditState& state, HDC dc) {
    const HWND hwnd = state.hwnd;
    GivenDC given(dc);
    const FontMetrics metrics = MetricsOf(state, given);
    const DWORD style = StyleOf(hwnd);
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    const bool faceColoured = !enabled || (style & ES_READONLY);

    SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    SetBkColor(dc, GetSysColor(faceColoured ? COLOR_BTNFACE : COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    HBRUSH background = nullptr;
    if (HWND parent = GetParent(hwnd)) {
        background = reinterpret_cast<HBRUSH>(
            SendMessageW(parent, faceColoured ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                         reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    }
    if (!IsWindow(hwnd)) return;
    if (!background) background = GetSysColorBrush(faceColoured ? COLOR_BTNFACE : COLOR_WINDOW);
    if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    const COLORREF textColour = GetTextColor(dc);

    const RECT client = ClientOf(hwnd);
    FillRect(dc, &client, background);

    const EditTextModel& model = state.model;
    const bool showSelection =
        model.HasSelection() && (state.focused || (style & ES_NOHIDESEL)) && enabled;
    const size_t selStart = model.SelStart();
    const size_t selEnd = model.SelEnd();
    // The text shows only inside the formatting rectangle (the margins stay blank).
    const RECT area = EditFormatRect(state);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    const int x0 = area.left - state.scrollX;
    const EditMeasure measure = MeasureOf(state, given, metrics);
    for (size_t line = state.firstLine; line < model.LineCount(); ++line) {
        const int y = LineTop(state, line, metrics, area.top);
        if (y >= client.bottom) break;
        // Only the units in view are laid out.
        const EditLineLayout layout = state.layout.LayOutSpan(
            measure, line, state.scrollX - area.left, state.scrollX + client.right - area.left);
        const size_t spanStart = model.LineStart(line) + layout.first;
        const size_t n = layout.text.size();
        if (layout.first + n == model.LineLength(line))  // the line's end is in view
            state.widestLine = std::max(state.widestLine, layout.offsets.back());
        size_t from = n;
        size_t to = n;
        if (showSelection && selEnd > spanStart && selStart <= spanStart + n) {
            from = std::max(selStart, spanStart) - spanStart;
            to = std::min(selEnd, spanStart + n) - spanStart;
        }
        SetTextColor(dc, textColour);
        DrawUnits(dc, x0, y, layout, 0, from);
        DrawUnits(dc, x0, y, layout, to, n);
        if (from < to) {
            const RECT band{x0 + layout.offsets[from], y, x0 + layout.offsets[to],
                            y + metrics.height};
            FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            DrawUnits(dc, x0, y, layout, from, to);
        }
    }
    // The cue banner stands grey in an empty control, while it has the focus only when
    // asked for.
    if (model.Length() == 0 && !state.cueBanner.empty() &&
        (!state.focused || state.cueBannerWhenFocused)) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        TextOutW(dc, x0, area.top, state.cueBanner.data(),
                 static_cast<int>(state.cueBanner.size()));
    }
}

}  // namespace win32::internal
