/*
 * Checks SessionInputRules, which decides whether a mouse move, key, double click or window
 * activation ends a running session, and which command each key maps to. Every case builds a fresh
 * rules object, sets its flags and cursor start, then asks endsSession or keyEndsSession. The
 * tables show that the toolbar, the pop-up menu, the Esc-only mode and the configuration window
 * each stop mouse moves from ending the session.
 */
#include <gtest/gtest.h>

#include "session/SessionInputRules.h"

using Input = SessionInputRules::Input;

TEST(SessionInput, MouseMovesPastTheSensitivityEndTheSession)
{
    struct Case
    {
        int dx, dy;
        bool toolbar, popup, onlyEsc;
        bool ends;
    };
    // The rows trace the limits: dx 5 stays and 6 or -6 ends, so the offset is compared by its
    // size and must be strictly greater. Vertically the allowance is wider: dy 40 stays, while 41
    // or -41 ends.
    const Case cases[] = {
        {5, 0, false, false, false, false},    {6, 0, false, false, false, true},
        {-6, 0, false, false, false, true},    {0, 40, false, false, false, false}, // 5 + 35 toolbar height
        {0, 41, false, false, false, true},    {0, -41, false, false, false, true},
        {100, 100, true, false, false, false}, // toolbar shown: moves never end it
        {100, 100, false, true, false, false}, // after the pop-up menu was opened
        {100, 100, false, false, true, false}, // only Esc
    };
    for (const Case& c : cases) {
        // A fresh object per row keeps one row's flags from leaking into the next.
        SessionInputRules r;
        r.cursorStart = {500, 400};
        r.toolbarShown = c.toolbar;
        r.popupOpen = c.popup;
        r.onlyEscCancels = c.onlyEsc;
        EXPECT_EQ(r.endsSession(Input::MouseMove, QPoint(500 + c.dx, 400 + c.dy)), c.ends)
            << c.dx << "," << c.dy;
    }
    // A larger sensitivity moves the horizontal limit with it: a move of 20 still stays and 21
    // ends.
    SessionInputRules sensitive;
    sensitive.sensitivity = 20;
    EXPECT_FALSE(sensitive.endsSession(Input::MouseMove, {20, 0}));
    EXPECT_TRUE(sensitive.endsSession(Input::MouseMove, {21, 0}));
}

TEST(SessionInput, KeysClicksAndActivation)
{
    SessionInputRules r;
    EXPECT_TRUE(r.keyEndsSession(Qt::Key_Space));
    EXPECT_TRUE(r.keyEndsSession(Qt::Key_Escape));
    EXPECT_TRUE(r.endsSession(Input::DoubleClick));
    EXPECT_TRUE(r.endsSession(Input::Activation));
    EXPECT_FALSE(r.endsSession(Input::Other));
    // Arrows and the command keys are read as commands, so none of them ends the session; X is the
    // one command key that does.
    for (int key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_0, Qt::Key_C, Qt::Key_M,
                    Qt::Key_N, Qt::Key_P, Qt::Key_W})
        EXPECT_FALSE(r.keyEndsSession(key)) << key;
    EXPECT_TRUE(r.keyEndsSession(Qt::Key_X)); // the web-site key always ends it

    // With onlyEscCancels set, Space, double clicks and activation no longer end the session, but
    // Esc and the web-site key still do.
    SessionInputRules esc;
    esc.onlyEscCancels = true;
    EXPECT_FALSE(esc.keyEndsSession(Qt::Key_Space));
    EXPECT_TRUE(esc.keyEndsSession(Qt::Key_Escape));
    EXPECT_TRUE(esc.keyEndsSession(Qt::Key_X));
    EXPECT_FALSE(esc.endsSession(Input::DoubleClick));
    EXPECT_FALSE(esc.endsSession(Input::Activation));

    // An open configuration window blocks even the web-site key and any mouse move, however far.
    SessionInputRules config;
    config.configWindowOpen = true;
    EXPECT_FALSE(config.keyEndsSession(Qt::Key_X));
    EXPECT_FALSE(config.endsSession(Input::MouseMove, {900, 900}));
}

TEST(SessionInput, CommandKeys)
{
    using C = SessionInputRules::Command;
    // Key_A stands for any key without a command, for which commandForKey returns None.
    const std::pair<int, C> table[] = {{Qt::Key_Left, C::Previous}, {Qt::Key_Down, C::Next},
                                       {Qt::Key_0, C::ClearPile},   {Qt::Key_C, C::Configure},
                                       {Qt::Key_M, C::ToggleMute},  {Qt::Key_N, C::NextMusic},
                                       {Qt::Key_P, C::PauseOrPlay}, {Qt::Key_W, C::SetWallpaper},
                                       {Qt::Key_X, C::OpenWebSite}, {Qt::Key_A, C::None}};
    for (const auto& [key, command] : table)
        EXPECT_EQ(SessionInputRules::commandForKey(key), command) << key;
}
