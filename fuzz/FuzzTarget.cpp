// One libFuzzer target: any bytes through the reader check named by KIVRO_FUZZ_CHECK (see
// ReaderChecks.h); a check that answers false aborts, so the input is kept as a crash.
#include <cstdint>
#include <cstdlib>

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>

#include "ReaderChecks.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The readers look things up in the per-user store: a private one, never the real home's.
    const QString home = QDir::tempPath() + QStringLiteral("/kivro-fuzz-home-%1").arg(::getpid());
    QDir().mkpath(home);
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + "/.config"));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const ReaderChecks::Check check = ReaderChecks::checkNamed(QStringLiteral(KIVRO_FUZZ_CHECK));
    if (!check || !check(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)))) std::abort();
    return 0;
}
