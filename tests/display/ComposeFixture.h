#pragma once

#include <deque>

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QString>
#include <QTemporaryDir>

#include "display/PhotoComposer.h"

// R(n) from a script: the answers given in order (0 when it runs dry), every n asked recorded.
struct ScriptedRandom
{
    std::deque<int> answers;
    QList<int> asked;

    PhotoComposer::Random function()
    {
        return [this](int n) {
            asked << n;
            int v = 0;
            if (!answers.empty()) {
                v = answers.front();
                answers.pop_front();
            }
            return n > 0 ? qBound(0, v, n - 1) : 0;
        };
    }
};

inline QImage solid(const QSize& size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A picture file in dir; the format follows the extension.
inline QString savePicture(const QTemporaryDir& dir, const QString& name, const QImage& image)
{
    const QString path = dir.filePath(name);
    image.save(path);
    return path;
}

inline bool sameColour(QRgb a, QRgb b, int tolerance = 6)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

inline bool isGrey(QRgb c)
{
    return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c);
}
