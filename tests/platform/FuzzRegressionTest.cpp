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

namespace {
// Each folder below dir is named after a fuzz target and holds inputs its check must pass.
void expectEachTargetHolds(const QDir& dir)
{
    const QStringList targets = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    ASSERT_FALSE(targets.isEmpty());
    for (const QString& target : targets) {
        const ReaderChecks::Check check = ReaderChecks::checkNamed(target);
        ASSERT_NE(check, nullptr) << "no fuzz target " << target.toStdString();
        const QDir inputs(dir.filePath(target));
        for (const QString& name : inputs.entryList(QDir::Files, QDir::Name))
            EXPECT_TRUE(check(readFile(inputs.filePath(name)))) << (target + "/" + name).toStdString();
    }
}
} // namespace

// The same for each fuzz target: tests/data/fuzz/TARGET/ holds what broke that target's check.
TEST(FuzzRegression, EachTargetHoldsOnItsFoundInputs)
{
    expectEachTargetHolds(QDir(testDataPath("fuzz")));
}

// The seeds each campaign starts from hold too; a check that broke on its own seeds would only find
// the fault it brings.
TEST(FuzzRegression, EachTargetHoldsOnItsSeeds)
{
    expectEachTargetHolds(QDir(testDataPath("../../fuzz/corpus")));
}
