#include "SessionPassword.h"

#include "platform/Registry.h"

bool SessionPassword::passwordWanted()
{
    Registry registry;
    if (!registry.openKey("\\Control Panel\\Desktop", false)) return false;
    // Not a number reads as "no password", as a value of the wrong type did.
    bool ok = false;
    const int use = registry.readString("ScreenSaveUsePassword").trimmed().toInt(&ok);
    return ok && use != 0;
}

bool SessionPassword::getPassword(RunMode runMode, const Verifier& verify)
{
    if (runMode != RunMode::ScreenSaver || !passwordWanted()) return true;
    // A missing password service must not let anyone past a locked session.
    return verify && verify() == PasswordCheck::Outcome::Accepted;
}
