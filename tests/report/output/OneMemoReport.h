#pragma once
// The smallest report the exports and the preview have something to show of: one A4 page whose
// one band, printed once, holds one memo.

#include <algorithm>
#include <string>

#include "report/core/frxBands.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"

// Adds page n (named PageN) to report: A4 with margins of 10 mm, and one band (MasterDataN), printed
// once, `height` pixels tall; returns the band.
inline TfrxMasterData* AddBandPage(TfrxReport& report, int n, int height) {
    const std::string s = std::to_string(n);
    auto* page = new TfrxReportPage(&report);
    page->SetName("Page" + s);
    page->SetPaperSize(9);
    page->LeftMargin = page->TopMargin = page->RightMargin = page->BottomMargin = 10;
    auto* band = new TfrxMasterData(page);
    band->SetName("MasterData" + s);
    band->SetBounds(0, 0, 718, height);
    band->SetRowCount(1);
    return band;
}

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
