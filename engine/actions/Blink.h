#pragma once

#include "actions/ActionInterval.h"

namespace engine {

// Shows and hides its target a number of times; each blink is hidden in its first half and
// shown in its second. Ended or stopped early, the target gets back the visibility it had.
class Blink : public ActionInterval {
public:
    // Null, with a log line, for a negative number of blinks.
    static Blink* create(float duration, int blinks);
    virtual bool initWithDuration(float duration, int blinks);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Blink* clone() const override;
    // Blinking looks the same both ways round.
    Blink* reverse() const override { return clone(); }

protected:
    Blink() = default;

private:
    int _blinks = 0;
    bool _originalVisible = true;
};

}  // namespace engine
