#include <string>

#include "app/frmCapture.h"
#include "capture/frmSetTime.h"
#include "platform/Numbers.h"
#include "platform/Runtime.h"
#include "resources/Texts.h"

using namespace platform;

void frmCapture::Timer1_Timer() {
    tickCount = ToInt16(tickCount + 1);
    SetCaption(texts::CountdownCaption(timerSeconds - tickCount));
    if (tickCount > timerSeconds - 3) Beep();
    // At or past the end: the dialog may have set 0 seconds, or lowered the length below the ticks
    // counted so far. Either way the picture is taken now, and the counter never runs on.
    if (tickCount >= timerSeconds) {
        tickCount = 0;
        CaptureScreen();
        Timer1.SetEnabled(false);
        SetCaption(texts::kTimerSetCaption);
    }
}
