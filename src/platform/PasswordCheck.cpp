/*
 * Checks a password through one PAM transaction. verify starts the transaction for the current
 * user and runs authentication, the account check and a credential refresh, then ends it. During
 * authentication PAM calls converse, which reaches the caller's Prompt and Notice through a
 * Conversation on verify's stack. converse also records whether the person refused a prompt, and
 * outcomeOf turns the final PAM code and that flag into an Outcome. Every copy of an answer that
 * this code holds is zeroed with explicit_bzero before it is freed or cleared.
 */
#include "PasswordCheck.h"

#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

#include <QFile>

#include <security/pam_appl.h>

namespace {

// PAM hands this struct's address back to converse as its data pointer, so it must outlive the
// transaction; verify keeps it until pam_end.
struct Conversation
{
    // May point at an empty std::function, which converse treats as a cancel.
    const PasswordCheck::Prompt* prompt;
    const PasswordCheck::Notice* notice;
    // Set when a prompt returns no answer, so outcomeOf can report Cancelled whatever code the
    // module returns.
    bool cancelled = false;
};

// explicit_bzero is not removed by the optimiser, so the password bytes are gone from the buffer
// before clear() drops it.
void wipe(QByteArray& secret)
{
    if (!secret.isEmpty()) explicit_bzero(secret.data(), static_cast<size_t>(secret.size()));
    secret.clear();
}

// Used only on failure paths: on success PAM owns the replies. Entries never filled stay null
// because calloc zeroed them, so they are skipped.
void freeReplies(pam_response* replies, int count)
{
    for (int i = 0; i < count; ++i) {
        if (replies[i].resp) {
            explicit_bzero(replies[i].resp, std::strlen(replies[i].resp));
            std::free(replies[i].resp);
        }
    }
    std::free(replies);
}

// PAM's callback: answers each prompt through ours; PAM takes ownership of what we allocate.
int converse(int count, const pam_message** messages, pam_response** out, void* data)
{
    auto* conv = static_cast<Conversation*>(data);
    // Refuses a count outside 1 to PAM_MAX_NUM_MSG before anything is allocated.
    if (count <= 0 || count > PAM_MAX_NUM_MSG) return PAM_CONV_ERR;
    auto* replies = static_cast<pam_response*>(std::calloc(static_cast<size_t>(count), sizeof(pam_response)));
    if (!replies) return PAM_BUF_ERR;
    for (int i = 0; i < count; ++i) {
        const pam_message* m = messages[i];
        const QString text = QString::fromLocal8Bit(m->msg ? m->msg : "");
        switch (m->msg_style) {
        case PAM_PROMPT_ECHO_OFF:
        case PAM_PROMPT_ECHO_ON: {
            // An empty Prompt gives no answer, which is handled the same way as a person
            // cancelling.
            std::optional<QByteArray> answer =
                *conv->prompt ? (*conv->prompt)(text, m->msg_style == PAM_PROMPT_ECHO_ON) : std::nullopt;
            if (!answer) {
                conv->cancelled = true;
                freeReplies(replies, count);
                return PAM_CONV_ERR;
            }
            // strndup copies exactly the answer's bytes and adds the terminating NUL that PAM
            // expects.
            replies[i].resp = strndup(answer->constData(), static_cast<size_t>(answer->size()));
            // The QByteArray copy is wiped at once; only the malloc'd copy handed to PAM remains.
            wipe(*answer);
            if (!replies[i].resp) {
                freeReplies(replies, count);
                return PAM_BUF_ERR;
            }
            break;
        }
        case PAM_ERROR_MSG:
        case PAM_TEXT_INFO:
            // A notice needs no reply, so its entry stays null in the array returned to PAM.
            if (*conv->notice) (*conv->notice)(text, m->msg_style == PAM_ERROR_MSG);
            break;
        // A message style not handled here fails the whole conversation instead of leaving PAM
        // without an answer.
        default:
            freeReplies(replies, count);
            return PAM_CONV_ERR;
        }
    }
    *out = replies;
    return PAM_SUCCESS;
}

// A cancel that still ends in PAM_SUCCESS stays Accepted; Cancelled is chosen only when the
// transaction failed.
PasswordCheck::Outcome outcomeOf(int rc, bool cancelled)
{
    // Modules report a refused prompt in different ways; it is a cancel whatever they return.
    if (cancelled && rc != PAM_SUCCESS) return PasswordCheck::Outcome::Cancelled;
    switch (rc) {
    case PAM_SUCCESS:
        return PasswordCheck::Outcome::Accepted;
    case PAM_AUTH_ERR:
    case PAM_USER_UNKNOWN:
    case PAM_MAXTRIES:
    case PAM_CRED_INSUFFICIENT:
    case PAM_PERM_DENIED:
    case PAM_ACCT_EXPIRED:
        return PasswordCheck::Outcome::Rejected;
    default: // PAM_AUTHINFO_UNAVAIL, PAM_SYSTEM_ERR, PAM_OPEN_ERR, PAM_SYMBOL_ERR, ...
        return PasswordCheck::Outcome::Unavailable;
    }
}

} // namespace

PasswordCheck::PasswordCheck(QString service) : service_(std::move(service)) {}

QString PasswordCheck::currentUser()
{
    // Uses the real uid. With no passwd entry the name is empty, and verify then reports
    // Unavailable without starting PAM.
    if (const passwd* pw = getpwuid(getuid())) return QFile::decodeName(pw->pw_name);
    return {};
}

const char* PasswordCheck::outcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Accepted:
        return "Accepted";
    case Outcome::Rejected:
        return "Rejected";
    case Outcome::Cancelled:
        return "Cancelled";
    case Outcome::Unavailable:
        // Breaks out of the switch, so Unavailable and any value outside the enum both name
        // "Unavailable".
        break;
    }
    return "Unavailable";
}

PasswordCheck::Outcome PasswordCheck::verify(const Prompt& prompt, const Notice& notice) const
{
    const QByteArray user = QFile::encodeName(currentUser());
    if (user.isEmpty()) return Outcome::Unavailable;
    Conversation conv{&prompt, &notice};
    const pam_conv pamConv{converse, &conv};
    pam_handle_t* handle = nullptr;
    // pamConv and conv stay alive on this stack until pam_end, because PAM keeps the pointer for
    // later callbacks.
    int rc = pam_start(service_.toUtf8().constData(), user.constData(), &pamConv, &handle);
    if (rc != PAM_SUCCESS || !handle) return Outcome::Unavailable;

    const QByteArray display = qgetenv("DISPLAY");
    // Modules that look at PAM_TTY get the X display name; the item is left unset when DISPLAY is
    // empty.
    if (!display.isEmpty()) pam_set_item(handle, PAM_TTY, display.constData());
    rc = pam_authenticate(handle, 0);
    if (rc == PAM_SUCCESS) {
        rc = pam_acct_mgmt(handle, 0);
        // The person proved who they are; an expired password is changed at the next login,
        // not from a screen saver, and must not lock them out of their desktop.
        if (rc == PAM_NEW_AUTHTOK_REQD) rc = PAM_SUCCESS;
        // Refresh credentials (a Kerberos ticket, a keyring) as a screen unlock does.
        if (rc == PAM_SUCCESS) pam_setcred(handle, PAM_REFRESH_CRED);
    }
    // The outcome is taken before pam_end, and pam_end receives the last code so modules can see
    // how the transaction ended.
    const Outcome outcome = outcomeOf(rc, conv.cancelled);
    pam_end(handle, rc);
    return outcome;
}
