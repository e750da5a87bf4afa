// Runs one password check and prints its outcome, so a test can run it under the PAM wrapper
// (which must be preloaded into a fresh process).
//   pam_probe SERVICE PASSWORD   answers every prompt with PASSWORD
//   pam_probe SERVICE            cancels the first prompt
#include <cstdio>

#include <QCoreApplication>

#include "platform/PasswordCheck.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    const bool cancel = argc < 3;
    const QByteArray password = cancel ? QByteArray() : QByteArray(argv[2]);
    int prompts = 0;
    const PasswordCheck check(QString::fromLocal8Bit(argv[1]));
    const auto outcome = check.verify([&](const QString&, bool) -> std::optional<QByteArray> {
        ++prompts;
        if (cancel) return std::nullopt;
        return password;
    });
    std::printf("%s %d\n", PasswordCheck::outcomeName(outcome), prompts);
    return 0;
}
