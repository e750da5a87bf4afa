#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QString>

// Asks the system's password service (PAM, service "kivro") whether the person at the screen is
// the current user, then whether that account may be used now.
//
// verify() blocks until the service answers; the service may add a delay after a wrong
// password. Whatever PAM asks is put to the prompt callback on the calling thread. The password
// is handed to PAM and the buffers this class holds are wiped; it is never logged or kept. The
// caller should wipe its own copy (the text of its input field) as soon as the callback returns.
class PasswordCheck
{
public:
    enum class Outcome
    {
        Accepted,    // the right password for an account that may log in
        Rejected,    // a wrong password, or the account may not be used now
        Cancelled,   // the person closed the prompt
        Unavailable, // the service is missing or broken; nothing could be checked
    };

    // The prompt as PAM words it and whether the answer may be shown as typed; returns the
    // answer, or nothing when the person cancels.
    using Prompt = std::function<std::optional<QByteArray>(const QString& prompt, bool echo)>;
    // Information or error text PAM wants shown (a locked account, a delay...); may be empty.
    using Notice = std::function<void(const QString& text, bool isError)>;

    explicit PasswordCheck(QString service = QStringLiteral("kivro"));

    Outcome verify(const Prompt& prompt, const Notice& notice = {}) const;

    const QString& service() const { return service_; }
    static QString currentUser();
    static const char* outcomeName(Outcome outcome);

private:
    QString service_;
};
