/*
 * A modal chooser for one subject name: a bold prompt, a grid listing the "Nazev" column of
 * DM.DSPredmety, and a default OK button. In this document its only caller is TFVys::FillSubjects,
 * which acts only on mrOk and then reads the subject list's current row.
 */
#include "app/UFSelProskrt.h"

#include "app/Glyphs.h"

KAROMIL_IMPLEMENT_CLASS(TFSelProskrt, TForm)

TFSelProskrt::TFSelProskrt(TComponent* owner) : TForm(owner) {
    TFormLoader l(this);
    SetName(UniqueFormName(owner, "FSelProskrt"));
    SetCaption("FSelProskrt");
    SetBounds(0, 0, 606, 520);
    SetColor(clBtnFace);
    SetPosition(poOwnerFormCenter);
    GetFont()->SetName("Arial");
    GetFont()->SetHeight(-15);

    Label1 = l.Add<TLabel>("Label1", this);
    Label1->SetLeft(24);
    Label1->SetTop(16);
    Label1->SetCaption("Vyberte text pro PROŠKRTNUTÍ předmětu");
    Label1->SetParentFont(false);
    Label1->GetFont()->SetName("Arial");
    Label1->GetFont()->SetHeight(-20);
    Label1->GetFont()->SetStyle(TFontStyles{fsBold});

    DBGrid1 = l.Add<TDBGrid>("DBGrid1", this);
    DBGrid1->SetBounds(24, 56, 260, 400);
    DBGrid1->SetOptions(BrowseGridOptions());
    DBGrid1->SetTabStop(true);
    TColumn* nazev = DBGrid1->AddColumn();
    nazev->SetFieldName("Nazev");
    nazev->Title()->Caption = "Název";
    nazev->SetWidth(194);
    nazev->GetFont()->SetName("Arial");
    nazev->GetFont()->SetHeight(-17);
    // The grid gets its data source by name when the loader finishes. Until l.Finish runs, the
    // grid has no source.
    l.Reference(
        DBGrid1, "DM.DSPredmety", [this](TComponent* c) { DBGrid1->SetDataSource(static_cast<TDataSource*>(c)); });

    BitBtn1 = l.Add<TBitBtn>("BitBtn1", this);
    BitBtn1->SetBounds(320, 400, 160, 40);
    BitBtn1->SetCaption("Vložit");
    BitBtn1->SetDefault(true);
    // Pressing this button, or Enter since it is the default, ends ShowModal with mrOk. That is
    // the only result FillSubjects acts on.
    BitBtn1->SetModalResult(mrOk);
    BitBtn1->SetTabStop(true);
    SetButtonGlyph(BitBtn1, TAppGlyph::Ok);
    // Focus starts in the grid, so the arrow keys move the subject row at once. This reference,
    // like the grid's data source, is also resolved in l.Finish.
    l.Reference(this, "DBGrid1", [this](TComponent* c) { SetActiveControl(static_cast<TWinControl*>(c)); });

    l.Finish();
}
