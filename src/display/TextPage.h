#pragma once

#include <QString>

// What the text panel of the display frame shows: a plain text, a rich text (as HTML), or the
// sample of a font in its own face.
struct TextPage
{
    enum class Kind
    {
        Plain,
        Rich,
        FontSample
    };
    Kind kind = Kind::Plain;
    QString text;
    QString fontFamily; // the face a font sample is shown in
};
