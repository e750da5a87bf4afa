#include <QDir>

#include <gtest/gtest.h>

#include "../../fuzz/ReaderChecks.h"
#include "TestSupport.h"

// Inputs the fuzzers found failing; each file is named after what it broke.
TEST(FuzzRegression, ReadersHoldOnFoundInputs)
{
    const QDir dir(testDataPath("fuzz"));
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        const QByteArray bytes = readFile(dir.filePath(name));
        EXPECT_TRUE(ReaderChecks::iniRoundTripHolds(bytes)) << name.toStdString();
        EXPECT_TRUE(ReaderChecks::listRoundTripHolds(bytes)) << name.toStdString();
    }
}
