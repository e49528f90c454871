// CPoint, CSize and CRect: the Win32 POINT, SIZE and RECT with arithmetic. Each
// derives from its Win32 structure, so one can be passed wherever the structure
// is expected.
#pragma once

#include <windows.h>

#include <utility>

// The signed coordinates of a packed lParam, as <windowsx.h> has them (that header's
// message crackers would clash with the framework's member names).
#ifndef GET_X_LPARAM
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#endif
#ifndef GET_Y_LPARAM
// The cast to short is what keeps the sign: a high word of 0xFFFE gives -2, where the bare word
// would give 65534. Coordinates left of or above the origin depend on it.
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
#endif

// Adds no fields and no virtual functions, so the object keeps the layout of SIZE. The operators
// take the plain structure, which lets a SIZE and a CSize mix on the right-hand side.
class CSize : public tagSIZE {
public:
    CSize() noexcept : tagSIZE{0, 0} {}
    CSize(int initCX, int initCY) noexcept : tagSIZE{initCX, initCY} {}
    CSize(SIZE initSize) noexcept : tagSIZE(initSize) {}
    // Lets a position be read as a distance from the origin: x becomes cx and y becomes cy.
    CSize(POINT initPt) noexcept : tagSIZE{initPt.x, initPt.y} {}

    bool operator==(SIZE size) const noexcept { return cx == size.cx && cy == size.cy; }
    bool operator!=(SIZE size) const noexcept { return !(*this == size); }
    CSize operator+(SIZE size) const noexcept { return CSize(cx + size.cx, cy + size.cy); }
    CSize operator-(SIZE size) const noexcept { return CSize(cx - size.cx, cy - size.cy); }
    CSize operator-() const noexcept { return CSize(-cx, -cy); }
    void operator+=(SIZE size) noexcept { cx += size.cx, cy += size.cy; }
    void operator-=(SIZE size) noexcept { cx -= size.cx, cy -= size.cy; }
};

class CPoint : public tagPOINT {
public:
    CPoint() noexcept : tagPOINT{0, 0} {}
    CPoint(int initX, int initY) noexcept : tagPOINT{initX, initY} {}
    CPoint(POINT initPt) noexcept : tagPOINT(initPt) {}
    CPoint(SIZE initSize) noexcept : tagPOINT{initSize.cx, initSize.cy} {}
    // From a packed lParam: x in the low word, y in the high word, both signed.
    explicit CPoint(LPARAM dwPoint) noexcept
        : tagPOINT{GET_X_LPARAM(dwPoint), GET_Y_LPARAM(dwPoint)} {}

    void Offset(int xOffset, int yOffset) noexcept { x += xOffset, y += yOffset; }
    // This overload and the SIZE one go through the two-integer form, as do the compound operators
    // below, so the coordinates change in one place.
    void Offset(POINT point) noexcept { Offset(point.x, point.y); }
    void Offset(SIZE size) noexcept { Offset(size.cx, size.cy); }
    void SetPoint(int X, int Y) noexcept { x = X, y = Y; }

    bool operator==(POINT point) const noexcept { return x == point.x && y == point.y; }
    bool operator!=(POINT point) const noexcept { return !(*this == point); }
    void operator+=(SIZE size) noexcept { Offset(size); }
    void operator-=(SIZE size) noexcept { Offset(-size.cx, -size.cy); }
    void operator+=(POINT point) noexcept { Offset(point); }
    void operator-=(POINT point) noexcept { Offset(-point.x, -point.y); }
    CPoint operator+(SIZE size) const noexcept { return CPoint(x + size.cx, y + size.cy); }
    CPoint operator-(SIZE size) const noexcept { return CPoint(x - size.cx, y - size.cy); }
    CPoint operator-() const noexcept { return CPoint(-x, -y); }
    CPoint operator+(POINT point) const noexcept { return CPoint(x + point.x, y + point.y); }
    // The distance between two points is a size, while a point less a size is again a point. (30,
    // 50) - (10, 20) gives cx 20, cy 30, and cx or cy is negative when the right-hand point lies
    // further right or down.
    CSize operator-(POINT point) const noexcept { return CSize(x - point.x, y - point.y); }
};

// Holds edges, not a position and a size, and right and bottom lie just outside the area. The
// constructors and setters store edges in the order given, so left may exceed right until
// NormalizeRect is called.
class CRect : public tagRECT {
public:
    CRect() noexcept : tagRECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) noexcept : tagRECT{l, t, r, b} {}
    CRect(const RECT& srcRect) noexcept : tagRECT(srcRect) {}
    // A null pointer gives the empty rectangle.
    CRect(LPCRECT lpSrcRect) noexcept
        : tagRECT(lpSrcRect == nullptr ? RECT{0, 0, 0, 0} : *lpSrcRect) {}
    // Point (10, 20) with size 30 by 40 gives the edges 10, 20, 40, 60.
    CRect(POINT point, SIZE size) noexcept
        : tagRECT{point.x, point.y, point.x + size.cx, point.y + size.cy} {}
    CRect(POINT topLeft, POINT bottomRight) noexcept
        : tagRECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    // Negative when the edges are reversed; Height and Size follow the same rule.
    int Width() const noexcept { return right - left; }
    int Height() const noexcept { return bottom - top; }
    CSize Size() const noexcept { return CSize(Width(), Height()); }
    CPoint TopLeft() const noexcept { return CPoint(left, top); }
    CPoint BottomRight() const noexcept { return CPoint(right, bottom); }
    // The division drops the fraction towards zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
    CPoint CenterPoint() const noexcept { return CPoint((left + right) / 2, (top + bottom) / 2); }

    // An empty rectangle has no area (width or height not positive).
    BOOL IsRectEmpty() const noexcept { return left >= right || top >= bottom; }
    // Stricter than IsRectEmpty: the edges 5, 5, 5, 5 are empty but not null.
    BOOL IsRectNull() const noexcept { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    // The left and top edges count as inside, right and bottom do not, so a point on the border
    // shared by two adjoining rectangles belongs to just one. An empty or reversed rectangle
    // contains no point.
    BOOL PtInRect(POINT point) const noexcept {
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    }

    void SetRect(int x1, int y1, int x2, int y2) noexcept { *this = CRect(x1, y1, x2, y2); }
    void SetRectEmpty() noexcept { SetRect(0, 0, 0, 0); }
    void CopyRect(LPCRECT lpSrcRect) noexcept { *this = CRect(lpSrcRect); }
    void OffsetRect(int x, int y) noexcept { left += x, right += x, top += y, bottom += y; }
    void OffsetRect(POINT point) noexcept { OffsetRect(point.x, point.y); }
    void OffsetRect(SIZE size) noexcept { OffsetRect(size.cx, size.cy); }
    // Each side moves, so the width grows by twice x: edges 10 and 20 with x = 3 become 7 and 23.
    // Negative values shrink, and can reverse the edges when they exceed half the extent.
    void InflateRect(int x, int y) noexcept { left -= x, right += x, top -= y, bottom += y; }
    void DeflateRect(int x, int y) noexcept { InflateRect(-x, -y); }
    // Shifts by the difference from the current corner, which keeps the width and height.
    void MoveToXY(int x, int y) noexcept { OffsetRect(x - left, y - top); }
    void NormalizeRect() noexcept {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
    }

    // Points at this object, not at a copy, so a function that writes through it changes the
    // rectangle.
    operator LPRECT() noexcept { return this; }
    operator LPCRECT() const noexcept { return this; }
    // Compares the edges as stored: two empty rectangles at different places are unequal.
    bool operator==(const RECT& rect) const noexcept {
        return left == rect.left && top == rect.top && right == rect.right && bottom == rect.bottom;
    }
    bool operator!=(const RECT& rect) const noexcept { return !(*this == rect); }
};
