#pragma once
// Whether a control shows the dotted focus rectangle: its ink along the rectangle's edges.
#include <QImage>
#include <QRect>

// Pixels of colour `ink` on the four edges of `rect` in `image`; a dotted rectangle has
// about half its perimeter in ink, a control without the mark (nearly) none.
inline int InkOnEdges(const QImage& image, const QRect& rect, QRgb ink)
{
    int found = 0;
    for (int x = rect.left(); x <= rect.right(); ++x)
        found += int(image.pixel(x, rect.top()) == ink) + int(image.pixel(x, rect.bottom()) == ink);
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        found += int(image.pixel(rect.left(), y) == ink) + int(image.pixel(rect.right(), y) == ink);
    return found;
}

inline bool ShowsFocusMark(const QImage& image, const QRect& rect, QRgb ink)
{
    return InkOnEdges(image, rect, ink) > (rect.width() + rect.height()) / 2;
}
