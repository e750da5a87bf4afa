#pragma once

#include "platform/MessageService.h"

// Message boxes and beeps on the screen, for the windows of a real run.
class QtMessageService : public MessageService
{
public:
    Button show(Icon icon, const QString& text, Buttons buttons) override;
    void beep() override;
};
