#pragma once

#include <QList>
#include <QString>

// The transition effects as the program numbers, names and groups them. The numbers are stored in
// the settings, so they never change.
class TransitionCatalogue
{
public:
    static constexpr int EffectCount = 249;
    static constexpr int GroupCount = 18; // listed groups, in the order of the effect list

    // Display name of effect n (1..249); empty for any other number.
    static QString name(int effect);
    // Index of the listed group of effect n (0..17), or -1 for the unlisted Fade Out / Fade In.
    static int group(int effect);
    // Heading of listed group g; "Unknown" for any other index.
    static QString groupName(int group);
    // Every listed effect in list order: group by group, ascending number within a group.
    static QList<int> listedEffects();
    // The set checked when transitions are switched off: every listed effect but the few that
    // look poor on photos.
    static bool isRecommended(int effect);
};
