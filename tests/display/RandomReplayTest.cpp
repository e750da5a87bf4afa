/*
 * Checks that the slideshow's random choices replay from a seed. choicesWithSeed builds a fake
 * home folder with eight coloured pictures and runs a configured DisplayEngine with a RandomSource
 * of the given seed. It records the draws in order: play order, display modes, transition
 * alternatives, effects and pattern seeds, and pile placements and images. Two runs with one seed
 * must match, and a run with another seed must differ. Further tests check the range of
 * RandomSource draws and how it reads a seed from KIVRO_SEED.
 */
#include <optional>

#include <QFileInfo>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "display/DisplayEngine.h"
#include "transitions/TransitionEngine.h"
#include "transitions/TransitionView.h"

namespace {
// A view whose transitions are only set up, never shown.
struct HeadlessView : TransitionView
{
    // The view owns its TransitionEngine, so after runTransition the test can read back the effect
    // and setup chosen for this view.
    TransitionEngine engine;
    // shownImage returns this fixed 64 x 48 picture, so transitions get a source image without any
    // painting.
    QImage shown = QImage(64, 48, QImage::Format_RGB32);
    TransitionEngine& transitionEngine() override { return engine; }
    QImage shownImage() const override { return shown; }
    // Nothing is painted, so suspending repaints does nothing.
    void setRepaintSuspended(bool) override {}
};

int modeNumber(std::optional<DisplayMode> mode)
{
    // A missing mode becomes -1, so a session that draws no mode still records a comparable int.
    return mode ? displayModeNumber(*mode) : -1;
}

// Every kind of random choice the engine makes, in the order a session would make them.
struct Choices
{
    QStringList playOrder;
    QList<int> displayModes;
    QList<int> effects;
    QList<quint32> patternSeeds;
    QList<bool> alternatives;
    QList<QRect> pilePlacements;
    // QImage equality compares pixels, so the pile pictures themselves must replay, not only their
    // placement.
    QList<QImage> piles;

    // The defaulted equality compares every list in turn, which is what the replay test relies on.
    bool operator==(const Choices&) const = default;
};

// Each call builds its own home folder, message service and engine, so two calls share nothing but
// the seed.
Choices choicesWithSeed(quint32 seed)
{
    FakeHome home;
    ScriptedMessages messages;
    // The scripted messages are uninstalled at the end, before this local object goes out of
    // scope.
    MessageService::install(&messages);
    // Eight pictures with hues 45 degrees apart (0, 45, ... 315), so each file differs in content.
    for (int i = 0; i < 8; ++i) {
        QImage picture(120, 90, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(i * 45, 255, 255));
        picture.save(home.file(QString("Pictures/%1.png").arg(i)));
    }
    RandomSource random(seed);
    Choices c;
    {
        DisplayEngine engine(RunMode::Configure, random);
        EXPECT_TRUE(engine.startFolders());
        KivroSettings& s = engine.settings;
        s.LastDir = home.file("Pictures/");
        s.formats.ImageFormat = "*.png;";
        // All four display modes are enabled, so the six mode draws choose among them.
        s.SlideshowMode = "1111";
        s.AllowAlternativeTransitions = true;
        s.PileOfPixMaxRotate = 30;
        s.PileOfPixMaxBAndW = 50;
        engine.setMode(SourceMode::Folder);
        EXPECT_EQ(engine.controller.recordCount(), 8);

        engine.controller.setSlideshowMethod(PlayOrder::Method::Random);
        engine.controller.startPlayOrder();
        // Twelve steps run past the eight files into a second round; only the first eight names
        // are checked for uniqueness.
        for (int i = 0; i < 12; ++i) {
            c.playOrder << QFileInfo(engine.controller.nextPlayFilename()).fileName();
            engine.controller.playNext();
        }
        for (int i = 0; i < 6; ++i) {
            engine.scheduler.resetDisplayMode();
            c.displayModes << modeNumber(engine.scheduler.currentDisplayMode());
        }
        HeadlessView view;
        for (int i = 0; i < 4; ++i) {
            c.alternatives << engine.transitions.chooseAlternative();
            engine.transitions.prepareTransition(view);
            engine.transitions.runTransition(view, 0, false);
            c.effects << view.engine.effect();
            c.patternSeeds << view.engine.setup().seed;
            // Each round stops the view's engine, so the next round starts from an idle engine.
            view.engine.stop();
        }
        for (int i = 0; i < 3; ++i) {
            // Piles for the first three pictures on an 800 x 600 area, drawn with the rotation and
            // black-and-white limits set above.
            const auto pile =
                engine.pile.createPileOfPixFile(home.file(QString("Pictures/%1.png").arg(i)), 800, 600);
            EXPECT_TRUE(pile);
            c.pilePlacements << pile.value.placed;
            c.piles << pile.value.canvas;
        }
    }
    MessageService::install(nullptr);
    return c;
}
} // namespace

// One seed makes one session: the same play order, display modes, effects and pile.
TEST(RandomReplay, EnginesWithTheSameSeedMakeTheSameChoices)
{
    // The first eight names must be eight distinct, non-empty file names.
    const Choices first = choicesWithSeed(4711);
    const QStringList firstRound = first.playOrder.mid(0, 8);
    EXPECT_EQ(QSet<QString>(firstRound.begin(), firstRound.end()).size(), 8)
        << firstRound.join(' ').toStdString();
    EXPECT_FALSE(firstRound.contains(QString()));
    // A second run with the same seed must match in every recorded list.
    EXPECT_TRUE(first == choicesWithSeed(4711));
    // Another seed must change the play order, effects and pile placements; display modes and
    // alternatives are not compared.
    const Choices other = choicesWithSeed(815);
    EXPECT_NE(other.playOrder, first.playOrder);
    EXPECT_NE(other.effects, first.effects);
    EXPECT_NE(other.pilePlacements, first.pilePlacements);
}

TEST(RandomReplay, DrawsStayInRangeAndFollowTheSeed)
{
    RandomSource a(7), b(7);
    // 10000 draws over 10 values give about 1000 each; requiring more than 800 allows for spread.
    QList<int> seen(10, 0);
    for (int i = 0; i < 10000; ++i) {
        // a(10) draws in 0..9, and b must give the same value at every step.
        const int v = a(10);
        ASSERT_EQ(v, b(10));
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
        ++seen[v];
    }
    for (int count : seen)
        EXPECT_GT(count, 800); // about a thousand each
    // A range of one can only give 0, and a range of zero also gives 0.
    EXPECT_EQ(a(1), 0);
    EXPECT_EQ(a(0), 0);
}

TEST(RandomReplay, SeedComesFromTheEnvironmentWhenItIsANumber)
{
    struct Case
    {
        const char* value;
        std::optional<quint32> seed;
    };
    // Surrounding spaces are accepted; 4294967295 is the largest quint32, while 4294967296, a
    // negative and letters are not read as a seed.
    const Case cases[] = {{"12345", 12345u},    {"4294967295", 4294967295u},
                          {" 42 ", 42u},        {"4294967296", std::nullopt},
                          {"-1", std::nullopt}, {"abc", std::nullopt}};
    // The variable is saved and afterwards restored, or unset when it did not exist before.
    const QByteArray saved = qgetenv("KIVRO_SEED");
    for (const Case& c : cases) {
        qputenv("KIVRO_SEED", c.value);
        if (c.seed) {
            EXPECT_EQ(RandomSource::seedFromEnvironment(), *c.seed) << c.value;
        } else {
            // Not a number: a fresh seed each time, so two are all but never the same.
            EXPECT_NE(RandomSource::seedFromEnvironment(), RandomSource::seedFromEnvironment()) << c.value;
        }
    }
    if (saved.isNull())
        qunsetenv("KIVRO_SEED");
    else
        qputenv("KIVRO_SEED", saved);
}
