#pragma once

// Requests that arrive while a transition runs, kept by the session until the transition is
// over: the screen-saver window and the scheduler ask for a step or the end, the scheduler takes
// the step, and the transition layer ends a running transition while any request waits.
class TransitionRequests
{
public:
    enum class Step : unsigned char
    {
        None,
        Previous,
        Next
    };

    // A previous step asked for wins over a next one asked for before or after it.
    void requestStep(bool previous)
    {
        if (previous)
            step_ = Step::Previous;
        else if (step_ == Step::None)
            step_ = Step::Next;
    }
    Step stepRequested() const { return step_; }
    void clearStepRequest() { step_ = Step::None; }
    Step takeStepRequest()
    {
        const Step step = step_;
        step_ = Step::None;
        return step;
    }

    void requestClose() { closeRequested_ = true; }
    void clearCloseRequest() { closeRequested_ = false; }
    bool closeRequested() const { return closeRequested_; }

    // Whether a running transition is to end at its next frame.
    bool endsTransition() const { return closeRequested_ || step_ != Step::None; }

    // The next picture comes in without a transition.
    void skipNextTransition() { skipTransition_ = true; }
    bool nextTransitionSkipped() const { return skipTransition_; }
    bool takeSkipTransition()
    {
        const bool skip = skipTransition_;
        skipTransition_ = false;
        return skip;
    }

private:
    Step step_ = Step::None;
    bool closeRequested_ = false;
    bool skipTransition_ = false;
};
