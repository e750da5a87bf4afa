/*
 * Builds and caches the small preview of each effect. Two synthetic scenes, one warm and one cool,
 * are drawn at four times the icon size. The renderer draws one frame of the effect between them
 * at progress 0.45, and that frame is smoothly reduced to Width by Height. The result is kept per
 * effect number, so each icon is rendered at most once.
 */
#include "TransitionIcons.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>

#include "TransitionRenderer.h"

namespace {

// Four times the icon's size, so thin strips and outlines survive the smooth reduction.
constexpr int kScale = 4;

// Each scene has a vertical sky gradient, a dark ground over the lower 32% and a round sun. The
// warm scene places its sun at 70% across and the cool scene at 30%, so the two pictures differ in
// colour and layout.
QImage sample(bool warm)
{
    QImage img(TransitionIcons::Width * kScale, TransitionIcons::Height * kScale, QImage::Format_RGB32);
    QPainter g(&img);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, img.height());
    sky.setColorAt(0, warm ? QColor(255, 160, 60) : QColor(70, 160, 255));
    sky.setColorAt(1, warm ? QColor(120, 50, 140) : QColor(215, 240, 255));
    g.fillRect(img.rect(), sky);
    g.setPen(Qt::NoPen);
    g.setBrush(warm ? QColor(60, 30, 80) : QColor(30, 110, 180));
    g.drawRect(QRectF(0, img.height() * 0.68, img.width(), img.height()));
    g.setBrush(warm ? QColor(255, 230, 130) : QColor(255, 255, 255));
    g.drawEllipse(QPointF(img.width() * (warm ? 0.7 : 0.3), img.height() * 0.35), img.height() * 0.16,
                  img.height() * 0.16);
    return img;
}

} // namespace

QImage TransitionIcons::icon(int effect)
{
    // A function-level static, filled lazily with one entry per effect number asked for and never
    // emptied.
    static QHash<int, QImage> cache;
    if (effect < 1 || effect > 249) return QImage();
    if (auto it = cache.constFind(effect); it != cache.constEnd()) return *it;
    // Built on the first request for a valid effect: the warm scene is the outgoing picture and
    // the cool one the incoming.
    static const QImage from = sample(true), to = sample(false);
    TransitionSetup setup;
    setup.effect = effect;
    // A fixed seed and a fixed word give the effect the same inputs every time its icon is made.
    setup.seed = 1;
    setup.word.text = QStringLiteral("\"Ab\"");
    const QImage big = TransitionRenderer::renderOnce(from, to, setup, 0.45);
    const QImage small = big.scaled(Width, Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    cache.insert(effect, small);
    return small;
}
