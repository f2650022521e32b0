#pragma once
// The smallest report the exports and the preview have something to show of: one A4 page whose
// one band, printed once, holds one memo.

#include <algorithm>
#include <string>

#include "report/core/frxBands.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"

// Builds it into report, the memo width × height pixels at the band's top left; returns the memo.
inline TfrxMemoView* BuildOneMemoReport(
    TfrxReport& report, const std::string& text = "Žák: Jiří Novák", int width = 400, int height = 20) {
    auto* page = new TfrxReportPage(&report);
    page->SetName("Page1");
    page->SetPaperSize(9);
    auto* band = new TfrxMasterData(page);
    band->SetName("MasterData1");
    band->SetBounds(0, 0, 718, std::max(40, height));
    band->SetRowCount(1);
    auto* memo = new TfrxMemoView(band);
    memo->SetName("Memo1");
    memo->SetBounds(0, 0, width, height);
    memo->SetText(text);
    return memo;
}
