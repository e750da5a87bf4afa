#include "PhotoComposer.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include <QPainter>
#include <QBuffer>
#include <QFile>
#include <QTransform>

#include "components/ImageIO.h"
#include "components/PictureOperations.h"

PhotoComposer::PhotoComposer(Random random) : random_(std::move(random)) {}

Fallible<QImage> PhotoComposer::loadPhoto(const Params& params)
{
    // A helper of its own: this runs on a worker thread.
    ImageIO imageIO;
    const int w = qMax(1, params.largest.width());
    const int h = qMax(1, params.largest.height());
    Fallible<QImage> photo = params.byContent
                                 ? imageIO.loadByContent(params.photo, params.autoOrient, w, h)
                                 : imageIO.loadFile(params.photo, false, params.autoOrient, w, h);
    if (!photo) return photo;
    return Fallible<QImage>::success(photo.value.convertToFormat(QImage::Format_RGB32));
}

Fallible<PhotoComposer::Composition> PhotoComposer::compose(const QImage& canvas, const Params& params) const
{
    using Result = Fallible<Composition>;
    if (canvas.isNull()) return Result::failure(QStringLiteral("No canvas"));
    Fallible<QImage> loaded = loadPhoto(params);
    if (!loaded) return Result::failure(loaded.error);
    QImage picture = std::move(loaded.value);
    if (params.blackAndWhite) picture = toGrey(picture);
    picture = fitWithin(picture, params.largest);

    if (params.border == PhotoBorder) {
        picture = addPrintBorder(picture);
    } else if (!params.border.isEmpty()) {
        Fallible<QImage> framed = PictureOperations::applyFrame(picture, params.border, params.frameBorder);
        if (!framed) return Result::failure(framed.error);
        picture = std::move(framed.value);
    }
    if (params.angle != 0) picture = rotateWithKeyedCorners(picture, params.angle);

    const QSize canvasSize = canvas.size();
    const QPoint at = params.placement == Placement::Random
                          ? randomPlacement(picture.size(), canvasSize)
                          : centredPlacement(picture.size(), canvasSize,
                                             params.screen.isEmpty() ? canvasSize : params.screen);

    // The picture is merged at its place rather than first grown to (x + w) x (y + h) with a
    // keyed margin: the margin is fully transparent, so the result is the same for less work.
    const QImage keyed = keyToTransparent(picture);
    QImage merged = canvas.convertToFormat(QImage::Format_RGB32);
    {
        QPainter painter(&merged);
        if (params.shadowRadius >= 0) {
            const QImage shadow = softShadow(keyed, params.shadowRadius, params.shadowOffset, 100);
            const int r = params.shadowRadius;
            painter.drawImage(at + QPoint(params.shadowOffset - r, params.shadowOffset - r), shadow);
        }
        painter.drawImage(at, keyed);
    }
    if (!params.output.isEmpty() && !writeBitmap(merged, params.output))
        return Result::failure(QStringLiteral("Save Error: ") + params.output);
    return Result::success({merged, QRect(at, picture.size())});
}

QImage PhotoComposer::toGrey(const QImage& photo)
{
    return photo.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB32);
}

QImage PhotoComposer::fitWithin(const QImage& photo, const QSize& largest)
{
    if (largest.isEmpty() || (photo.width() <= largest.width() && photo.height() <= largest.height()))
        return photo;
    return photo.scaled(largest, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage PhotoComposer::addPrintBorder(const QImage& photo)
{
    QImage out(photo.width() + 22, photo.height() + 22, QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter painter(&out);
    painter.fillRect(1, 1, photo.width() + 20, photo.height() + 20, Qt::white);
    painter.drawImage(11, 11, photo);
    return out;
}

QImage PhotoComposer::rotateWithKeyedCorners(const QImage& picture, int angle)
{
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage turned = source.transformed(QTransform().rotate(angle), Qt::SmoothTransformation);
    QImage out(turned.size(), QImage::Format_RGB32);
    out.fill(CornerColour);
    {
        QPainter painter(&out);
        painter.drawImage(0, 0, turned);
    }
    const QPoint corners[] = {
        {0, 0}, {out.width() - 1, 0}, {0, out.height() - 1}, {out.width() - 1, out.height() - 1}};
    for (const QPoint& corner : corners) {
        // A corner the picture itself covers (a quarter turn) has nothing to cut away.
        const QRgb seed = out.pixel(corner);
        if (seed == KeyColour) continue;
        if (std::abs(qRed(seed) - 64) <= CornerTolerance && std::abs(qGreen(seed) - 64) <= CornerTolerance &&
            std::abs(qBlue(seed) - 64) <= CornerTolerance)
            floodFill(out, corner, KeyColour, CornerTolerance);
    }
    return out;
}

void PhotoComposer::floodFill(QImage& picture, const QPoint& seed, QRgb fill, int tolerance)
{
    if (!picture.rect().contains(seed)) return;
    const int w = picture.width();
    const int h = picture.height();
    const QRgb origin = picture.pixel(seed);
    auto similar = [&](QRgb c) {
        return std::abs(qRed(c) - qRed(origin)) <= tolerance &&
               std::abs(qGreen(c) - qGreen(origin)) <= tolerance &&
               std::abs(qBlue(c) - qBlue(origin)) <= tolerance;
    };
    // Eight-connected scan-line fill over a visited mask, so a fill colour that is itself "similar" cannot
    // loop.
    std::vector<uint8_t> done(size_t(w) * h, 0);
    std::vector<QPoint> stack{seed};
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(p.y()));
        uint8_t* mark = done.data() + size_t(p.y()) * w;
        if (mark[p.x()] || !similar(row[p.x()])) continue;
        int left = p.x();
        while (left > 0 && !mark[left - 1] && similar(row[left - 1]))
            --left;
        int right = p.x();
        while (right + 1 < w && !mark[right + 1] && similar(row[right + 1]))
            ++right;
        for (int x = left; x <= right; ++x) {
            row[x] = fill;
            mark[x] = 1;
        }
        for (int dy : {-1, 1}) {
            const int y = p.y() + dy;
            if (y < 0 || y >= h) continue;
            const auto* next = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            const uint8_t* nextMark = done.data() + size_t(y) * w;
            bool inRun = false;
            // Diagonal neighbours count too: the thin tips of a turned corner hang by a corner.
            for (int x = qMax(0, left - 1); x <= qMin(w - 1, right + 1); ++x) {
                const bool open = !nextMark[x] && similar(next[x]);
                if (open && !inRun) stack.emplace_back(x, y);
                inRun = open;
            }
        }
    }
}

QImage PhotoComposer::keyToTransparent(const QImage& picture)
{
    // Premultiplied: an opaque pixel is unchanged and a keyed one is 0 either way, and it draws
    // fastest.
    QImage out = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRgb key = KeyColour & 0x00ffffff;
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((row[x] & 0x00ffffff) == key) row[x] = 0;
    }
    return out;
}

QImage PhotoComposer::softShadow(const QImage& keyed, int radius, int offset, int intensity)
{
    const int r = qMax(0, radius);
    const int kw = keyed.width();
    const int kh = keyed.height();
    const int w = kw + 2 * r; // the shadow reaches radius pixels past the picture
    const int h = kh + 2 * r;
    // Shadow pixel (x, y) lies under picture pixel (x + offset - r, y + offset - r). Where that is
    // opaque the shadow cannot be seen, so only the rest is blurred: a band along the right and
    // bottom edges, the turned corners and the keyed holes, instead of the whole picture.
    const int shift = offset - r;
    std::vector<uint8_t> visible(size_t(w) * h, 1);
    for (int y = 0; y < h; ++y) {
        const int ky = y + shift;
        if (ky < 0 || ky >= kh) continue;
        const auto* row = reinterpret_cast<const QRgb*>(keyed.constScanLine(ky));
        uint8_t* out = visible.data() + size_t(y) * w;
        const int from = qMax(0, -shift);
        const int to = qMin(w, kw - shift);
        for (int x = from; x < to; ++x)
            out[x] = qAlpha(row[x + shift]) < 255;
    }

    std::vector<float> kernel(2 * r + 1, 1.f);
    if (r > 0) {
        const double sigma = r / 2.0;
        float sum = 0;
        for (int i = -r; i <= r; ++i)
            sum += kernel[i + r] = float(std::exp(-(i * i) / (2 * sigma * sigma)));
        for (float& k : kernel)
            k /= sum;
    }
    // The across pass, where a visible pixel's down pass will read it (shadow coordinates; the
    // picture's alpha sits at (r, r)).
    std::vector<float> across(size_t(w) * h, 0.f);
    std::vector<uint8_t> wanted(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (visible[size_t(y) * w + x])
                for (int j = qMax(0, y - r); j <= qMin(h - 1, y + r); ++j)
                    wanted[size_t(j) * w + x] = 1;
    for (int y = 0; y < h; ++y) {
        const int ky = y - r;
        if (ky < 0 || ky >= kh) continue; // rows beyond the picture have no alpha
        const auto* row = reinterpret_cast<const QRgb*>(keyed.constScanLine(ky));
        for (int x = 0; x < w; ++x) {
            if (!wanted[size_t(y) * w + x]) continue;
            float acc = 0;
            for (int i = -r; i <= r; ++i) {
                const int kx = x - r + i;
                if (kx >= 0 && kx < kw) acc += qAlpha(row[kx]) * kernel[i + r];
            }
            across[size_t(y) * w + x] = acc;
        }
    }
    const float scale = qBound(0, intensity, 100) / 100.f;
    QImage shadow(w, h, QImage::Format_ARGB32_Premultiplied); // black: premultiplied is just alpha
    shadow.fill(Qt::transparent);
    for (int y = 0; y < h; ++y) {
        auto* out = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (!visible[size_t(y) * w + x]) continue;
            float acc = 0;
            for (int j = qMax(-r, -y); j <= r && y + j < h; ++j)
                acc += across[size_t(y + j) * w + x] * kernel[j + r];
            out[x] = uint(qBound(0, int(acc * scale + 0.5f), 255)) << 24;
        }
    }
    return shadow;
}

QPoint PhotoComposer::randomPlacement(const QSize& picture, const QSize& canvas) const
{
    const int rangeX = canvas.width() - picture.width() - 19;
    const int rangeY = canvas.height() - picture.height() - 19;
    const int x = rangeX > 0 ? random_(rangeX) : 0;
    const int y = rangeY > 0 ? random_(rangeY) : 0;
    return {x, y};
}

QPoint PhotoComposer::centredPlacement(const QSize& picture, const QSize& canvas, const QSize& screen) const
{
    int x = (qMin(canvas.width(), screen.width()) - picture.width()) / 2;
    // A canvas across several monitors: now and then the picture hangs on the right-hand part.
    if (canvas.width() > screen.width() && random_(10) > 5) x += canvas.width() - screen.width();
    const int y = (canvas.height() - picture.height()) / 2;
    return {x, y};
}

bool PhotoComposer::writeBitmap(const QImage& canvas, const QString& file)
{
    // Written beside and renamed over, so a failed write leaves the previous picture whole. Not
    // synced to disk: the picture is shown at once and thrown away at the end of the slideshow.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!canvas.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP")) return false;
    }
    const QString part = file + QStringLiteral(".part");
    {
        QFile out(part);
        // The composed picture shows the user's photos: readable by the user alone.
        const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered, ownerOnly) ||
            !out.setPermissions(ownerOnly) || out.write(bytes) != bytes.size()) {
            out.close();
            QFile::remove(part);
            return false;
        }
    }
    if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(file).constData()) != 0) {
        QFile::remove(part);
        return false;
    }
    return true;
}
