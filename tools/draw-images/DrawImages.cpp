// Paints the toolbar images, the program icon and the confirm button's picture, and writes them as
// PNG files into the folder given (forms/images). Run it again after changing a drawing and commit
// the files it wrote.

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <vector>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QString>

namespace
{
    // Shared palette: changing a value here recolours each drawing that uses it. Dark shades
    // mostly serve as edges around their lighter partners.
    const QColor Ink(0x40, 0x40, 0x48);
    const QColor Paper(0xff, 0xff, 0xff);
    const QColor PaperShade(0xd8, 0xdc, 0xe4);
    const QColor TextLine(0x7c, 0x8c, 0xa8);
    const QColor Blue(0x2f, 0x6c, 0xc8);
    const QColor DarkBlue(0x1c, 0x3c, 0x78);
    const QColor Green(0x2e, 0xa0, 0x3c);
    const QColor DarkGreen(0x1a, 0x64, 0x24);
    const QColor Red(0xd8, 0x28, 0x20);
    const QColor DarkRed(0x84, 0x10, 0x0c);
    const QColor Yellow(0xff, 0xd4, 0x4c);
    const QColor DarkYellow(0x9c, 0x74, 0x10);
    const QColor Orange(0xf8, 0x8c, 0x1c);
    const QColor Metal(0xc4, 0xc8, 0xd0);
    const QColor DarkMetal(0x68, 0x6c, 0x78);

    // Pixel (x, y) covers [x, x+1) x [y, y+1); outlines run through pixel centres so that
    // one-pixel lines stay sharp with antialiasing on.
    QPointF at(double x, double y)
    {
        // at(2, 0) gives (2.5, 0.5): a one-pixel pen centred there covers column 2 exactly instead
        // of smearing over two columns.
        return {x + 0.5, y + 0.5};
    }

    // Takes the outermost pixels of the outline, both ends included: box(1, 0, 14, 13) is 13 units
    // wide, yet its one-pixel outline touches columns 1 to 14.
    QRectF box(double x0, double y0, double x1, double y1)
    {
        return {at(x0, y0), at(x1, y1)};
    }

    // Fills whole pixels with both corners included, because a QRect built from two points
    // contains the second: (4, 2) to (7, 2) paints four pixels. It ignores the current pen and
    // brush, so it can stand between outlined shapes without disturbing them.
    void fill(QPainter &p, int x0, int y0, int x1, int y1, const QColor &colour)
    {
        p.fillRect(QRect(QPoint(x0, y0), QPoint(x1, y1)), colour);
    }

    // Sets the pen only. The brush stays as the last drawing step left it, so callers choose one
    // before drawing a closed shape.
    void outline(QPainter &p, const QColor &colour, double width = 1.0)
    {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }

    // A sheet with its top right corner folded over.
    void drawPage(QPainter &p, int x0, int y0, int x1, int y1, int fold)
    {
        // With fold 0 the two corner points of the polygon coincide and the sheet becomes a plain
        // rectangle, which is how the printer's paper is drawn.
        outline(p, Ink);
        p.setBrush(Paper);
        p.drawPolygon(QPolygonF{at(x0, y0), at(x1 - fold, y0), at(x1, y0 + fold), at(x1, y1), at(x0, y1)});
        if (fold > 0)
        {
            // The flap fills the corner that the sheet's outline cuts off: for x1 = 13, y0 = 0 and
            // fold 4 it is the triangle (9, 0), (9, 4), (13, 4).
            p.setBrush(PaperShade);
            p.drawPolygon(QPolygonF{at(x1 - fold, y0), at(x1 - fold, y0 + fold), at(x1, y0 + fold)});
        }
    }

    // Text is suggested by bars, some two pixels shorter to look like line ends. Which ones
    // depends on the absolute row, not on y0: with rows 6 to 12 and step 2, y / step is 3, 4, 5,
    // 6, so only row 10 is short. The step must be positive, or the loop does not end.
    void drawTextLines(QPainter &p, int x0, int x1, int y0, int y1, int step = 2)
    {
        for (int y = y0; y <= y1; y += step)
            fill(p, x0, y, (y / step) % 3 == 2 ? x1 - 2 : x1, y, TextLine);
    }

    // A right-pointing arrow whose tip is at (tipX, y).
    void drawArrowRight(QPainter &p, int tailX, int tipX, int y, const QColor &colour, const QColor &edge)
    {
        // The head is three columns deep and seven rows high, the shaft three rows high, so tailX
        // has to lie left of tipX - 3. Tail 1, tip 8 and y 11 give a shaft from 1 to 5 and rows 8
        // to 14.
        outline(p, edge);
        p.setBrush(colour);
        p.drawPolygon(QPolygonF{at(tailX, y - 1), at(tipX - 3, y - 1), at(tipX - 3, y - 3), at(tipX, y),
                                at(tipX - 3, y + 3), at(tipX - 3, y + 1), at(tailX, y + 1)});
    }

    // The details are derived from the size with integer division, as the same disk is drawn both
    // large (14 rows of height) and small (7).
    void drawFloppy(QPainter &p, int x0, int y0, int x1, int y1)
    {
        outline(p, DarkBlue);
        p.setBrush(Blue);
        p.drawPolygon(QPolygonF{at(x0, y0), at(x1 - 1, y0), at(x1, y0 + 1), at(x1, y1), at(x0, y1)});
        const int w = x1 - x0;
        const int h = y1 - y0;
        // Shutter along the top edge, label across the lower half.
        fill(p, x0 + w / 4 + 1, y0 + 1, x1 - w / 4 - 1, y0 + h * 2 / 5, Metal);
        // The slot in the shutter. On the small disk its rows run from 2 to 1, an empty rectangle,
        // so nothing is painted there.
        fill(p, x1 - w / 4 - 2, y0 + 2, x1 - w / 4 - 2, y0 + h * 2 / 5 - 1, DarkMetal);
        fill(p, x0 + 2, y1 - h * 2 / 5 + 1, x1 - 2, y1 - 1, Paper);
        // At height 7 the label is a single row, row 6, and the text line would fall on that same
        // row and hide most of it.
        if (h >= 10)
            fill(p, x0 + 3, y1 - h / 5, x1 - 3, y1 - h / 5, TextLine);
    }

    // Unlike at() and box(), this takes raw painter coordinates, so callers add any half-pixel
    // offset themselves.
    void drawCross(QPainter &p, double x0, double y0, double x1, double y1, const QColor &colour, double width)
    {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x0, y0), QPointF(x1, y1));
        p.drawLine(QPointF(x0, y1), QPointF(x1, y0));
    }

    void drawCircleBadge(QPainter &p, const QColor &colour, const QColor &edge)
    {
        // The light spot sits up and left of the disc's centre (8, 7), which makes the badge look
        // rounded. From 9 units outwards the plain colour continues.
        QRadialGradient shade(QPointF(6, 5), 9);
        shade.setColorAt(0, colour.lighter(140));
        shade.setColorAt(1, colour);
        outline(p, edge);
        p.setBrush(shade);
        p.drawEllipse(box(1, 0, 14, 13));
    }

    // ---- The toolbar images, 16 x 15 ----

    void pageOfText(QPainter &p)
    {
        // The fold takes columns 9 to 13 down to row 4, so the two upper text lines stop at column
        // 7, while those below use the full width.
        drawPage(p, 2, 0, 13, 14, 4);
        drawTextLines(p, 4, 11, 6, 12);
        fill(p, 4, 2, 7, 2, TextLine);
        fill(p, 4, 4, 7, 4, TextLine);
    }

    void openFolder(QPainter &p)
    {
        outline(p, DarkYellow);
        p.setBrush(QColor(0xe8, 0xb0, 0x2c));
        // The back panel comes first; the slanted front then covers its lower part, and both share
        // the bottom edge on row 13.
        p.drawPolygon(QPolygonF{at(0, 2), at(5, 2), at(6, 4), at(12, 4), at(12, 13), at(0, 13)});
        p.setBrush(Yellow);
        p.drawPolygon(QPolygonF{at(3, 7), at(15, 7), at(12, 13), at(0, 13)});
    }

    void floppyDisk(QPainter &p)
    {
        drawFloppy(p, 1, 0, 14, 14);
    }

    void floppyOntoPage(QPainter &p)
    {
        // The small disk ends at row 7, which leaves rows 8 to 14 on the left free for the arrow
        // pointing at the page.
        drawFloppy(p, 0, 0, 8, 7);
        drawPage(p, 9, 3, 15, 14, 2);
        drawTextLines(p, 11, 13, 6, 12);
        drawArrowRight(p, 1, 8, 11, Green, DarkGreen);
    }

    void pageWithInsertedBar(QPainter &p)
    {
        drawPage(p, 5, 0, 15, 14, 3);
        drawTextLines(p, 7, 13, 4, 4);
        // Rows 11 to 12 with step 2 give one line only, at row 11.
        drawTextLines(p, 7, 13, 11, 12);
        outline(p, DarkBlue);
        p.setBrush(QColor(0x7c, 0xb0, 0xf0));
        // Drawn after the page, so that the bar covers the page's edges and sticks out one column
        // to its left. The arrow follows because its tip lies on the bar.
        p.drawRect(box(4, 6, 15, 9));
        drawArrowRight(p, 0, 5, 7, Green, DarkGreen);
    }

    void redCross(QPainter &p)
    {
        // The same cross twice: the wider dark stroke first, then the red one, which leaves a dark
        // rim of (4.2 - 2.4) / 2 = 0.9 pixels on each side.
        drawCross(p, 3.5, 2.5, 12.5, 11.5, DarkRed, 4.2);
        drawCross(p, 3.5, 2.5, 12.5, 11.5, Red, 2.4);
    }

    void twoPages(QPainter &p)
    {
        drawPage(p, 0, 0, 9, 10, 3);
        drawTextLines(p, 2, 7, 4, 8);
        // The second page must come later, as it hides the corner of the first and so appears to
        // lie in front.
        drawPage(p, 6, 4, 15, 14, 3);
        drawTextLines(p, 8, 13, 8, 12);
    }

    void clipboardWithPage(QPainter &p)
    {
        outline(p, QColor(0x64, 0x40, 0x14));
        p.setBrush(QColor(0xb8, 0x80, 0x3c));
        p.drawRoundedRect(box(1, 1, 12, 14), 1.5, 1.5);
        drawPage(p, 5, 4, 15, 14, 3);
        drawTextLines(p, 7, 13, 8, 12);
        // The clip goes on last, over the top edge of the board.
        outline(p, DarkMetal);
        p.setBrush(Metal);
        p.drawRoundedRect(box(3, 0, 9, 3), 1, 1);
    }

    void markerOverList(QPainter &p)
    {
        // The highlight is partly transparent (alpha 0xb0) and lies on an empty image, so the
        // toolbar's own colour shows through it.
        fill(p, 0, 1, 12, 12, QColor(0xff, 0xf0, 0x60, 0xb0));
        for (int y = 2; y <= 11; y += 3)
        {
            fill(p, 1, y, 2, y + 1, Blue);
            fill(p, 4, y, 11, y + 1, TextLine.darker(120));
        }
        p.save();
        // The marker is drawn along its own x axis with the origin near the nib. Turned by -45
        // degrees, that axis points up and to the right, so the nib at negative x ends up at the
        // lower left. The far end of the body runs past the image's right edge and is cut off.
        p.translate(11.5, 9.5);
        p.rotate(-45);
        outline(p, QColor(0x70, 0x60, 0x10));
        p.setBrush(QColor(0xf0, 0xd0, 0x20));
        p.drawRect(QRectF(-1.5, -2.5, 9, 5));
        p.setBrush(QColor(0x40, 0x40, 0x40));
        p.drawPolygon(QPolygonF{QPointF(-1.5, -2.5), QPointF(-5, -1), QPointF(-5, 1), QPointF(-1.5, 2.5)});
        p.restore();
    }

    void twoPanes(QPainter &p)
    {
        outline(p, DarkBlue);
        p.setBrush(Paper);
        p.drawRect(box(0, 0, 15, 13));
        fill(p, 1, 1, 14, 3, Blue);
        fill(p, 1, 4, 5, 12, QColor(0xe4, 0xec, 0xf8));
        fill(p, 6, 4, 6, 12, DarkBlue);
        // Rows 6, 8 and 10 are drawn; only row 8 is divisible by 4, so the middle line is the
        // short one.
        for (int y = 6; y <= 11; y += 2)
        {
            fill(p, 2, y, 4, y, Blue);
            fill(p, 8, y, y % 4 == 0 ? 11 : 13, y, TextLine);
        }
    }

    void orangeFlag(QPainter &p)
    {
        fill(p, 2, 1, 3, 14, DarkMetal);
        QPainterPath flag(at(4, 1));
        // The lower edge repeats this curve seven units further down, traversed backwards. Shift
        // the control points of both curves together, or the flag's height becomes uneven.
        flag.cubicTo(at(7, -1), at(10, 4), at(14, 1.5));
        flag.lineTo(at(14, 8.5));
        flag.cubicTo(at(10, 11), at(7, 6), at(4, 8));
        flag.closeSubpath();
        outline(p, QColor(0x98, 0x48, 0x00));
        QLinearGradient shade(0, 0, 16, 0);
        shade.setColorAt(0, Orange.lighter(115));
        shade.setColorAt(1, Orange);
        p.setBrush(shade);
        p.drawPath(flag);
    }

    void redSquareWithCross(QPainter &p)
    {
        QLinearGradient shade(0, 0, 0, 15);
        shade.setColorAt(0, QColor(0xf0, 0x50, 0x40));
        shade.setColorAt(1, QColor(0xc0, 0x18, 0x10));
        outline(p, DarkRed);
        p.setBrush(shade);
        p.drawRoundedRect(box(1, 0, 14, 13), 2, 2);
        // Pixel stairs keep so small a cross white and sharp.
        for (int i = 0; i < 6; ++i)
        {
            // The two strokes run over rows 4 to 9 and meet at i = 3, where both paint columns 7
            // and 8 of row 7.
            fill(p, 4 + i, 4 + i, 5 + i, 4 + i, Paper);
            fill(p, 10 - i, 4 + i, 11 - i, 4 + i, Paper);
        }
    }

    // The images no button shows: common office symbols.

    void scissors(QPainter &p)
    {
        outline(p, DarkMetal, 1.4);
        p.drawLine(QPointF(4, 9), QPointF(11.5, 0.5));
        p.drawLine(QPointF(12, 9), QPointF(4.5, 0.5));
        outline(p, Red, 1.6);
        // Without a brush the finger rings stay hollow. Their tops, at 11.5 - 2.5 = 9, are where
        // the blades start.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(4, 11.5), 2.5, 2.5);
        p.drawEllipse(QPointF(12, 11.5), 2.5, 2.5);
    }

    // Draws the arrow pointing left; for the other direction the painter is mirrored first.
    void turnArrow(QPainter &p, bool back)
    {
        if (!back)
        {
            // Together these two calls map x to 16 - x, so the tip at 0.5 lands at 15.5. The
            // mirroring is not undone here: anything drawn later with the same painter is mirrored
            // too. paint() gives each image a painter of its own.
            p.translate(16, 0);
            p.scale(-1, 1);
        }
        outline(p, DarkBlue, 2.2);
        p.setBrush(Qt::NoBrush);
        QPainterPath bend(QPointF(5, 5.5));
        bend.cubicTo(QPointF(14, 4), QPointF(15, 13), QPointF(8, 13));
        p.drawPath(bend);
        // The head is filled without an outline, since the wide pen of the bend would make it grow
        // beyond its corner points.
        p.setPen(Qt::NoPen);
        p.setBrush(DarkBlue);
        p.drawPolygon(QPolygonF{QPointF(6, 1), QPointF(0.5, 5.5), QPointF(6, 10)});
    }

    void undoArrow(QPainter &p)
    {
        turnArrow(p, true);
    }

    void redoArrow(QPainter &p)
    {
        turnArrow(p, false);
    }

    void printer(QPainter &p)
    {
        // The order gives the depth: the body covers the lower edge of the upper sheet, while the
        // printed sheet is drawn over the body.
        drawPage(p, 4, 0, 11, 5, 0);
        outline(p, DarkMetal);
        p.setBrush(Metal);
        p.drawRoundedRect(box(0, 5, 15, 11), 1.5, 1.5);
        fill(p, 12, 7, 13, 7, Green);
        drawPage(p, 4, 9, 11, 14, 0);
        fill(p, 6, 11, 9, 11, TextLine);
    }

    void magnifier(QPainter &p)
    {
        // The handle comes before the lens, whose rim then hides the handle's round end.
        p.setPen(QPen(QColor(0x6c, 0x44, 0x20), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9.5, 9.5), QPointF(14, 13.5));
        outline(p, DarkMetal, 1.6);
        p.setBrush(QColor(0xc8, 0xe4, 0xff));
        p.drawEllipse(QPointF(6, 6), 4.7, 4.7);
        outline(p, Paper, 1.2);
        // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock: from 100 to
        // 170 degrees, a glint at the upper left.
        p.drawArc(QRectF(3, 3, 6, 6), 100 * 16, 70 * 16);
    }

    void envelope(QPainter &p)
    {
        outline(p, Ink);
        p.setBrush(Paper);
        p.drawRect(box(0, 2, 15, 12));
        p.setBrush(PaperShade);
        // The flap's point is given as 7.5 because at() adds a half: x = 8 is the middle of the 16
        // columns.
        p.drawPolygon(QPolygonF{at(0, 2), at(15, 2), at(7.5, 8)});
    }

    void calendar(QPainter &p)
    {
        outline(p, Ink);
        p.setBrush(Paper);
        p.drawRect(box(1, 1, 14, 14));
        fill(p, 2, 2, 13, 4, Red);
        // Three rows of four days at columns 3, 6, 9 and 12, each two by two pixels; the one at
        // (9, 9) is marked red.
        for (int y = 6; y <= 12; y += 3)
            for (int x = 3; x <= 12; x += 3)
                fill(p, x, y, x + 1, y + 1, y == 9 && x == 9 ? Red : TextLine);
        fill(p, 4, 0, 4, 2, DarkMetal);
        fill(p, 11, 0, 11, 2, DarkMetal);
    }

    void calculator(QPainter &p)
    {
        outline(p, Ink);
        p.setBrush(QColor(0x58, 0x5c, 0x68));
        p.drawRoundedRect(box(2, 0, 13, 14), 1.5, 1.5);
        fill(p, 4, 2, 11, 4, QColor(0xb8, 0xe0, 0xa8));
        // Nine keys in columns 4, 7 and 10; only the bottom right one is orange.
        for (int y = 6; y <= 12; y += 3)
            for (int x = 4; x <= 10; x += 3)
                fill(p, x, y, x + 1, y + 1, x == 10 && y == 12 ? Orange : Metal);
    }

    void padlock(QPainter &p)
    {
        outline(p, DarkMetal, 2);
        p.setBrush(Qt::NoBrush);
        // A corner radius of 3.5 is half the width of 7, which turns the top into a half circle.
        // The shackle reaches down to 10.5, but the body drawn afterwards hides everything from
        // row 6 on.
        p.drawRoundedRect(QRectF(4.5, 1.5, 7, 9), 3.5, 3.5);
        outline(p, DarkYellow);
        QLinearGradient shade(0, 6, 0, 15);
        shade.setColorAt(0, Yellow);
        shade.setColorAt(1, QColor(0xd8, 0x9c, 0x1c));
        p.setBrush(shade);
        p.drawRoundedRect(box(2, 6, 13, 14), 1, 1);
        fill(p, 7, 9, 8, 11, Ink);
    }

    void clock(QPainter &p)
    {
        outline(p, DarkBlue, 1.4);
        p.setBrush(Paper);
        p.drawEllipse(QPointF(8, 7.5), 6.6, 6.6);
        outline(p, Ink, 1.4);
        p.drawLine(QPointF(8, 7.5), QPointF(8, 3));
        p.drawLine(QPointF(8, 7.5), QPointF(11, 9));
    }

    void infoBadge(QPainter &p)
    {
        drawCircleBadge(p, Blue, DarkBlue);
        // The letter is built from whole-pixel bars to stay sharp: dot, stem, then the serifs at
        // its top left and foot.
        fill(p, 7, 3, 8, 4, Paper);
        fill(p, 7, 6, 8, 10, Paper);
        fill(p, 6, 6, 6, 6, Paper);
        fill(p, 6, 10, 9, 10, Paper);
    }

    void questionBadge(QPainter &p)
    {
        drawCircleBadge(p, Blue, DarkBlue);
        // The flat cap ends the hook at 8.8. A round one would add 0.9 and nearly close the gap to
        // the dot at row 10.
        p.setPen(QPen(Paper, 1.8, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath hook(QPointF(5.3, 5.2));
        hook.cubicTo(QPointF(5.3, 2.0), QPointF(10.8, 2.0), QPointF(10.6, 5.0));
        hook.cubicTo(QPointF(10.5, 6.8), QPointF(8, 6.8), QPointF(8, 8.8));
        p.drawPath(hook);
        fill(p, 7, 10, 8, 11, Paper);
    }

    void checkMark(QPainter &p)
    {
        QPolygonF tick{QPointF(2, 8), QPointF(6, 12), QPointF(14, 3)};
        p.setBrush(Qt::NoBrush);
        // Dark and wide first, then green and narrower over the same points, which leaves a rim of
        // 0.9 pixels.
        p.setPen(QPen(DarkGreen, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(tick);
        p.setPen(QPen(Green, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(tick);
    }

    void star(QPainter &p)
    {
        QPolygonF points;
        // Ten corners, 36 degrees apart, alternate between the outer radius 7.4 and the inner 3.
        // As y grows downwards, starting at -90 degrees puts the first tip at the top, at (8,
        // 0.6).
        for (int i = 0; i < 10; ++i)
        {
            const double radius = i % 2 == 0 ? 7.4 : 3.0;
            const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
            points << QPointF(8 + radius * std::cos(angle), 8 + radius * std::sin(angle));
        }
        outline(p, DarkYellow);
        p.setBrush(Yellow);
        p.drawPolygon(points);
    }

    // ---- The program icon: a ledger page with a rising line chart ----

    void programIcon(QPainter &p, int size)
    {
        // The icon is designed on a 32 by 32 grid and scaled to the wanted size. Coordinates below
        // are grid units, not pixels.
        const double u = size / 32.0;
        p.scale(u, u);
        // A pen of this width is one pixel wide after scaling: at size 16 the scale is 0.5 and
        // hair is 2 units.
        const double hair = 1.0 / u;
        // Cover, page, ruled lines.
        p.setPen(QPen(DarkBlue, hair));
        p.setBrush(Blue);
        p.drawRoundedRect(QRectF(3.5, 1.5, 25, 29), 2.5, 2.5);
        p.setPen(QPen(QColor(0x90, 0x98, 0xa8), hair));
        p.setBrush(QColor(0xfc, 0xfa, 0xf0));
        p.drawRect(QRectF(7.5, 3.5, 19, 25));
        // At size 16 a step of 4 units would put the rules only two pixels apart; 6 units keep
        // them three apart. The large icon gets five rules, the small one four.
        const int ruleStep = size >= 32 ? 4 : 6;
        p.setPen(QPen(QColor(0x9c, 0xc4, 0xec), hair));
        for (int y = 8; y <= 26; y += ruleStep)
            p.drawLine(QPointF(8, y + 0.5), QPointF(26, y + 0.5));
        p.setPen(QPen(QColor(0xe8, 0x80, 0x80), hair));
        p.drawLine(QPointF(11.5, 4), QPointF(11.5, 28));
        // Binding rings on the cover's left edge.
        p.setPen(Qt::NoPen);
        p.setBrush(Metal);
        for (int y = 6; y <= 24; y += 6)
            p.drawRoundedRect(QRectF(2, y, 5, 2.5), 1, 1);
        // The chart climbs to the upper right.
        const QPolygonF chart{QPointF(10, 24), QPointF(15, 18), QPointF(18.5, 21), QPointF(24.5, 10)};
        p.setBrush(Qt::NoBrush);
        // These widths are in grid units on purpose of scale: the line shrinks with the icon, to
        // 2.1 pixels at size 16, unlike the hairlines.
        p.setPen(QPen(DarkGreen, 4.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(chart);
        p.setPen(QPen(Green, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(chart);
        p.setPen(QPen(DarkGreen, 1.0 * hair));
        p.setBrush(Green);
        p.drawPolygon(QPolygonF{QPointF(20.5, 8.5), QPointF(27, 5), QPointF(26.5, 12.5)});
    }

    // ---- The confirm button's picture: a banknote with a coin ----

    void banknoteWithCoin(QPainter &p)
    {
        // The note is drawn around its own centre and tilted. The state must be restored before
        // the coin, which is placed in image coordinates.
        p.save();
        p.translate(14, 13);
        p.rotate(-12);
        QLinearGradient noteShade(0, -9, 0, 9);
        noteShade.setColorAt(0, QColor(0xb8, 0xe4, 0xa8));
        noteShade.setColorAt(1, QColor(0x78, 0xc0, 0x6c));
        p.setPen(QPen(DarkGreen, 1));
        p.setBrush(noteShade);
        p.drawRect(QRectF(-13, -8, 26, 16));
        p.setPen(QPen(QColor(0x3c, 0x84, 0x3c), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(-11, -6, 22, 12));
        p.setBrush(QColor(0xe8, 0xf6, 0xe0));
        p.drawEllipse(QPointF(0, 0), 4.5, 4.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x3c, 0x84, 0x3c));
        p.drawEllipse(QPointF(-8, -3.5), 1.3, 1.3);
        p.drawEllipse(QPointF(8, 3.5), 1.3, 1.3);
        p.restore();

        // The coin overlaps the note's lower right corner. With centre 22.5, radius 8.5 and half
        // of the 1.2 pen it reaches 31.6, just inside the 32 pixels.
        QRadialGradient coinShade(QPointF(20, 19), 10);
        coinShade.setColorAt(0, QColor(0xff, 0xee, 0x90));
        coinShade.setColorAt(1, QColor(0xd8, 0x98, 0x18));
        p.setPen(QPen(QColor(0x8c, 0x5c, 0x08), 1.2));
        p.setBrush(coinShade);
        p.drawEllipse(QPointF(22.5, 22.5), 8.5, 8.5);
        p.setPen(QPen(QColor(0xb0, 0x78, 0x10), 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(22.5, 22.5), 6, 6);
        p.setPen(QPen(QColor(0x9c, 0x68, 0x0c), 1.6, Qt::SolidLine, Qt::RoundCap));
        // A yen sign.
        p.drawLine(QPointF(19.8, 18.3), QPointF(22.5, 22));
        p.drawLine(QPointF(25.2, 18.3), QPointF(22.5, 22));
        p.drawLine(QPointF(22.5, 22), QPointF(22.5, 27));
        p.drawLine(QPointF(20.3, 22.8), QPointF(24.7, 22.8));
        p.drawLine(QPointF(20.3, 25), QPointF(24.7, 25));
    }

    using Drawing = std::function<void(QPainter &)>;

    // Runs one drawing on a fresh image with a new painter, so no pen, brush or transformation
    // carries over from one picture to the next.
    QImage paint(int width, int height, const Drawing &draw)
    {
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels; without this the background would be random
        // instead of transparent.
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p);
        // The painter has to let go of the image before its pixels are converted and returned.
        p.end();
        return image.convertToFormat(QImage::Format_ARGB32);
    }

    // A failure is reported and returned, not fatal, so that the caller can go on with the
    // remaining files.
    bool write(const QDir &folder, const QString &name, const QImage &image)
    {
        const QString path = folder.filePath(name);
        if (image.save(path, "PNG"))
            return true;
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }

    // The position in this list becomes the number in the file name, so inserting or removing an
    // entry in the middle renumbers all images after it.
    const std::vector<Drawing> &toolbarImages()
    {
        static const std::vector<Drawing> images{
            scissors,            // 0
            undoArrow,           // 1
            redoArrow,           // 2
            printer,             // 3
            magnifier,           // 4
            envelope,            // 5
            twoPages,            // 6  copy
            calendar,            // 7
            calculator,          // 8
            redSquareWithCross,  // 9  exit
            padlock,             // 10
            clock,               // 11
            infoBadge,           // 12
            floppyOntoPage,      // 13 save as
            markerOverList,      // 14 select all
            floppyDisk,          // 15 save
            openFolder,          // 16 open
            redCross,            // 17 delete
            pageOfText,          // 18 new
            clipboardWithPage,   // 19 paste
            pageWithInsertedBar, // 20 add a row
            questionBadge,       // 21
            checkMark,           // 22
            twoPanes,            // 23 help
            orangeFlag,          // 24 fund page
            star,                // 25
        };
        return images;
    }
}

// Exit code 0 means every file was written, 1 that the folder or a file could not be made, 2 a
// wrong call. No Qt application object is created; the drawings only paint shapes on QImage and
// use no fonts, which would need one.
int main(int argc, char **argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath also makes missing parent folders. An existing folder is used as it is, and files of
    // the same names are overwritten.
    if (!folder.exists() && !QDir().mkpath(folder.path()))
    {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    bool ok = true;
    const auto &images = toolbarImages();
    // Using &= rather than && keeps calling write after a failure, so one run reports every file
    // that cannot be written. Index 6 becomes toolbar-06.png.
    for (std::size_t i = 0; i < images.size(); ++i)
        ok &= write(folder, QString::asprintf("toolbar-%02zu.png", i), paint(16, 15, images[i]));
    // A Drawing receives only the painter, so the lambda carries the size along for programIcon.
    for (int size : {16, 32})
        ok &= write(folder, QString::asprintf("icon-%d.png", size),
                    paint(size, size, [size](QPainter &p) { programIcon(p, size); }));
    ok &= write(folder, QStringLiteral("confirm.png"), paint(32, 32, banknoteWithCoin));
    return ok ? 0 : 1;
}
