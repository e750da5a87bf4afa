// Any bytes as a profile file: see ReaderChecks::iniRoundTripHolds.
#include <cstdint>
#include <cstdlib>

#include "ReaderChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!ReaderChecks::iniRoundTripHolds(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))))
        std::abort();
    return 0;
}
