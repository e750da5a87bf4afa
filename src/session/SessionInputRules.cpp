/*
 * Decides from the window's current flags whether a mouse move, key press, double click or
 * activation ends the session, and maps keys to commands. keyEndsSession combines the two: a
 * command key only runs its command, while the web-site key and every non-command key go through
 * endsSession's key rule.
 */
#include "SessionInputRules.h"

#include <cstdlib>

#include <Qt>

bool SessionInputRules::endsSession(Input input, const QPoint& pos, int key) const
{
    // While the configuration window is open, no input of any kind ends the session.
    if (configWindowOpen) return false;
    switch (input) {
    case Input::MouseMove: {
        if (toolbarShown || popupOpen || onlyEscCancels) return false;
        // Positions are 16-bit unsigned halves of the message, as the window system reports them.
        const int x = pos.x() & 0xFFFF;
        const int y = pos.y() & 0xFFFF;
        // Example with sensitivity 5 and a start at (100, 100): a move to (106, 100) ends the
        // session, but (100, 140) does not, because vertical travel may reach 5 + 35 = 40.
        return std::abs(x - cursorStart.x()) > sensitivity ||
               std::abs(y - cursorStart.y()) > sensitivity + kToolbarHeight;
    }
    case Input::KeyPress:
        return onlyEscCancels ? key == Qt::Key_Escape : true;
    case Input::DoubleClick:
    case Input::Activation:
        return !onlyEscCancels;
    case Input::Other:
        return false;
    }
    return false;
}

SessionInputRules::Command SessionInputRules::commandForKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        return Command::Previous;
    case Qt::Key_Right:
    case Qt::Key_Down:
        return Command::Next;
    case Qt::Key_0:
        return Command::ClearPile;
    case Qt::Key_C:
        return Command::Configure;
    case Qt::Key_M:
        return Command::ToggleMute;
    case Qt::Key_N:
        return Command::NextMusic;
    case Qt::Key_P:
        return Command::PauseOrPlay;
    case Qt::Key_W:
        return Command::SetWallpaper;
    case Qt::Key_X:
        return Command::OpenWebSite;
    default:
        return Command::None;
    }
}

bool SessionInputRules::keyEndsSession(int key) const
{
    if (configWindowOpen) return false;
    const Command command = commandForKey(key);
    if (command == Command::OpenWebSite) return true;
    if (command != Command::None) return false;
    return endsSession(Input::KeyPress, {}, key);
}
