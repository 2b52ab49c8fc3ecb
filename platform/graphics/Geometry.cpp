/*
 * Edge arithmetic on half-open rectangles, where one test, Right <= Left or Bottom <= Top, decides
 * emptiness and IntersectRect and UnionRect build their results and return values on it.
 */
#include "platform/graphics/Geometry.h"

#include <algorithm>

TRect NormalizeRect(const TRect& r)
{
    return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right), std::max(r.Top, r.Bottom)};
}

bool IsRectEmpty(const TRect& r)
{
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

bool PtInRect(const TRect& r, const TPoint& p)
{
    return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

void OffsetRect(TRect& r, Integer dx, Integer dy)
{
    r.Left += dx;
    r.Right += dx;
    r.Top += dy;
    r.Bottom += dy;
}

void InflateRect(TRect& r, Integer dx, Integer dy)
{
    // A negative dx beyond half the width crosses the edges: 0..4 with dx -3 becomes 3..1, which
    // IsRectEmpty reports as empty.
    r.Left -= dx;
    r.Right += dx;
    r.Top -= dy;
    r.Bottom += dy;
}

bool IntersectRect(TRect& result, const TRect& a, const TRect& b)
{
    // Built apart from result, so that result may be the same object as a or b.
    const TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                  std::min(a.Bottom, b.Bottom)};
    result = IsRectEmpty(r) ? TRect{} : r;
    return !IsRectEmpty(r);
}

bool UnionRect(TRect& result, const TRect& a, const TRect& b)
{
    if (IsRectEmpty(a)) {
        result = IsRectEmpty(b) ? TRect{} : b;
    } else if (IsRectEmpty(b)) {
        result = a;
    } else {
        result = {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                  std::max(a.Bottom, b.Bottom)};
    }
    return !IsRectEmpty(result);
}
