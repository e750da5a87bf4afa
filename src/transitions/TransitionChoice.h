#pragma once

#include <functional>

#include <QList>
#include <QString>

// Which effect a new picture gets, and the selection string that records the user's choice:
// 249 characters, "1" at the number of each selected effect.
class TransitionChoice
{
public:
    // R(n): a uniform integer 0..n-1.
    using Random = std::function<int(int n)>;

    static constexpr int Draws = 2000;

    // 2000 draws over 1..249, the last one that hits a selected effect wins; with no hit, or a
    // selection of any length but 249, any effect 1..249 (the unlisted fades included).
    static int chooseEffect(const QString& selection, const Random& random);
    // A fair draw when alternatives are allowed, never otherwise.
    static bool chooseAlternative(bool allowed, const Random& random);

    // Whether effect n is selected by a stored string; positions past its end are not.
    static bool isSelected(const QString& selection, int effect);
    // The string for a set of effects; empty when the set is.
    static QString selectionString(const QList<int>& effects);
};
