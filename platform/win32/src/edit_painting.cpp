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

constexpr int kMargin = 1;  // pixels between the client edge and the text
constexpr int kFallbackWidth = 8;
constexpr int kFallbackHeight = 16;
constexpr int kTabChars = 8;

DWORD StyleOf(HWND hwnd) noexcept {
    return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
}

HGDIOBJ FontOf(const EditState& state) noexcept {
    return state.font ? static_cast<HGDIOBJ>(state.font) : GetStockObject(SYSTEM_FONT);
}

// A device context of the control with its font selected, released on scope exit.
class EditDC {
public:
    explicit EditDC(const EditState& state) noexcept : hwnd_(state.hwnd), dc_(GetDC(hwnd_)) {
        if (dc_) old_ = SelectObject(dc_, FontOf(state));
    }
    ~EditDC() {
        if (!dc_) return;
        SelectObject(dc_, old_);
        ReleaseDC(hwnd_, dc_);
    }
    EditDC(const EditDC&) = delete;
    EditDC& operator=(const EditDC&) = delete;
    HDC get() const noexcept { return dc_; }

private:
    HWND hwnd_;
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};

struct FontMetrics {
    int height = kFallbackHeight;
    int averageWidth = kFallbackWidth;
};

FontMetrics MetricsOf(HDC dc) noexcept {
    FontMetrics metrics;
    TEXTMETRICW tm{};
    if (dc && GetTextMetricsW(dc, &tm) && tm.tmHeight > 0) {
        metrics.height = tm.tmHeight;
        metrics.averageWidth = std::max<int>(1, tm.tmAveCharWidth);
    }
    return metrics;
}

struct LineLayout {
    std::u16string text;       // the units laid out (password characters in a password control)
    std::vector<int> offsets;  // offsets[i]: x of unit i from the line's start; one entry more
};

constexpr size_t kAllUnits = static_cast<size_t>(-1);
constexpr size_t kChunk = 128;  // units measured at a time, so that a layout can stop early

bool IsHighSurrogate(WCHAR c) noexcept {
    return c >= 0xD800 && c <= 0xDBFF;
}

// Lays out the start of a line: at most maxUnits units, and no further than the first
// chunk that reaches maxX. A tab in a multi-line control advances to the next stop.
LineLayout LayOut(const EditState& state, HDC dc, size_t line, const FontMetrics& metrics,
                  size_t maxUnits = kAllUnits, int maxX = INT_MAX) {
    const EditTextModel& model = state.model;
    const std::u16string& text = model.Text();
    const size_t start = model.LineStart(line);
    const size_t length = std::min(model.LineLength(line), maxUnits);
    const bool password = (StyleOf(state.hwnd) & ES_PASSWORD) != 0;
    const bool expandTabs = model.Multiline() && !password;
    const int tabWidth = metrics.averageWidth * kTabChars;

    LineLayout layout;
    layout.offsets.reserve(std::min(length, kChunk * 8) + 1);
    layout.offsets.push_back(0);
    std::vector<INT> dx;
    int x = 0;
    size_t i = 0;
    while (i < length && x < maxX) {
        if (expandTabs && text[start + i] == u'\t') {
            x = (x / tabWidth + 1) * tabWidth;
            layout.text.push_back(u'\t');
            layout.offsets.push_back(x);
            ++i;
            continue;
        }
        size_t end = i;
        while (end < length && end - i < kChunk && !(expandTabs && text[start + end] == u'\t'))
            ++end;
        if (end < length && IsHighSurrogate(text[start + end - 1]) && !password)
            ++end;  // a surrogate pair is measured whole
        const size_t count = end - i;
        if (password)
            layout.text.append(count, state.passwordChar);
        else
            layout.text.append(text, start + i, count);
        dx.assign(count, 0);
        SIZE size{};
        const bool measured =
            dc && GetTextExtentExPointW(dc, layout.text.data() + i, static_cast<int>(count),
                                        INT_MAX, nullptr, dx.data(), &size);
        for (size_t k = 0; k < count; ++k)
            layout.offsets.push_back(x +
                                     (measured ? dx[k] : static_cast<int>(k + 1) * kFallbackWidth));
        x = layout.offsets.back();
        i = end;
    }
    return layout;
}

int LineTop(const EditState& state, size_t line, const FontMetrics& metrics) noexcept {
    return (static_cast<int>(line) - static_cast<int>(state.firstLine)) * metrics.height;
}

RECT ClientOf(HWND hwnd) noexcept {
    RECT rc{};
    GetClientRect(hwnd, &rc);
    return rc;
}

// Draws units [from, to) of a laid-out line, skipping tabs, at the line's origin x0.
void DrawUnits(HDC dc, int x0, int y, const LineLayout& layout, size_t from, size_t to) {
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

int EditLineHeight(EditState& state) {
    EditDC dc(state);
    return MetricsOf(dc.get()).height;
}

size_t EditLinesPerPage(EditState& state) {
    const RECT rc = ClientOf(state.hwnd);
    const int height = EditLineHeight(state);
    return static_cast<size_t>(std::max(1, static_cast<int>(rc.bottom - rc.top) / height));
}

POINT EditPosFromChar(EditState& state, size_t pos) {
    EditDC dc(state);
    const FontMetrics metrics = MetricsOf(dc.get());
    const EditTextModel& model = state.model;
    pos = std::min(pos, model.Length());
    const size_t line = model.LineFromChar(pos);
    const size_t column = std::min(pos - model.LineStart(line), model.LineLength(line));
    const LineLayout layout = LayOut(state, dc.get(), line, metrics, column);
    return POINT{kMargin + layout.offsets[column] - state.scrollX, LineTop(state, line, metrics)};
}

size_t EditCharFromPoint(EditState& state, POINT pt, size_t* lineOut) {
    EditDC dc(state);
    const FontMetrics metrics = MetricsOf(dc.get());
    const EditTextModel& model = state.model;
    // The line under y, counted from the first visible line (above it for negative y).
    const int row =
        pt.y >= 0 ? pt.y / metrics.height : -((-pt.y + metrics.height - 1) / metrics.height);
    const long long wanted = static_cast<long long>(state.firstLine) + row;
    const size_t last = model.LineCount() - 1;
    const size_t line = wanted < 0 ? 0 : std::min(static_cast<size_t>(wanted), last);
    if (lineOut) *lineOut = line;

    const int x = pt.x + state.scrollX - kMargin;
    const LineLayout layout = LayOut(state, dc.get(), line, metrics, kAllUnits, x + 1);
    size_t column = 0;
    while (column < layout.text.size()) {
        const int mid = (layout.offsets[column] + layout.offsets[column + 1]) / 2;
        if (x < mid) break;
        ++column;
    }
    return model.LineStart(line) + column;
}

void EditScrollCaretIntoView(EditState& state) {
    EditDC dc(state);
    const FontMetrics metrics = MetricsOf(dc.get());
    const EditTextModel& model = state.model;
    const RECT rc = ClientOf(state.hwnd);
    const size_t line = model.LineFromChar(model.Caret());

    if (model.Multiline()) {
        const int height = static_cast<int>(rc.bottom - rc.top);
        const size_t visible = static_cast<size_t>(std::max(1, height / metrics.height));
        if (line < state.firstLine) state.firstLine = line;
        if (line >= state.firstLine + visible) state.firstLine = line - visible + 1;
        state.firstLine = std::min(state.firstLine, model.LineCount() - 1);
    } else {
        state.firstLine = 0;
    }

    const size_t column = std::min(model.Caret() - model.LineStart(line), model.LineLength(line));
    const LineLayout layout = LayOut(state, dc.get(), line, metrics, column);
    const int caretX = layout.offsets[column];  // unscrolled, from the margin
    const int width = std::max(1, static_cast<int>(rc.right - rc.left) - 2 * kMargin - 1);
    if (caretX < state.scrollX) state.scrollX = caretX;
    if (caretX > state.scrollX + width) state.scrollX = caretX - width;
    if (state.scrollX < 0) state.scrollX = 0;
}

void EditScrollBy(EditState& state, int columns, int lines) {
    EditDC dc(state);
    const FontMetrics metrics = MetricsOf(dc.get());
    const long long last = static_cast<long long>(state.model.LineCount()) - 1;
    const long long first = static_cast<long long>(state.firstLine) + lines;
    state.firstLine = static_cast<size_t>(std::clamp(first, 0LL, last));
    const long long x = static_cast<long long>(state.scrollX) +
                        static_cast<long long>(columns) * metrics.averageWidth;
    state.scrollX = static_cast<int>(std::clamp(x, 0LL, static_cast<long long>(INT_MAX / 2)));
    InvalidateRect(state.hwnd, nullptr, FALSE);
    EditPlaceCaret(state);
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
    } catch (...) {
    }
    InvalidateRect(state.hwnd, nullptr, FALSE);
}

// WM_PAINT: the background from the parent's WM_CTLCOLOREDIT (WM_CTLCOLORSTATIC when
// read-only or disabled), the visible lines, and the selection highlighted while the
// control has the focus (or always with ES_NOHIDESEL).
void EditPaint(EditState& state) {
    const HWND hwnd = state.hwnd;
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    const HGDIOBJ oldFont = SelectObject(dc, FontOf(state));
    const FontMetrics metrics = MetricsOf(dc);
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
    const int x0 = kMargin - state.scrollX;
    for (size_t line = state.firstLine; line < model.LineCount(); ++line) {
        const int y = LineTop(state, line, metrics);
        if (y >= client.bottom) break;
        const LineLayout layout =
            LayOut(state, dc, line, metrics, kAllUnits, state.scrollX + client.right);
        const size_t lineStart = model.LineStart(line);
        const size_t n = layout.text.size();
        size_t from = n;
        size_t to = n;
        if (showSelection && selEnd > lineStart && selStart <= lineStart + n) {
            from = std::max(selStart, lineStart) - lineStart;
            to = std::min(selEnd, lineStart + n) - lineStart;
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
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

}  // namespace win32::internal
