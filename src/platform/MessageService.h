#pragma once

#include <QFlags>
#include <QString>

// Every message box and beep of the engine goes through this interface, so the engine never
// touches widgets and a test can answer the questions. The UI installs a QMessageBox-backed one.
class MessageService
{
public:
    enum Icon
    {
        Information,
        Warning,
        Confirmation,
        Error
    };
    enum Button
    {
        NoButton = 0,
        Ok = 1,
        Cancel = 2,
        Yes = 4,
        No = 8
    };
    Q_DECLARE_FLAGS(Buttons, Button)

    virtual ~MessageService() = default;
    virtual Button show(Icon icon, const QString& text, Buttons buttons) = 0;
    virtual void beep() = 0;

    Button inform(const QString& text) { return show(Information, text, Ok); }
    Button warn(const QString& text) { return show(Warning, text, Ok); }
    bool confirm(const QString& text) { return show(Confirmation, text, Buttons(Yes) | No) == Yes; }

    // What a box answers when it is closed without a choice.
    static Button defaultButton(Buttons buttons);

    // The process-wide service; a silent one until the UI or a test installs another.
    static MessageService& instance();
    static void install(MessageService* service);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(MessageService::Buttons)

// Answers every question with its default button and shows nothing; for headless runs.
class SilentMessages : public MessageService
{
public:
    Button show(Icon, const QString&, Buttons buttons) override { return defaultButton(buttons); }
    void beep() override {}
};
