// The word effects: the word of the settings, whole or letter by letter, drawn with the target
// picture inside it and outlined, together with a plainer wipe that finishes the change.
#include <algorithm>
#include <cmath>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include "TransitionState.h"

namespace transition {

void prepareWord(TransitionState& s)
{
    const TransitionWord& word = s.setup.word;
    s.wholeWord = TransitionWord::isWhole(word.text);
    QString text = TransitionWord::withoutQuotes(word.text);
    if (text.trimmed().isEmpty()) text = QStringLiteral(":)");
    QFont font(word.fontFace.isEmpty() ? QStringLiteral("Sans Serif") : word.fontFace);
    font.setPixelSize(200);
    font.setBold(word.bold);
    font.setItalic(word.italic);
    QFontMetricsF metrics(font);
    const qreal underlineY = metrics.underlinePos() + metrics.lineWidth() / 2;
    const qreal underlineH = std::max<qreal>(metrics.lineWidth() * 1.5, 8);

    std::vector<QPainterPath> letters;
    qreal x = 0;
    for (int i = 0; i < text.size();) {
        const int len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString letter = text.mid(i, len);
        const qreal advance = metrics.horizontalAdvance(letter);
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        path.addText(QPointF(x, 0), font, letter);
        if (word.underline) path.addRect(QRectF(x - 1, underlineY, advance + 2, underlineH));
        if (!path.isEmpty()) letters.push_back(path);
        x += advance;
        i += len;
    }
    QPainterPath whole;
    whole.setFillRule(Qt::WindingFill);
    for (const QPainterPath& l : letters)
        whole.addPath(l);
    const QRectF box = whole.boundingRect();
    if (box.isEmpty()) return;
    const qreal scale = std::min(0.8 * s.w / box.width(), 0.45 * s.h / box.height());
    QTransform fit;
    fit.translate(s.w / 2.0, s.h / 2.0);
    fit.scale(scale, scale);
    fit.translate(-box.center().x(), -box.center().y());
    // Kept as polygons: scaling a polygon later costs nothing, re-flattening huge curves does.
    auto flat = [&fit](const QPainterPath& path) {
        QPainterPath poly;
        poly.setFillRule(Qt::WindingFill);
        for (const QPolygonF& sub : fit.map(path).toSubpathPolygons())
            poly.addPolygon(sub);
        return poly;
    };
    s.word = flat(whole);
    if (s.wholeWord) {
        s.letters = {s.word};
    } else {
        for (const QPainterPath& l : letters)
            s.letters.push_back(flat(l));
    }
}

namespace {

QPainterPath scaledAbout(const QPainterPath& path, QPointF centre, qreal k)
{
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.scale(k, k);
    t.translate(-centre.x(), -centre.y());
    return t.map(path);
}

// Only the parts of a swollen word that can still be seen.
QPainterPath inFrame(const QPainterPath& path, int w, int h)
{
    const QRectF frame(-2, -2, w + 4, h + 4);
    if (frame.contains(path.boundingRect())) return path;
    QPainterPath kept;
    kept.setFillRule(Qt::WindingFill);
    for (const QPolygonF& sub : path.toSubpathPolygons())
        if (sub.boundingRect().intersects(frame)) kept.addPolygon(sub);
    return kept;
}

// The letters that have appeared by p, each growing out of its own middle over its window.
QPainterPath lettersBy(const TransitionState& s, double p, double start, double end, bool randomOrder)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const size_t n = s.letters.size();
    for (size_t i = 0; i < n; ++i) {
        size_t rank = i;
        if (randomOrder && !s.wholeWord) rank = size_t(s.letterRanks[i]);
        const double span = end - start;
        const double begin = start + (n > 1 ? span * 0.65 * double(rank) / double(n - 1) : 0);
        const double q = ease(window(p, begin, n > 1 ? span * 0.35 : span));
        if (q <= 0) continue;
        const QPainterPath& l = s.letters[i];
        path.addPath(q >= 1 ? l : scaledAbout(l, l.boundingRect().center(), q));
    }
    return path;
}

QPainterPath circle(QPointF c, qreal r)
{
    QPainterPath path;
    if (r > 0) path.addEllipse(c, r, r);
    return path;
}

void outlineWord(QPainter& g, const TransitionState& s, double p, const QPainterPath& word)
{
    if (word.isEmpty()) return;
    const qreal a = std::sin(M_PI * p);
    // One-pixel cosmetic lines take Qt's fast line drawer; a wide stroke of a large word costs
    // more than the rest of the frame. Thickness comes from drawing them twice.
    const qreal offset = std::max(1.0, std::min(s.w, s.h) / 400.0);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(Qt::NoBrush);
    QPen pen(Qt::black, 1);
    pen.setCosmetic(true);
    const QColor line =
        s.setup.alternative ? QColor(255, 200, 0, int(230 * a)) : QColor(255, 255, 255, int(230 * a));
    if (!s.setup.alternative) {
        pen.setColor(QColor(0, 0, 0, int(160 * a)));
        g.setPen(pen);
        g.drawPath(word.translated(offset * 1.5, offset * 1.5));
    }
    pen.setColor(line);
    g.setPen(pen);
    g.drawPath(word);
    g.drawPath(word.translated(offset * 0.7, 0));
}

} // namespace

BandDrawer renderWord(const TransitionState& s, double p, const FrameRows& out)
{
    const QPointF centre(s.w / 2.0, s.h / 2.0);
    const qreal reach = std::hypot(s.w, s.h) / 2 * 1.02;
    QPainterPath word;
    std::vector<MaskFill> fills;
    bool baseIsTarget = false;
    const int kind = s.plan.a;
    switch (kind) {
    case 0: { // random boxes
        word = lettersBy(s, p, 0, 0.35, true);
        QPainterPath boxes;
        for (const QRect& r : randomBoxRects(s, window(p, 0.25, 0.75)))
            boxes.addRect(r);
        fills = {{boxes, true}, {word, true}};
        break;
    }
    case 1: { // random letters, then a dissolve
        word = lettersBy(s, p, 0, 0.55, true);
        const BandDrawer dissolve = renderRandomPoints(s, window(p, 0.45, 0.55), out);
        return [&s, p, &out, dissolve, word](const Band& band) {
            dissolve(band);
            const QPainterPath own = ownCopy(word);
            {
                BandCanvas canvas(out, band, BandCanvas::Kind::Moved);
                QPainter& g = canvas.painter();
                g.setRenderHint(QPainter::Antialiasing);
                g.setPen(Qt::NoPen);
                g.setBrush(s.toBrush);
                g.drawPath(own);
            }
            BandCanvas canvas(out, band);
            outlineWord(canvas.painter(), s, p, own);
        };
    }
    case 2: { // letters grow in turn, then the word swells over the frame
        const double swell = window(p, 0.45, 0.55);
        word = lettersBy(s, p, 0, 0.45, false);
        if (swell > 0) word = inFrame(scaledAbout(word, centre, 1 + 11 * swell * swell), s.w, s.h);
        fills = {{circle(centre, reach * window(p, 0.6, 0.4)), true}, {word, true}};
        break;
    }
    case 3: // from the centre
        word = inFrame(scaledAbout(s.word, centre, 14 * std::pow(p, 3.5)), s.w, s.h);
        fills = {{circle(centre, reach * window(p, 0.5, 0.5)), true}, {word, true}};
        break;
    case 4: { // to the centre: the old picture is left inside a shrinking word
        const double q = 1 - p;
        word = inFrame(scaledAbout(s.word, centre, 14 * std::pow(q, 3.5)), s.w, s.h);
        baseIsTarget = true;
        fills = {{circle(centre, reach * window(q, 0.5, 0.5)), false}, {word, false}};
        break;
    }
    case 5: // in and out: the word grows inside a closing circle of the old picture
        word = scaledAbout(s.word, centre, 0.2 + 1.3 * p);
        baseIsTarget = true;
        fills = {{circle(centre, reach * (1 - p)), false}, {word, true}};
        break;
    default: { // sweeps with the word
        static const int kSweeps[3] = {1, 3, 4};
        word = lettersBy(s, p, 0, 0.35, false);
        fills = {{sweepPath(s, kSweeps[kind - 6], true, window(p, 0.15, 0.85)), true}, {word, true}};
        break;
    }
    }
    // The alternative look here is the outline's colour, not an edge line.
    const BandDrawer composed = composeMask(s, p, fills, baseIsTarget, out, false);
    return [&s, p, &out, composed, word](const Band& band) {
        composed(band);
        BandCanvas canvas(out, band);
        outlineWord(canvas.painter(), s, p, ownCopy(word));
    };
}

} // namespace transition
