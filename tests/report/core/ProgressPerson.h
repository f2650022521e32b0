// A person at a report's progress window: waits for it to show, then presses its "Zrušit" once,
// through the real button. Used by the tests that stop a running script by hand.
#pragma once

#include <string>

#include "platform/gui/ExtCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TestKit.h"
#include "report/core/frxProgress.h"
#include "report/core/frxReport.h"

class TProgressPerson {
public:
    explicit TProgressPerson(TfrxReport& report) {
        FTimer.SetInterval(100);
        FTimer.OnTimer = [this, &report](TObject*) {
            TfrxProgress* progress = report.ProgressForm();
            if (Clicked || !progress || !progress->GetVisible()) return;
            Caption = progress->CancelB->GetCaption();
            Clicked = true;
            TestKit::Click(progress->CancelB, TPoint{10, 10});
        };
        FTimer.SetEnabled(true);
    }
    ~TProgressPerson() { FTimer.SetEnabled(false); }
    TProgressPerson(const TProgressPerson&) = delete;
    TProgressPerson& operator=(const TProgressPerson&) = delete;

    bool Clicked = false;
    std::string Caption;  // the button's caption when it was pressed

private:
    TTimer FTimer;
};
