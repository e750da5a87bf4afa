/*
 * Holds the process-wide service pointer, which starts at a file-level SilentMessages and falls
 * back to it when null is installed.
 */
#include "MessageService.h"

namespace {
SilentMessages g_silent;
MessageService* g_service = &g_silent;
} // namespace

MessageService::Button MessageService::defaultButton(Buttons buttons)
{
    // Checked in the order Ok, Yes, No, Cancel: Yes|No defaults to Yes.
    for (Button b : {Ok, Yes, No, Cancel})
        if (buttons.testFlag(b)) return b;
    return NoButton;
}

MessageService& MessageService::instance()
{
    return *g_service;
}

void MessageService::install(MessageService* service)
{
    g_service = service ? service : &g_silent;
}
