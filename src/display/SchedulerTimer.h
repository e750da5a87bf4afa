#pragma once

#include <functional>

#include <QObject>
#include <QTimer>

// A one-purpose timer of the scheduler (the step timer, the GIF frame timer). Setting the interval
// of an armed timer does not restart it; the new interval counts from the next arming.
class SchedulerTimer
{
public:
    virtual ~SchedulerTimer() = default;
    virtual void setInterval(int ms) = 0;
    virtual int interval() const = 0;
    virtual void setEnabled(bool on) = 0;
    virtual bool isEnabled() const = 0;
    std::function<void()> onTimeout;
};

class QtSchedulerTimer : public QObject, public SchedulerTimer
{
    Q_OBJECT
public:
    explicit QtSchedulerTimer(QObject* parent = nullptr);
    void setInterval(int ms) override { interval_ = ms; }
    int interval() const override { return interval_; }
    void setEnabled(bool on) override;
    bool isEnabled() const override { return timer_.isActive(); }

private:
    QTimer timer_;
    int interval_ = 1000;
};

// Fires only when a test says so.
class ManualSchedulerTimer : public SchedulerTimer
{
public:
    void setInterval(int ms) override { interval_ = ms; }
    int interval() const override { return interval_; }
    void setEnabled(bool on) override { enabled_ = on; }
    bool isEnabled() const override { return enabled_; }
    void fire()
    {
        if (enabled_ && onTimeout) onTimeout();
    }

private:
    int interval_ = 1000;
    bool enabled_ = false;
};
