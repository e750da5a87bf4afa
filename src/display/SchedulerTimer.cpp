/*
 * Backs the scheduler's timer with a precise QTimer that forwards each timeout to onTimeout and
 * starts with the stored interval.
 */
#include "SchedulerTimer.h"

QtSchedulerTimer::QtSchedulerTimer(QObject* parent) : QObject(parent)
{
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
        if (onTimeout) onTimeout();
    });
}

void QtSchedulerTimer::setEnabled(bool on)
{
    if (on == timer_.isActive()) return;
    if (on)
        timer_.start(interval_);
    else
        timer_.stop();
}
