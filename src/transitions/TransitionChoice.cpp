/*
 * Picks an effect by repeated uniform draws checked against a 249-character '0'/'1' selection
 * string, and turns a list of effect numbers into such a string. The random source is passed in,
 * so callers choose how draws are made.
 */
#include "TransitionChoice.h"

#include "TransitionCatalogue.h"

int TransitionChoice::chooseEffect(const QString& selection, const Random& random)
{
    constexpr int n = TransitionCatalogue::EffectCount;
    int chosen = 0;
    if (selection.size() == n) {
        for (int i = 0; i < Draws; ++i) {
            const int effect = random(n) + 1;
            if (selection.at(effect - 1) == u'1') chosen = effect;
        }
    }
    if (chosen == 0) chosen = random(n) + 1;
    return chosen;
}

bool TransitionChoice::chooseAlternative(bool allowed, const Random& random)
{
    return allowed && random(2) == 1;
}

bool TransitionChoice::isSelected(const QString& selection, int effect)
{
    return effect >= 1 && effect <= selection.size() && selection.at(effect - 1) == u'1';
}

QString TransitionChoice::selectionString(const QList<int>& effects)
{
    QString s(TransitionCatalogue::EffectCount, u'0');
    bool any = false;
    for (int e : effects) {
        if (e >= 1 && e <= TransitionCatalogue::EffectCount) {
            s[e - 1] = u'1';
            any = true;
        }
    }
    // A list with no valid number gives an empty string rather than 249 zeros, so chooseEffect
    // later treats that selection as any effect allowed.
    return any ? s : QString();
}
