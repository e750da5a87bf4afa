#pragma once

#include <QImage>

class TransitionEngine;

// What the transition layer needs of a view that shows pictures through transitions: its
// engine, the picture it shows now at its own size, and the switch that holds back its repaint
// while a new picture is being put in.
class TransitionView
{
public:
    virtual ~TransitionView() = default;
    virtual TransitionEngine& transitionEngine() = 0;
    virtual QImage shownImage() const = 0;
    virtual void setRepaintSuspended(bool suspended) = 0;
};
