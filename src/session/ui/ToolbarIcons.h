#pragma once

#include <QIcon>
#include <QPixmap>

// The screen-saver toolbar's pictures, drawn rather than shipped so they stay crisp at any scale.
class ToolbarIcons
{
public:
    enum Kind
    {
        Previous,
        Next,
        Pause,
        Play,
        Config,
        Exit
    };
    static QIcon icon(Kind kind, int size = 24);
    static QPixmap logo(int height);
};
