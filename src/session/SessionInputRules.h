#pragma once

#include <QPoint>

// Which input ends a screen-saver session and which keys are commands instead. Pure rules: the
// screen-saver window feeds it what its event filter sees.
class SessionInputRules
{
public:
    enum class Input
    {
        MouseMove,
        KeyPress,
        DoubleClick,
        Activation,
        Other
    };
    enum class Command
    {
        None,
        Previous,
        Next,
        ClearPile,
        Configure,
        ToggleMute,
        NextMusic,
        PauseOrPlay,
        SetWallpaper,
        OpenWebSite
    };

    static constexpr int kToolbarHeight = 35;

    int sensitivity = 5;
    bool onlyEscCancels = false;
    bool toolbarShown = false;
    bool popupOpen = false;
    bool configWindowOpen = false;
    QPoint cursorStart;

    // Whether the input ends the session (before the command keys are considered).
    bool endsSession(Input input, const QPoint& globalPos = {}, int key = 0) const;
    // The command a key press stands for; a command key never ends the session by itself, except
    // the web-site key, which always does.
    static Command commandForKey(int key);
    // The whole decision for a key press: its command and whether the session should end.
    bool keyEndsSession(int key) const;
};
