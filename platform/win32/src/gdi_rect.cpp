// The rectangle helpers. A rectangle holds the points with left <= x < right and
// top <= y < bottom; one whose right or bottom is not past its left or top is empty.
#include <windows.h>

#include <algorithm>
#include <cstdint>

namespace {

bool Empty(const RECT& r) noexcept {
    return r.right <= r.left || r.bottom <= r.top;
}

// Coordinates wrap around as 32-bit numbers do, never overflowing.
LONG Add(LONG a, long long b) noexcept {
    return static_cast<LONG>(static_cast<uint32_t>(a + b));
}

}  // namespace

// SetRect
BOOL WINAPI SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom) {
    if (!lprc) return FALSE;
    *lprc = RECT{xLeft, yTop, xRight, yBottom};
    return TRUE;
}

// SetRectEmpty: all four coordinates 0
BOOL WINAPI SetRectEmpty(LPRECT lprc) {
    if (!lprc) return FALSE;
    *lprc = RECT{};
    return TRUE;
}

// CopyRect
BOOL WINAPI CopyRect(LPRECT lprcDst, const RECT* lprcSrc) {
    if (!lprcDst || !lprcSrc) return FALSE;
    *lprcDst = *lprcSrc;
    return TRUE;
}

// InflateRect: grows each side outward by dx and dy (negative values shrink it)
BOOL WINAPI InflateRect(LPRECT lprc, int dx, int dy) {
    if (!lprc) return FALSE;
    lprc->left = Add(lprc->left, -static_cast<long long>(dx));
    lprc->right = Add(lprc->right, dx);
    lprc->top = Add(lprc->top, -static_cast<long long>(dy));
    lprc->bottom = Add(lprc->bottom, dy);
    return TRUE;
}

// OffsetRect
BOOL WINAPI OffsetRect(LPRECT lprc, int dx, int dy) {
    if (!lprc) return FALSE;
    lprc->left = Add(lprc->left, dx);
    lprc->right = Add(lprc->right, dx);
    lprc->top = Add(lprc->top, dy);
    lprc->bottom = Add(lprc->bottom, dy);
    return TRUE;
}

// IntersectRect: an empty result is set to all zeros and returns FALSE
BOOL WINAPI IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
    if (!lprcDst || !lprcSrc1 || !lprcSrc2) return FALSE;
    RECT r{std::max(lprcSrc1->left, lprcSrc2->left), std::max(lprcSrc1->top, lprcSrc2->top),
           std::min(lprcSrc1->right, lprcSrc2->right),
           std::min(lprcSrc1->bottom, lprcSrc2->bottom)};
    if (Empty(r)) {
        *lprcDst = RECT{};
        return FALSE;
    }
    *lprcDst = r;
    return TRUE;
}

// UnionRect: empty rectangles are ignored; the union of two empty ones is all zeros
BOOL WINAPI UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
    if (!lprcDst || !lprcSrc1 || !lprcSrc2) return FALSE;
    const bool e1 = Empty(*lprcSrc1), e2 = Empty(*lprcSrc2);
    if (e1 && e2) {
        *lprcDst = RECT{};
        return FALSE;
    }
    if (e1) {
        *lprcDst = *lprcSrc2;
    } else if (e2) {
        *lprcDst = *lprcSrc1;
    } else {
        *lprcDst =
            RECT{std::min(lprcSrc1->left, lprcSrc2->left), std::min(lprcSrc1->top, lprcSrc2->top),
                 std::max(lprcSrc1->right, lprcSrc2->right),
                 std::max(lprcSrc1->bottom, lprcSrc2->bottom)};
    }
    return TRUE;
}

// SubtractRect: the first rectangle less the second, when what is left is a rectangle;
// otherwise the first unchanged. FALSE when the result is empty.
BOOL WINAPI SubtractRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
    if (!lprcDst || !lprcSrc1 || !lprcSrc2) return FALSE;
    RECT r = *lprcSrc1;
    const RECT& c = *lprcSrc2;
    if (Empty(r)) {
        *lprcDst = RECT{};
        return FALSE;
    }
    if (!Empty(c)) {
        const bool spansX = c.left <= r.left && c.right >= r.right;
        const bool spansY = c.top <= r.top && c.bottom >= r.bottom;
        if (spansX && c.top <= r.top && c.bottom > r.top)
            r.top = std::min(c.bottom, r.bottom);
        else if (spansX && c.bottom >= r.bottom && c.top < r.bottom)
            r.bottom = std::max(c.top, r.top);
        else if (spansY && c.left <= r.left && c.right > r.left)
            r.left = std::min(c.right, r.right);
        else if (spansY && c.right >= r.right && c.left < r.right)
            r.right = std::max(c.left, r.left);
    }
    if (Empty(r)) {
        *lprcDst = RECT{};
        return FALSE;
    }
    *lprcDst = r;
    return TRUE;
}

// PtInRect: the left and top edges are inside, the right and bottom ones outside
BOOL WINAPI PtInRect(const RECT* lprc, POINT pt) {
    if (!lprc) return FALSE;
    return pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top && pt.y < lprc->bottom;
}

// IsRectEmpty: TRUE when it has no area (or for a null pointer)
BOOL WINAPI IsRectEmpty(const RECT* lprc) {
    return !lprc || Empty(*lprc);
}

// EqualRect
BOOL WINAPI EqualRect(const RECT* lprc1, const RECT* lprc2) {
    if (!lprc1 || !lprc2) return FALSE;
    return lprc1->left == lprc2->left && lprc1->top == lprc2->top && lprc1->right == lprc2->right &&
           lprc1->bottom == lprc2->bottom;
}
