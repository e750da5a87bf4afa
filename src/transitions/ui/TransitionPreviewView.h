#pragma once

#include <QImage>
#include <QWidget>

#include "transitions/TransitionEngine.h"
#include "transitions/TransitionView.h"

// A view that shows one picture, fitted and centred on black, and animates picture changes
// through its transition engine.
class TransitionPreviewView : public QWidget, public TransitionView
{
    Q_OBJECT

public:
    explicit TransitionPreviewView(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }
    void clear();
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    TransitionEngine& transitionEngine() override { return engine_; }
    QImage shownImage() const override;
    void setRepaintSuspended(bool suspended) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TransitionEngine engine_;
    QImage picture_;
    int tag_ = 0;
    bool suspended_ = false;
};
