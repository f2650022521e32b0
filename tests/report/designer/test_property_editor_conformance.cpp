// The designer's property editors: one conformance suite every registered kind passes (its
// row, attributes, values, drawing, dialogs that change nothing on Cancel, refused text that
// changes nothing), then units, datasets and fields, and script event handlers.
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/Bitmaps.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxBands.h"
#include "report/core/frxDialogPage.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxObjects.h"
#include "report/designer/frxCodeUtils.h"
#include "report/designer/frxDesignerPropertyEditors.h"
#include "report/designer/frxEditFormat.h"
#include "report/designer/frxEditMemo.h"
#include "report/designer/frxSyntaxMemo.h"
#include "report/output/frxDialogControls.h"
#include "tests/report/designer/DesignerFixture.h"
#include "tests/report/designer/ObjectEditorFixture.h"

namespace {

using Attrs = TfrxEditorAttributes;

// Puts a memo, a master data band and a picture on the fixture's page, plus a list box and a bit
// button on a dialog page. This gives each editor kind in the tests a property to sit on.
class DesignerPropertyEditorTest : public CedTest {
protected:
    DesignerPropertyEditorTest() {
        Memo = new TfrxMemoView(Page);
        Memo->SetName("Memo1");
        Memo->SetText("Ahoj");
        Band = new TfrxMasterData(Page);
        Band->SetName("MasterData1");
        Picture = new TfrxPictureView(Page);
        Picture->SetName("Picture1");
        auto* dialog = new TfrxDialogPage(&Report);
        List = new TfrxListBoxControl(dialog);
        List->SetName("ListBox1");
        Glyph = new TfrxBitBtnControl(dialog);
        Glyph->SetName("BitBtn1");
    }
    // The row of a property (a sub-row when path is "Frame.Style").
    TfrxPropertyItem* Row(TfrxPropertyList* list, const std::string& path) {
        // substr(0, npos) keeps the whole path when there is no dot. With a dot, the part before
        // it finds the parent row and the rest is looked up in that row's sub-list. A parent
        // without a SubProperty gives nullptr.
        const size_t dot = path.find('.');
        TfrxPropertyItem* row = list->Find(path.substr(0, dot));
        if (!row || dot == std::string::npos) return row;
        return row->SubProperty ? row->SubProperty->Find(path.substr(dot + 1)) : nullptr;
    }
    TfrxMemoView* Memo;
    TfrxMasterData* Band;
    TfrxPictureView* Picture;
    TfrxListBoxControl* List;
    TfrxBitBtnControl* Glyph;
};

TEST_F(DesignerPropertyEditorTest, EveryDesignerEditorKeepsTheEditorContract) {
    const Attrs dialog{eaDialog, eaReadOnly}, list{eaValueList, eaMultiSelect},
        drawn{eaValueList, eaMultiSelect, eaOwnerDraw};
    // The dataset gives the DataSet and DataField rows values to list.
    AddDataSet("Zaci", {"Jmeno", "Trida"});
    const struct {
        TfrxComponent* Object;
        const char* Path;
        const char* Editor;
        Attrs Attributes;  // empty: the float editor's own
    } cases[] = {
        {Memo, "Memo", "TfrxMemoProperty", dialog},
        {Memo, "Frame", "TfrxFrameProperty", dialog},
        {Memo, "Frame.Style", "TfrxFrameStyleProperty", drawn},
        {Picture, "Picture", "TfrxPictureProperty", dialog},
        {Glyph, "Glyph", "TfrxBitmapProperty", dialog},
        {List, "Items", "TfrxStringsProperty", dialog},
        {Memo, "DataSet", "TfrxDataSetProperty", list},
        {Memo, "DataField", "TfrxDataFieldProperty", list},
        {Memo, "OnBeforePrint", "TfrxEventProperty", list},
        {Memo, "Left", "TfrxLocSizeXProperty", {}},
        {Memo, "Top", "TfrxLocSizeYProperty", {}},
        {Memo, "Width", "TfrxLocSizeXProperty", {}},
        {Memo, "Height", "TfrxLocSizeYProperty", {}},
        {Band, "ColumnWidth", "TfrxLocSizeXProperty", {}},
        {Band, "ColumnGap", "TfrxLocSizeXProperty", {}},
        {Page, "PaperWidth", "TfrxPaperXProperty", {}},
        {Page, "PaperHeight", "TfrxPaperYProperty", {}},
        {Page, "LeftMargin", "TfrxPaperXProperty", {}},
        {Page, "RightMargin", "TfrxPaperXProperty", {}},
        {Page, "TopMargin", "TfrxPaperYProperty", {}},
        {Page, "BottomMargin", "TfrxPaperYProperty", {}},
        {Memo, "BrushStyle", "TfrxBrushProperty", drawn},
        {Memo, "DisplayFormat", "TfrxDisplayFormatProperty", Attrs{eaDialog, eaMultiSelect, eaReadOnly}},
        {Memo, "WordWrap", "TfrxBooleanProperty", drawn},
    };
    // One 200 × 20 bitmap is reused by every drawing editor for its 200 × 16 rectangles.
    TBitmap canvas;
    canvas.SetSize(200, 20);
    TListBox box(nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        // Each case gets a fresh property list bound to its object, so no editor state carries
        // over from the previous case.
        TfrxPropertyList rows(Designer.get());
        rows.SetComponent(c.Object);
        TfrxPropertyItem* row = Row(&rows, c.Path);
        ASSERT_NE(row, nullptr);
        TfrxPropertyEditor* e = row->Editor;
        EXPECT_EQ(e->ClassName(), c.Editor);
        const Attrs attributes = e->GetAttributes();
        // Attributes are compared only when the table gives a set. The set that is read still
        // decides which parts of the contract are checked below.
        if (!c.Attributes.Empty()) {
            EXPECT_EQ(attributes, c.Attributes);
        }
        const std::string shown = e->GetValue();
        if (attributes.Contains(eaValueList)) {
            EXPECT_NO_THROW(e->GetValues());
        }
        if (attributes.Contains(eaOwnerDraw)) {
            e->ItemHeight = 16;
            // ItemHeight is set before drawing. The current value is drawn first; then each value
            // from GetValues is copied into the list box and drawn as a list item.
            EXPECT_NO_THROW(e->DrawValue(canvas.Canvas(), Rect(0, 0, 200, 16)));
            e->GetValues();
            box.GetItems()->Assign(e->Values());
            for (int i = 0; i < box.GetItems()->Count(); ++i)
                EXPECT_NO_THROW(e->DrawListItem(&box, i, Rect(0, 0, 200, 16), TOwnerDrawState{}));
        }
        if (attributes.Contains(eaDialog)) {
            // Cancelled (or no window installed): nothing changes.
            EXPECT_FALSE(e->Edit());
            EXPECT_EQ(e->GetValue(), shown);
        }
        if (!attributes.Contains(eaReadOnly)) {
            // What is shown is accepted back unchanged; refused text changes nothing.
            EXPECT_NO_THROW(e->SetValue(shown));
            EXPECT_EQ(e->GetValue(), shown);
            // A nonsense text may be accepted. Only when it throws is the value checked to be
            // unchanged.
            try {
                e->SetValue("§ nesmysl §");
            } catch (const Exception&) {
                EXPECT_EQ(e->GetValue(), shown);
            }
        }
    }
}

TEST_F(DesignerPropertyEditorTest, SwatchesShowTheValueTheyStandFor) {
    TfrxPropertyList rows(Designer.get());
    rows.SetComponent(Memo);
    // Each case: the row, its value, a point of the swatch and whether it is black there.
    const struct {
        const char* Path;
        const char* Value;
        int X, Y;
        bool Black;
    } cases[] = {
        {"WordWrap", "True", 3, 6, true},  // the tick
        {"WordWrap", "False", 3, 6, false}, {"BrushStyle", "bsSolid", 5, 8, true},
        {"BrushStyle", "bsClear", 5, 8, false}, {"Frame.Style", "fsSolid", 10, 7, true},  // the sample line
        {"Frame.Style", "fsDouble", 10, 6, false},  // two thin lines with a gap between
    };
    for (const auto& c : cases) {
        TfrxPropertyItem* row = rows.Find(c.Path);
        // Find only takes top-level names, so the Style row is reached through Frame's sub-list
        // and replaces the first result.
        if (std::string(c.Path) == "Frame.Style") row = rows.Find("Frame")->SubProperty->Find("Style");
        ASSERT_NE(row, nullptr) << c.Path;
        TfrxPropertyEditor* e = row->Editor;
        e->SetValue(c.Value);
        e->ItemHeight = 16;
        // The bitmap is filled white first, so black at (X, Y) can only come from DrawValue.
        TBitmap b;
        b.SetSize(120, 16);
        b.Canvas()->Brush()->SetColor(clWhite);
        b.Canvas()->FillRect(Rect(0, 0, 120, 16));
        e->DrawValue(b.Canvas(), Rect(0, 0, 120, 16));
        EXPECT_EQ(b.GetPixel(c.X, c.Y) == clBlack, c.Black) << c.Path << " " << c.Value;
    }
}

TEST_F(DesignerPropertyEditorTest, HiddenPropertiesStayOutOfTheInspector) {
    const std::pair<TfrxComponent*, std::vector<const char*>> cases[] = {
        {Page, {"Bin", "BinOtherPages", "ColumnWidth", "ColumnPositions", "PaperSize", "DataSetName", "HGuides"}},
        {Band, {"Vertical", "DataSetName"}},
        {Memo, {"DataSetName", "GroupIndex"}},
    };
    for (const auto& [object, names] : cases) {
        TfrxPropertyList rows(Designer.get());
        rows.SetComponent(object);
        for (const char* name : names) EXPECT_EQ(rows.Find(name), nullptr) << object->GetName() << "." << name;
    }
    TfrxPropertyList rows(Designer.get());
    rows.SetComponent(Memo);
    // Font's sub-list hides Height but keeps Size.
    TfrxPropertyItem* font = rows.Find("Font");
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->SubProperty, nullptr);
    EXPECT_EQ(font->SubProperty->Find("Height"), nullptr);
    EXPECT_NE(font->SubProperty->Find("Size"), nullptr);
}

TEST_F(DesignerPropertyEditorTest, DatasetAndFieldRowsRewriteABoundMemo) {
    TCedDataSet* zaci = AddDataSet("Zaci", {"Jmeno", "Trida"});
    AddDataSet("Ucitele", {"Prijmeni"});
    TfrxPropertyList rows(Designer.get());
    rows.SetComponent(Memo);
    TfrxPropertyEditor* ds = rows.Find("DataSet")->Editor;
    TfrxPropertyEditor* field = rows.Find("DataField")->Editor;
    // Memo starts with no dataset; this is the text its row shows for that.
    EXPECT_EQ(ds->GetValue(), "(Nepřiřazeno)");
    // Without a dataset only the field name changes.
    field->SetValue("Jmeno");
    EXPECT_EQ(Memo->DataField, "Jmeno");
    EXPECT_EQ(Memo->GetText(), "Ahoj");
    // The inner catch checks the message, then rethrows so EXPECT_THROW still sees the exception.
    // Rodice is neither of the two datasets that were added.
    EXPECT_THROW(
        {
            try {
                ds->SetValue("Rodice");
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), "Neplatná hodnota vlastnosti");
                throw;
            }
        },
        Exception);
    EXPECT_EQ(Memo->GetDataSet(), nullptr);
    ds->SetValue("zaci");  // the alias is found whatever its case
    EXPECT_EQ(Memo->GetDataSet(), zaci);
    // Binding rewrites the text from the field set earlier: the dataset name, a dot and the quoted
    // field, all in brackets.
    EXPECT_EQ(Memo->GetText(), "[Zaci.\"Jmeno\"]");
    EXPECT_EQ(ds->GetValue(), "Zaci");
    field->GetValues();
    // The field list holds the two fields of Zaci, Jmeno and Trida.
    EXPECT_EQ(field->Values()->Count(), 2);
    field->SetValue("Trida");
    EXPECT_EQ(Memo->GetText(), "[Zaci.\"Trida\"]");
    ds->SetValue("");
    EXPECT_EQ(Memo->GetDataSet(), nullptr);
    ds->GetValues();
    // With the memo unbound, the list offers both datasets, Zaci and Ucitele.
    EXPECT_EQ(ds->Values()->Count(), 2);
}

TEST_F(DesignerPropertyEditorTest, DisplayFormatRowGoesToEverySelectedTextObject) {
    auto* other = new TfrxMemoView(Page);
    other->SetName("Memo2");
    // Both memos are selected, but the list is bound to Memo only; the chosen format still has to
    // reach both.
    Select({Memo, other});
    TfrxPropertyList rows(Designer.get());
    rows.SetComponent(Memo);
    AnswerWith<TfrxFormatEditorForm>([](TfrxFormatEditorForm* f) {
        // The handlers are called by hand after each SetItemIndex. Category 2 with its first
        // format gives fkDateTime with "mm.dd.yyyy", per the checks below.
        f->CategoryLB->SetItemIndex(2);
        f->CategoryLBClick(nullptr);
        f->FormatLB->SetItemIndex(0);
        f->FormatLBClick(nullptr);
        PressControl(f->OkB);
    });
    EXPECT_TRUE(rows.Find("DisplayFormat")->Editor->Edit());
    for (TfrxMemoView* m : {Memo, other}) {
        EXPECT_EQ(m->GetDisplayFormat()->Kind, fkDateTime);
        EXPECT_EQ(m->GetDisplayFormat()->FormatStr, "mm.dd.yyyy");
    }
}

TEST_F(DesignerPropertyEditorTest, MemoRowKeepsTheBoundField) {
    Memo->DataField = "Jmeno";
    TfrxPropertyList rows(Designer.get());
    rows.SetComponent(Memo);
    // The memo text is replaced while DataField is set; the field name must survive the edit.
    AnswerWith<TfrxMemoEditorForm>([](TfrxMemoEditorForm* f) {
        f->Memo->SetText("Nový text");
        PressControl(f->OkB);
    });
    EXPECT_TRUE(rows.Find("Memo")->Editor->Edit());
    EXPECT_EQ(Memo->GetMemo()->Strings(0), "Nový text");
    EXPECT_EQ(Memo->DataField, "Jmeno");
}

// --- units and event handlers, in the designer window ------------------------------------------

class DesignerUnitsTest : public DesignerTest {
protected:
    // Binds the list to the object and returns the named row's editor; a missing row fails the
    // test here.
    TfrxPropertyEditor* Editor(TfrxPropertyList& rows, TfrxComponent* object, const char* name) {
        rows.SetComponent(object);
        TfrxPropertyItem* row = rows.Find(name);
        EXPECT_NE(row, nullptr) << name;
        return row->Editor;
    }
};

TEST_F(DesignerUnitsTest, LengthsShowAndReadInTheDesignersUnits) {
    TfrxReportPage* page = AddPage("Page1");
    page->SetPaperSize(DMPAPER_A4);
    auto* memo = new TfrxMemoView(page);
    memo->SetName("Memo1");
    Open();
    // FloatToStr(0.5) gives "0", the decimal mark, then "5", so character 1 is the mark. The
    // expected texts therefore follow the locale.
    const std::string dec = FloatToStr(0.5).substr(1, 1);  // the locale's decimal mark
    const struct {
        int Units;
        const char* Row;
        bool OnPage;
        double Stored;  // pixels or millimetres
        std::string Shown;
    } shown[] = {
        {0, "Left", false, 100, "2" + dec + "65"},
        {2, "Left", false, 100, "100"},
        {3, "Width", false, 96, "10"},
        {3, "Height", false, 34, "2"},
        {0, "PaperWidth", true, 210, "21"},
        {1, "PaperWidth", true, 210, "8" + dec + "27"},
        {2, "PaperWidth", true, 210, "793" + dec + "70"},
    };
    // In unit 0, Left at 100 px shows as 100 / 96 × 2.54 = 2.65 cm. In unit 1, PaperWidth 210 mm
    // is 210 / 25.4 = 8.27 in, and in unit 2 it is 8.27 × 96 = 793.70.
    for (const auto& c : shown) {
        Form->Units = c.Units;
        TfrxPropertyList rows(Form.get());
        TfrxPropertyEditor* e = Editor(rows, c.OnPage ? static_cast<TfrxComponent*>(page) : memo, c.Row);
        // SetFloatValue stores the raw value (pixels or millimetres); GetValue then converts it
        // into Form->Units.
        e->SetFloatValue(c.Stored);
        EXPECT_EQ(e->GetValue(), c.Shown) << c.Row << " in units " << c.Units;
    }
    Form->Units = 1;
    // Both decimal marks are accepted: 2,5 or 2.5 inches is 2.5 × 96 = 240 pixels.
    for (const char* typed : {"2,5", "2.5"}) {
        TfrxPropertyList rows(Form.get());
        TfrxPropertyEditor* e = Editor(rows, memo, "Width");
        e->SetValue(typed);
        EXPECT_DOUBLE_EQ(memo->GetWidth(), 240) << typed;
    }
    TfrxPropertyList rows(Form.get());
    TfrxPropertyEditor* width = Editor(rows, memo, "Width");
    // A word is refused with EConvertError, and the width keeps its 240.
    EXPECT_THROW(width->SetValue("dva"), EConvertError);
    EXPECT_DOUBLE_EQ(memo->GetWidth(), 240);
}

TEST_F(DesignerUnitsTest, EventRowCreatesItsHandlerBeforeNamingIt) {
    TfrxReportPage* page = AddPage("Page1");
    auto* memo = new TfrxMemoView(page);
    memo->SetName("Memo1");
    Open();
    TfrxPropertyList rows(Form.get());
    TfrxPropertyEditor* e = Editor(rows, memo, "OnBeforePrint");
    // With no handler named, Edit names it from the object and event, adds it to the script and
    // returns true.
    EXPECT_TRUE(e->Edit());
    EXPECT_EQ(memo->OnBeforePrint, "Memo1OnBeforePrint");
    EXPECT_GE(frxLocateEventHandler(Form->GetCode(), Report.ScriptLanguage, "Memo1OnBeforePrint"), 0);
    e->GetValues();
    EXPECT_GE(e->Values()->IndexOf("Memo1OnBeforePrint"), 0);
    // Named and present: the caret goes to it, nothing changes.
    const int lines = Form->GetCode()->Count();
    EXPECT_FALSE(e->Edit());
    EXPECT_EQ(Form->GetCode()->Count(), lines);
    // Named but absent from the script: the handler is made.
    memo->OnBeforePrint = "Chybi";
    EXPECT_TRUE(e->Edit());
    EXPECT_GE(frxLocateEventHandler(Form->GetCode(), Report.ScriptLanguage, "Chybi"), 0);
    // No main block: nothing is named.
    memo->OnBeforePrint = "";
    Form->GetCode()->SetText("// prázdný skript");
    EXPECT_THROW(e->Edit(), Exception);
    EXPECT_EQ(memo->OnBeforePrint, "");
}

}  // namespace
