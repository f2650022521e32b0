// Objects a page lends to a band of the engine for one output: a failing expression or event
// of theirs must leave them with their page, never freed with the band.

#include <gtest/gtest.h>

#include <string>

#include "platform/classes/Streams.h"
#include "platform/classes/StringList.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxOptions.h"
#include "report/core/frxPreviewPages.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/core/frxXML.h"

namespace {

// A page holding one text object outside any band, with the text and events given.
std::string LooseTextTemplate(const std::string& text, const std::string& events, const std::string& script) {
    // Script and text go through frxEscapeXML because both end up in attribute values, while
    // events are inserted as raw attributes, so callers pass them already quoted.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<TfrxReport Name=\"\" ScriptLanguage=\"PascalScript\" "
           "ScriptText.Text=\"" +
        frxEscapeXML(script) +
        "\"><TfrxReportPage Name=\"Page1\"><TfrxMemoView Name=\"Memo1\" Left=\"10\" Top=\"10\" Width=\"200\" "
        "Height=\"20\" " +
        events + " Memo.Text=\"" + frxEscapeXML(text) + "\"/></TfrxReportPage></TfrxReport>";
}

// Fails divides by a variable holding zero, so the error comes only when the handler runs; the
// empty main block lets the template load with no error.
const char* kFailing =
    "procedure Fails(Sender: TfrxComponent);\r\nvar i: Integer;\r\nbegin\r\n  i := 0;\r\n  i := 1 div i;\r\nend;\r\n"
    "begin\r\nend.";

TEST(LentObjects, AFailingLooseObjectStaysWithItsPage) {
    // Expression cases fail inside the memo's text and have no events; event cases keep plain text
    // so that only the named handler fails; the last case fails both ways at once.
    const struct {
        const char* Name;
        std::string Text, Events;
    } cases[] = {
        {"unknown variable", "[Trida]", ""},
        {"division by zero", "[1 div 0]", ""},
        {"unknown function", "[Neznama(1)]", ""},
        {"syntax", "[1 +]", ""},
        {"failing before-print event", "text", "OnBeforePrint=\"Fails\""},
        {"failing after-print event", "text", "OnAfterPrint=\"Fails\""},
        {"failing after-data event", "text", "OnAfterData=\"Fails\""},
        {"expression and event", "[Trida]", "OnBeforePrint=\"Fails\" OnAfterPrint=\"Fails\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TfrxReport report;
        // In silent mode failures go into ErrorList rather than a box, and the checks below read
        // that list.
        report.GetEngineOptions()->SilentMode = true;
        TStringStream s(LooseTextTemplate(c.Text, c.Events, kFailing));
        report.LoadFromStream(&s);
        ASSERT_EQ(report.ErrorList->Text(), "");
        // Twice: the second run meets what the first one left behind.
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            EXPECT_FALSE(report.PrepareReport());
            EXPECT_NE(report.ErrorList->Text(), "");
            auto* memo = dynamic_cast<TfrxMemoView*>(report.FindObject("Memo1"));
            ASSERT_NE(memo, nullptr);
            ASSERT_NE(memo->GetParent(), nullptr);
            // Page1 must hold the memo as its only child, so the memo was neither lost nor
            // attached a second time across the two runs.
            EXPECT_EQ(memo->GetParent()->GetName(), "Page1");
            EXPECT_EQ(memo->GetParent()->ChildCount(), 1);
        }
    }
}

// The same loose template with a working expression still prints, and afterwards the design memo
// is back on Page1.
TEST(LentObjects, AWorkingLooseObjectIsStillPrinted) {
    TfrxReport report;
    report.GetEngineOptions()->SilentMode = true;
    TStringStream s(LooseTextTemplate("[1 + 1]", "", "begin end."));
    report.LoadFromStream(&s);
    ASSERT_TRUE(report.PrepareReport()) << report.ErrorList->Text();
    ASSERT_EQ(report.PreviewPages()->GetCount(), 1);
    TfrxReportPage* prepared = report.PreviewPages()->GetPage(0);
    ASSERT_NE(prepared, nullptr);
    auto* shown = dynamic_cast<TfrxMemoView*>(prepared->FindObject("Memo1"));
    ASSERT_NE(shown, nullptr);
    // The brackets hold an expression, so the prepared copy shows its value, 2, rather than the
    // source text "[1 + 1]".
    EXPECT_EQ(shown->GetText(), "2");
    auto* memo = dynamic_cast<TfrxMemoView*>(report.FindObject("Memo1"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->GetParent()->GetName(), "Page1");
}

}  // namespace
