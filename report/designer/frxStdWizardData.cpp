// The wizard's built-in sample report and style sheet, in the report library's stored formats
// (a report file and a style-sheet file). The sample is what the style step's preview draws:
// a title, a header line with two column headers, one group of three rows and its footer.
// Colours are 32-bit colour values (536870911 is transparent); Font.Style 1 is bold; Frame.Typ
// 8 is the bottom line, 4 the top line.

#include "report/designer/frxStdWizard.h"

// Returns a raw string literal with static storage, so the pointer stays valid for the whole run
// and the caller must not free it. The page has only memo objects at fixed positions and no bands
// or datasets, so the sample looks the same whatever dataset the wizard has chosen. Every memo
// names its look by Style, using the same six item names as each set in frxWizardStyleSheetText.
// Memo2, the "Header line", shares Top 36 and Height 20 with both header memos. The second column
// starts at 137.74799, which is the first column's width of 126.96846 plus a gap of about 10.78.
const char* frxWizardSampleReportText() {
    return R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport Name="">
<TfrxReportPage Name="Page1">
<TfrxMemoView Name="Memo1" Left="0" Top="0" Width="439.65337" Height="26" HAlign="haCenter" Memo.Text="Odběratelé" Style="Title" VAlign="vaCenter"/>
<TfrxMemoView Name="Memo2" Left="0" Top="36" Width="253" Height="20" Style="Header line"/>
<TfrxMemoView Name="Memo3" Left="0" Top="36" Width="126.96846" Height="20" Memo.Text="Firma" Style="Header"/>
<TfrxMemoView Name="Memo4" Left="137.74799" Top="36" Width="126.2047" Height="20" Memo.Text="Adresa" Style="Header"/>
<TfrxMemoView Name="Memo5" Left="0" Top="60.47248" Width="264.5671" Height="26.45671" Memo.Text="Praha" Style="Group header" VAlign="vaCenter"/>
<TfrxMemoView Name="Memo6" Left="0" Top="92" Width="126.96846" Height="20" Memo.Text="Alfa s.r.o." Style="Data"/>
<TfrxMemoView Name="Memo7" Left="137.74799" Top="92" Width="126.2047" Height="20" Memo.Text="Dlouhá 12" Style="Data"/>
<TfrxMemoView Name="Memo8" Left="0" Top="112" Width="126.96846" Height="20" Memo.Text="Beta a.s." Style="Data"/>
<TfrxMemoView Name="Memo9" Left="137.74799" Top="112" Width="126.2047" Height="20" Memo.Text="Krátká 3" Style="Data"/>
<TfrxMemoView Name="Memo10" Left="0" Top="132" Width="126.96846" Height="20" Memo.Text="Gama v.o.s." Style="Data"/>
<TfrxMemoView Name="Memo11" Left="137.74799" Top="132" Width="126.2047" Height="20" Memo.Text="Nová 45" Style="Data"/>
<TfrxMemoView Name="Memo12" Left="0" Top="157.98423" Width="264.47248" Height="18" Memo.Text="Počet: 3" Style="Group footer"/>
</TfrxReportPage>
</TfrxReport>
)";
}

const char* frxWizardStyleSheetText() {
    return R"(<?xml version="1.0" encoding="utf-8"?>
<stylesheet>
<style Name="VuzoVaruza">
<item Name="Title" Color="8388608" Font.Color="16777215" Font.Height="-16" Font.Style="1"/>
<item Name="Header" Color="536870911" Font.Color="128" Font.Style="1"/>
<item Name="Group header" Color="15790320" Font.Style="1"/>
<item Name="Data" Color="536870911"/>
<item Name="Group footer" Color="536870911" Font.Style="1"/>
<item Name="Header line" Color="536870911" Frame.Typ="8" Frame.Width="2"/>
</style>
<style Name="Standard">
<item Name="Title" Color="536870911" Font.Height="-16" Font.Style="1"/>
<item Name="Header" Color="536870911" Font.Style="1"/>
<item Name="Group header" Color="536870911" Frame.Typ="8"/>
<item Name="Data" Color="536870911"/>
<item Name="Group footer" Color="536870911" Frame.Typ="4"/>
<item Name="Header line" Color="536870911" Frame.Typ="8" Frame.Width="2"/>
</style>
<style Name="Soft gray">
<item Name="Title" Color="14211288" Font.Height="-16" Font.Style="1"/>
<item Name="Header" Color="15790320" Font.Style="1"/>
<item Name="Group header" Color="15790320" Font.Style="1"/>
<item Name="Data" Color="536870911" Font.Style="0"/>
<item Name="Group footer" Color="536870911" Frame.Typ="4"/>
<item Name="Header line" Color="536870911" Frame.Width="2"/>
</style>
<style Name="Corporate">
<item Name="Title" Color="0" Font.Color="16777215" Font.Height="-16" Font.Style="1"/>
<item Name="Header" Color="0" Font.Color="16777215" Font.Style="1"/>
<item Name="Group header" Color="52479" Font.Style="1"/>
<item Name="Data" Color="536870911"/>
<item Name="Group footer" Color="536870911" Font.Style="1"/>
<item Name="Header line" Color="536870911" Frame.Width="2"/>
</style>
</stylesheet>
)";
}
