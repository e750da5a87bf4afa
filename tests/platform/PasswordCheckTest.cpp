/*
 * Tests PasswordCheck through a probe program run under pam_wrapper, which reads PAM service files
 * from a private folder, with pam_matrix checking passwords against a private table. PamSandbox
 * writes the tables and service files and runs the probe once per case with the wrapper preloaded.
 * The probe prints an outcome and a prompt count, compared as text. The first test covers each
 * outcome on hand-written services; the second runs the built service file with its shared
 * includes replaced by pam_matrix lines.
 */
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/PasswordCheck.h"

namespace {

// Returns the first path that exists, or an empty string, which the tests take to mean the wrapper
// is not installed.
QString findFirst(const QStringList& candidates)
{
    for (const QString& c : candidates)
        if (QFileInfo::exists(c)) return c;
    return {};
}

QString pamWrapperLibrary()
{
    return findFirst({"/usr/lib/x86_64-linux-gnu/libpam_wrapper.so",
                      "/usr/lib/aarch64-linux-gnu/libpam_wrapper.so", "/usr/lib64/libpam_wrapper.so",
                      "/usr/lib/libpam_wrapper.so"});
}

QString pamMatrixModule()
{
    return findFirst({"/usr/lib/x86_64-linux-gnu/pam_wrapper/pam_matrix.so",
                      "/usr/lib/aarch64-linux-gnu/pam_wrapper/pam_matrix.so",
                      "/usr/lib64/pam_wrapper/pam_matrix.so", "/usr/lib/pam_wrapper/pam_matrix.so"});
}

// A private PAM configuration: service files in a folder the wrapper reads instead of
// /etc/pam.d, and a password table for pam_matrix.
class PamSandbox
{
public:
    PamSandbox()
    {
        // Set in the body because it is built from dir_'s path.
        services_ = dir_.path() + "/services";
        QDir().mkpath(services_);
    }

    // Writes a password table line "user:password:service".
    QString passdb(const QString& name, const QString& password, const QString& allowedService)
    {
        const QString path = dir_.path() + "/" + name;
        // Each table holds a single line for the user running the test, so only that user's
        // password and allowed service are known.
        writeFile(path,
                  QString("%1:%2:%3\n").arg(PasswordCheck::currentUser(), password, allowedService).toUtf8());
        return path;
    }

    void service(const QString& name, const QString& text)
    {
        writeFile(services_ + "/" + name, text.toUtf8());
    }

    // Runs one check in a fresh process with the wrapper preloaded; "Outcome prompts".
    std::string run(const QString& service, const std::optional<QString>& password) const
    {
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LD_PRELOAD", pamWrapperLibrary());
        env.insert("PAM_WRAPPER", "1");
        env.insert("PAM_WRAPPER_SERVICE_DIR", services_);
        probe.setProcessEnvironment(env);
        QStringList args{service};
        // With no password argument the probe gets none, a case the tests expect to end as
        // Cancelled.
        if (password) args << *password;
        probe.start(KIVRO_PAM_PROBE, args);
        // A probe that does not finish in 20 s yields "timeout", which matches no expected
        // outcome, so the case fails instead of hanging.
        if (!probe.waitForFinished(20000)) return "timeout";
        return probe.readAllStandardOutput().trimmed().toStdString();
    }

private:
    QTemporaryDir dir_;
    QString services_;
};

} // namespace

TEST(PasswordCheck, AsksThePasswordServiceOfTheCurrentUser)
{
    const QString matrix = pamMatrixModule();
    if (pamWrapperLibrary().isEmpty() || matrix.isEmpty()) GTEST_SKIP() << "libpam-wrapper is not installed";
    ASSERT_FALSE(PasswordCheck::currentUser().isEmpty());

    PamSandbox pam;
    const QString good = pam.passdb("passdb", "c0rrect horse", "kivro");
    const QString elsewhere = pam.passdb("passdb-other", "c0rrect horse", "other-service");
    // Both services take auth from the same table; the locked one takes account rules from a table
    // whose line names another service, so auth passes and account fails.
    pam.service("kivro",
                QString("auth required %1 passdb=%2\naccount required %1 passdb=%2\n").arg(matrix, good));
    // The password is right but the account may not use this service.
    pam.service(
        "kivro-locked",
        QString("auth required %1 passdb=%2\naccount required %1 passdb=%3\n").arg(matrix, good, elsewhere));
    // Auth points at a module file that cannot exist, so the stack cannot run and no prompt is
    // made.
    pam.service("kivro-broken",
                "auth required /nonexistent/pam_nothing.so\naccount required pam_permit.so\n");

    const struct
    {
        const char* name;
        QString service;
        std::optional<QString> password;
        std::string expected;
    } cases[] = {
        {"right password", "kivro", "c0rrect horse", "Accepted 1"},
        {"wrong password", "kivro", "wrong", "Rejected 1"},
        {"empty password", "kivro", "", "Rejected 1"},
        {"prompt cancelled", "kivro", std::nullopt, "Cancelled 1"},
        {"account refused", "kivro-locked", "c0rrect horse", "Rejected 1"},
        {"no such service", "kivro-missing", "c0rrect horse", "Unavailable 0"},
        {"module missing", "kivro-broken", "c0rrect horse", "Unavailable 0"},
    };
    // The missing service has no file at all; like the broken module it must give Unavailable with
    // 0 prompts, while every other case prompts once.
    for (const auto& c : cases)
        EXPECT_EQ(pam.run(c.service, c.password), c.expected) << c.name;
}

TEST(PasswordCheck, ShippedServiceTakesTheLoginPasswordAndAccountRules)
{
    const QString matrix = pamMatrixModule();
    if (pamWrapperLibrary().isEmpty() || matrix.isEmpty()) GTEST_SKIP() << "libpam-wrapper is not installed";
    const QByteArray shipped = readFile(QStringLiteral(KIVRO_BUILD_DIR) + "/src/pam/kivro");
    ASSERT_FALSE(shipped.isEmpty());

    // The system's shared login rules, played here by the password table. The wrapper reads
    // includes from the real /etc/pam.d, so they are put in place here.
    PamSandbox pam;
    const QString good = pam.passdb("passdb", "s3cret", "kivro");
    const QString elsewhere = pam.passdb("passdb-other", "s3cret", "other-service");
    // Rewrites the shipped file's two include lines on each install, so only the account table
    // differs between the two installs.
    const auto install = [&](const QString& accountPassdb) {
        QString text = QString::fromUtf8(shipped);
        text.replace("@include common-auth", QString("auth required %1 passdb=%2").arg(matrix, good));
        text.replace("@include common-account",
                     QString("account required %1 passdb=%2").arg(matrix, accountPassdb));
        pam.service("kivro", text);
    };
    install(good);
    EXPECT_EQ(pam.run("kivro", "s3cret"), "Accepted 1");
    EXPECT_EQ(pam.run("kivro", "secret"), "Rejected 1");
    // Same right password but an account table for another service: the shipped file must apply
    // the account rules, not just auth.
    install(elsewhere);
    EXPECT_EQ(pam.run("kivro", "s3cret"), "Rejected 1");
}
