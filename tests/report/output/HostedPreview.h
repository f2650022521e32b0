#pragma once
// A preview control as a window holds it: filling a shown 800 x 600 form and linked to the
// report, unlinked again before the form goes.

#include "platform/gui/Forms.h"
#include "platform/gui/TestKit.h"
#include "report/core/frxReport.h"
#include "report/output/frxPreview.h"

struct THostedPreview {
    explicit THostedPreview(TfrxReport& report) : Report(report) {
        Host.SetBounds(0, 0, 800, 600);
        Preview = new TfrxPreview(&Host);
        Preview->SetParent(&Host);
        Preview->SetAlign(alClient);
        TestKit::ShowAndActivate(&Host);
        Report.SetPreview(Preview);
        TestKit::ProcessEvents();
    }
    ~THostedPreview() { Report.SetPreview(nullptr); }
    THostedPreview(const THostedPreview&) = delete;
    THostedPreview& operator=(const THostedPreview&) = delete;

    TfrxReport& Report;
    TForm Host{nullptr};
    TfrxPreview* Preview = nullptr;  // owned by Host
};
