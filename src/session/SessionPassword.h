#pragma once

#include <functional>

#include "model/RunMode.h"
#include "platform/PasswordCheck.h"

// Whether input may end a screen-saver session, asking for the password where the user's
// settings want one.
//
// Only a real run (not the configuration window's preview) asks, and only when the current
// user's `Control Panel\Desktop` key exists with a non-zero integer `ScreenSaveUsePassword`.
// Then only an accepted password ends the session: a wrong one, a cancelled prompt and a
// missing or broken password service all keep it playing, and the window shows
// "The supplied password was incorrect!".
class SessionPassword
{
public:
    using Verifier = std::function<PasswordCheck::Outcome()>;

    // True when the session may end. The verifier runs the password check (and owns the
    // prompt); it is called only when a password is wanted.
    static bool getPassword(RunMode runMode, const Verifier& verify);

    // Whether the store asks for a password at all.
    static bool passwordWanted();
};
