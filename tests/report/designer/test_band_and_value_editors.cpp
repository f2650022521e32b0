// The small editors of bands and values: the data band's dataset, a group's condition, lines
// of text, a picture and a frame.

#include <QDir>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <fstream>

#include "tests/report/designer/DesignerFixture.h"
#include "platform/classes/StringList.h"
#include "platform/gui/Bitmaps.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/GraphicsPrivate.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/ScopeGuard.h"
#include "report/core/frxBands.h"
#include "report/core/frxDataSet.h"
#include "report/core/frxObjects.h"
#include "report/core/frxPreviewPages.h"
#include "report/designer/frxDesgnPickers.h"
#include "report/designer/frxEditBand.h"
#include "report/designer/frxEditFrame.h"
#include "report/designer/frxEditGroup.h"
#include "report/designer/frxEditPicture.h"
#include "report/designer/frxEditStrings.h"
#include "tests/platform/gui/MetafileSamples.h"
#include "report/output/frxCtrls.h"

namespace {

// A dataset of the report that is no user dataset (the group editor lists only those).
class TableDataSet : public TfrxDataSet {
public:
    using TfrxDataSet::TfrxDataSet;
    void GetFieldList(TStrings* list) override { list->Assign(&Fields); }
    TStringList Fields;
};

class SmallEditorsTest : public DesignerTest {
protected:
    void SetUp() override { Page = AddPage("Page1"); }
    void TearDown() override { SetShowModalHook(nullptr); }
    TfrxDataSet* AddDataSet(const std::string& name, std::initializer_list<const char*> fields) {
        auto* ds = new TableDataSet(&Report);
        ds->SetUserName(name);
        for (const char* f : fields) ds->Fields.Add(f);
        Report.DataSets()->Add(ds);
        return ds;
    }
    // Shows the form modally; answer runs once it is up and closes it with its result.
    static TModalResult RunModal(TCustomForm& form, std::function<TModalResult(TCustomForm*)> answer) {
        SetShowModalHook([answer](TCustomForm* f) { f->SetModalResult(answer(f)); });
        auto unhook = OnScopeExit([] { SetShowModalHook(nullptr); });
        return form.ShowModal();
    }
    static void Shot(TControl* c, const char* name) {
        const QImage shot = TestKit::Grab(c);
        EXPECT_EQ(shot.width(), c->GetWidth());
        const QByteArray dir = qgetenv("KAROMIL_SHOT_DIR");
        if (dir.isEmpty()) return;
        QDir().mkpath(QString::fromUtf8(dir));
        shot.save(QString::fromUtf8(dir) + "/" + name);
    }
    TfrxReportPage* Page = nullptr;
};

TEST_F(SmallEditorsTest, DataBandEditorMapsEntriesToDatasetAndRowCount) {
    TfrxDataSet* vys = AddDataSet("Vys", {"Jmeno"});
    AddDataSet("Prefs", {"Skola"});
    auto* band = new TfrxMasterData(Page);
    band->SetRowCount(1);
    TfrxDataBandEditorForm form(nullptr);
    form.DataBand = band;
    EXPECT_EQ(form.GetCaption(), "Vybrat datovou sadu");
    // Opens on the single row; choosing a dataset writes RowCount 0.
    RunModal(form, [&](TCustomForm*) {
        const TStrings* items = form.DatasetsLB->GetItems();
        EXPECT_EQ(items->Count(), 4);
        EXPECT_EQ(items->Strings(0), "[nepřiřazeno]");
        EXPECT_EQ(items->Strings(1), "Jednoduchý řádek");
        EXPECT_EQ(items->Strings(2), "Prefs");  // sorted by name
        EXPECT_EQ(items->Strings(3), "Vys");
        EXPECT_EQ(form.DatasetsLB->GetItemIndex(), 1);
        form.DatasetsLB->SetItemIndex(3);
        return mrOk;
    });
    EXPECT_EQ(band->GetDataSet(), vys);
    EXPECT_EQ(band->GetRowCount(), 0);

    const struct {
        int Choice;
        TModalResult Result;
        TfrxDataSet* DataSet;
        int RowCount;
    } cases[] = {
        {1, mrCancel, vys, 0},  // Cancel leaves the band alone
        {1, mrOk, nullptr, 1},
        {0, mrOk, nullptr, 0},
    };
    for (const auto& c : cases) {
        int opened = -2;
        RunModal(form, [&](TCustomForm*) {
            opened = form.DatasetsLB->GetItemIndex();
            form.DatasetsLB->SetItemIndex(c.Choice);
            return c.Result;
        });
        EXPECT_EQ(band->GetDataSet(), c.DataSet) << c.Choice;
        EXPECT_EQ(band->GetRowCount(), c.RowCount) << c.Choice;
        EXPECT_GE(opened, 0);
    }
}

TEST_F(SmallEditorsTest, GroupEditorReadsAndBuildsTheCondition) {
    // The handlers themselves are under test: reading and building each kind of condition.
    AddDataSet("Vys", {"Jmeno", "Trida"});
    AddDataSet("Prefs", {"Skola"});
    auto* group = new TfrxGroupHeader(Page);
    TfrxGroupEditorForm form(nullptr);
    form.GroupHeader = group;
    const struct {
        const char* Condition;
        bool ByField;
        const char* DataSet;
        const char* Field;
        const char* Expression;
    } cases[] = {
        {"", true, "Vys", "", ""},  // the report's first dataset, no field yet
        {"Vys.\"Trida\"", true, "Vys", "Trida", ""}, {"<Vys.\"Trida\"> + 1", false, "", "", "<Vys.\"Trida\"> + 1"},
        {"Nikdo.\"Trida\"", false, "", "", "Nikdo.\"Trida\""},  // an unknown alias: as typed
    };
    for (const auto& c : cases) {
        group->Condition = c.Condition;
        form.ExpressionE->SetText("");
        form.DataFieldRB->SetChecked(true);
        form.FormShow();
        EXPECT_EQ(form.DataFieldRB->GetChecked(), c.ByField) << c.Condition;
        EXPECT_EQ(form.ExpressionE->GetEnabled(), !c.ByField) << c.Condition;
        if (c.ByField) {
            EXPECT_EQ(form.DataSetCB->GetText(), c.DataSet) << c.Condition;
            EXPECT_EQ(form.DataFieldCB->GetText(), c.Field) << c.Condition;
        } else {
            EXPECT_EQ(form.ExpressionE->GetText(), c.Expression) << c.Condition;
        }
    }
    // The field list follows the dataset.
    form.DataFieldRB->SetChecked(true);
    form.UpdateEnabled();
    form.DataSetCB->SetText("Vys");
    form.DataSetChanged();
    ASSERT_EQ(form.DataFieldCB->GetItems()->Count(), 2);
    EXPECT_EQ(form.DataFieldCB->GetItems()->Strings(1), "Trida");
    form.DataFieldCB->SetText("Trida");
    form.OutlineCB->SetChecked(true);
    form.StartNewPageCB->SetChecked(true);
    form.Apply();
    EXPECT_EQ(group->Condition, "Vys.\"Trida\"");
    EXPECT_EQ(group->OutlineText, "Vys.\"Trida\"");
    EXPECT_TRUE(group->StartNewPage);
    EXPECT_FALSE(group->KeepTogether);
}

TEST_F(SmallEditorsTest, GroupEditorRefusesAConditionWithoutNames) {
    // The handler itself is under test: the close query's refusal of each incomplete condition.
    AddDataSet("Vys", {"Jmeno"});
    auto* group = new TfrxGroupHeader(Page);
    group->Condition = "Vys.\"Jmeno\"";
    TfrxGroupEditorForm form(nullptr);
    form.GroupHeader = group;
    form.FormShow();
    const struct {
        bool ByField;
        const char* Field;
        const char* Expression;
        const char* Message;
    } cases[] = {
        {true, "", "", "Vyberte datovou sadu i pole, podle kterých se skupina dělí."},
        {false, "", "  ", "Zadejte výraz, podle kterého se skupina dělí."},
    };
    for (const auto& c : cases) {
        Boxes.clear();
        form.DataFieldRB->SetChecked(c.ByField);
        form.ExpressionRB->SetChecked(!c.ByField);
        form.DataFieldCB->SetText(c.Field);
        form.ExpressionE->SetText(c.Expression);
        form.SetModalResult(mrOk);
        EXPECT_FALSE(form.CloseQuery()) << c.Message;
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_NE(Boxes[0].find(c.Message), std::string::npos) << Boxes[0];
        form.Apply();
        EXPECT_EQ(group->Condition, "Vys.\"Jmeno\"");  // untouched
    }
    form.SetModalResult(mrNone);
}

TEST_F(SmallEditorsTest, StringsEditorClosesWithCtrlEnterAndEsc) {
    TfrxStringsEditorForm form(nullptr);
    EXPECT_EQ(form.GetCaption(), "Řádky textu");
    // The window's wiring: its two keys, typed in the lines, and its two buttons, clicked.
    const struct {
        const char* Name;
        std::function<void()> Press;
        TModalResult Result;
    } cases[] = {
        {"Ctrl+Enter", [] { TestKit::Key(Qt::Key_Return, Qt::ControlModifier); }, mrOk},
        {"Esc", [] { TestKit::Key(Qt::Key_Escape, Qt::NoModifier, "\x1b"); }, mrCancel},
        {"Enter", [] { TestKit::Key(Qt::Key_Return, Qt::NoModifier, "\r"); }, mrNone},  // a plain Enter: a new line
        {"OkB", [&] { PressControl(form.OkB); }, mrOk},
        {"CancelB", [&] { PressControl(form.CancelB); }, mrCancel},
    };
    for (const auto& c : cases) {
        form.SetModalResult(mrNone);
        TestKit::ShowAndActivate(&form);
        form.Memo->SetFocus();
        TestKit::ProcessEvents();
        c.Press();
        TestKit::ProcessEvents();
        EXPECT_EQ(form.GetModalResult(), c.Result) << c.Name;
    }
    EXPECT_NE(form.Memo->GetText().find('\n'), std::string::npos) << "the plain Enter is in the text";
    form.Hide();
    form.SetModalResult(mrNone);
    form.Memo->GetLines()->SetText("první\ndruhý\n");
    EXPECT_EQ(RunModal(form, [](TCustomForm*) { return mrOk; }), mrOk);
    EXPECT_EQ(form.Memo->GetLines()->Count(), 2);
    EXPECT_EQ(form.Memo->GetLines()->Strings(1), "druhý");
}

TEST_F(SmallEditorsTest, PictureEditorShowsSizeAndRefusesADamagedFile) {
    // The handlers themselves are under test: loading each kind of bad file and the clipboard refusal.
    TfrxPictureEditorForm form(nullptr);
    form.UpdateImage();
    EXPECT_EQ(form.StatusBar->GetPanels()->Items(0)->GetText(), "Prázdný");
    EXPECT_EQ(TfrxPictureEditorForm::PictureFilter(),
        "Obrázky (*.bmp *.jpg *.ico *.wmf *.emf)|*.bmp;*.jpg;*.jpeg;*.ico;*.wmf;*.emf|Všechny soubory|*.*");

    TempFolder dir;
    TBitmap big;
    big.SetSize(1600, 1200);
    big.SaveToFile(dir.File("velky.bmp"));
    ASSERT_TRUE(form.LoadPicture(dir.File("velky.bmp")));
    EXPECT_EQ(form.StatusBar->GetPanels()->Items(0)->GetText(), "1600 x 1200");
    EXPECT_TRUE(form.Image->GetStretch());
    TBitmap small;
    small.SetSize(40, 30);
    small.SaveToFile(dir.File("maly.bmp"));
    ASSERT_TRUE(form.LoadPicture(dir.File("maly.bmp")));
    EXPECT_FALSE(form.Image->GetStretch());

    // A damaged file, a file of no picture kind and a missing file: a message, the picture kept.
    { std::ofstream(dir.File("poskozeny.bmp"), std::ios::binary) << "BM\x10\0\0\0garbage"; }
    { std::ofstream(dir.File("text.txt")) << "nic"; }
    { std::ofstream(dir.File("poskozeny.jpg"), std::ios::binary) << "\xFF\xD8\xFF\xE0 not a jpeg"; }
    for (const char* bad : {"poskozeny.bmp", "text.txt", "poskozeny.jpg", "chybi.bmp"}) {
        Boxes.clear();
        EXPECT_FALSE(form.LoadPicture(dir.File(bad))) << bad;
        ASSERT_EQ(Boxes.size(), 1u) << bad;
        EXPECT_NE(Boxes[0].find("nelze načíst jako obrázek"), std::string::npos) << Boxes[0];
        EXPECT_EQ(form.Picture()->GetWidth(), 40) << bad;
    }

    // Copy, clear, paste back; a paste without a picture is refused.
    form.CopyBClick();
    form.ClearBClick();
    EXPECT_TRUE(form.Picture()->Empty());
    EXPECT_EQ(form.StatusBar->GetPanels()->Items(0)->GetText(), "Prázdný");
    form.PasteBClick();
    EXPECT_EQ(form.StatusBar->GetPanels()->Items(0)->GetText(), "40 x 30");
    Clipboard()->SetAsText("jen text");
    Boxes.clear();
    form.PasteBClick();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("Schránka neobsahuje obrázek."), std::string::npos);
    EXPECT_EQ(form.Picture()->GetWidth(), 40);
}

TEST_F(SmallEditorsTest, FrameEditorDispatchesEveryControlByTag) {
    // The handler itself is under test: its dispatch by the sender's Tag, the pickers' call-back tags included.
    TfrxFrameEditorForm form(nullptr);
    EXPECT_EQ(form.GetCaption(), "Ohraničení");
    TfrxFrame* f = form.Frame();
    form.UpdateControls();
    form.ButtonClick(form.FrameAllB);
    EXPECT_TRUE(form.FrameBottomB->GetDown());
    // The all-sides button followed by the bottom button leaves left, right and top.
    form.FrameBottomB->SetDown(false);
    form.ButtonClick(form.FrameBottomB);
    EXPECT_EQ(f->Typ, (TfrxFrameTypes{ftLeft, ftRight, ftTop}));
    form.ButtonClick(form.FrameNoB);
    EXPECT_TRUE(f->Typ.Empty());
    EXPECT_FALSE(form.FrameTopB->GetDown());
    form.FrameTopB->SetDown(true);
    form.ButtonClick(form.FrameTopB);
    EXPECT_EQ(f->Typ, TfrxFrameTypes{ftTop});

    // Width 0,5 from the list stores 0.5; a shadow width likewise.
    form.FrameWidthCB->SetItemIndex(1);
    form.ButtonClick(form.FrameWidthCB);
    EXPECT_DOUBLE_EQ(f->Width, 0.5);
    EXPECT_EQ(form.FrameWidthCB->GetText(), "0,5");
    form.ShadowWidthCB->SetText("7");
    form.ButtonClick(form.ShadowWidthCB);
    EXPECT_DOUBLE_EQ(f->ShadowWidth, 7);
    form.ShadowB->SetDown(true);
    form.ButtonClick(form.ShadowB);
    EXPECT_TRUE(f->DropShadow);

    // The pickers' call backs.
    TComponent picker(nullptr);
    form.PickedColor = clRed;
    picker.SetTag(int(TfrxFrameCommand::ColorPicked));
    form.ButtonClick(&picker);
    EXPECT_EQ(f->Color, clRed);
    form.PickedColor = clBlue;
    picker.SetTag(int(TfrxFrameCommand::ShadowColorPicked));
    form.ButtonClick(&picker);
    EXPECT_EQ(f->ShadowColor, clBlue);
    form.PickedStyle = fsDashDot;
    picker.SetTag(int(TfrxFrameCommand::StylePicked));
    form.ButtonClick(&picker);
    EXPECT_EQ(f->Style, fsDashDot);
    // A typed width that is no number, or negative, is refused on OK; the frame keeps its own.
    for (const char* bad : {"tlustá", "-1"}) {
        Boxes.clear();
        form.FrameWidthCB->SetText(bad);
        form.SetModalResult(mrOk);
        EXPECT_FALSE(form.CloseQuery()) << bad;
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_NE(Boxes[0].find("není platná šířka čáry"), std::string::npos) << Boxes[0];
        EXPECT_DOUBLE_EQ(f->Width, 0.5);
    }
    form.FrameWidthCB->SetText("2,5");
    EXPECT_TRUE(form.CloseQuery());
    EXPECT_DOUBLE_EQ(f->Width, 2.5);
    form.SetModalResult(mrNone);
}

// The frame editor's colour and style buttons drop their pickers down under themselves, also
// while the editor is modal, and a pick comes back through the editor's one handler.
TEST_F(SmallEditorsTest, FrameEditorPicksColoursAndStyleFromDropDowns) {
    TfrxFrameEditorForm form(nullptr);
    form.Frame()->Color = clBlack;
    form.Frame()->Style = fsSolid;
    struct Case {
        TToolButton* TfrxFrameEditorForm::*Button;
        bool Colour;  // a colour picker, else the line-style picker
        TPoint Cell;  // clicked in the picker
    };
    const Case cases[] = {
        {&TfrxFrameEditorForm::FrameColorB, true, TPoint{18 * 3 + 10, 18 * 1 + 10}},  // red
        {&TfrxFrameEditorForm::ShadowColorB, true, TPoint{18 * 0 + 10, 18 * 2 + 10}},  // third row, first
        {&TfrxFrameEditorForm::FrameStyleB, false, TPoint{40, 21}},  // the second style
    };
    std::vector<TColor> picked;
    RunModal(form, [&](TCustomForm*) {
        TestKit::ProcessEvents();
        for (const Case& c : cases) {
            TToolButton* button = form.*c.Button;
            form.ButtonClick(button);
            TestKit::ProcessEvents();
            TfrxCustomSelector* picker = c.Colour ? static_cast<TfrxCustomSelector*>(OpenPicker<TfrxColorSelector>())
                                                  : OpenPicker<TfrxLineSelector>();
            EXPECT_TRUE(picker) << button->GetName();
            if (!picker) continue;
            if (c.Colour) {
                EXPECT_EQ(static_cast<TfrxColorSelector*>(picker)->Color, clBlack) << button->GetName();
            }
            // Under its button.
            const TPoint below = button->ClientToScreen(TPoint{0, button->GetHeight() + 2});
            EXPECT_EQ(picker->PopupForm()->GetLeft(), below.X) << button->GetName();
            EXPECT_EQ(picker->PopupForm()->GetTop(), below.Y) << button->GetName();
            // Input as the window system gives it: the modal editor leaves the popup usable.
            TestKit::SystemClick(picker, c.Cell);
            TestKit::ProcessEvents();
            EXPECT_EQ(OpenPicker<TfrxCustomSelector>(), nullptr) << button->GetName();  // closed on the pick
        }
        return mrOk;
    });
    EXPECT_EQ(form.Frame()->Color, RGB(255, 0, 0));
    EXPECT_EQ(form.Frame()->ShadowColor, frxColorTable()[16]);
    EXPECT_EQ(form.Frame()->Style, TfrxFrameStyle(1));
}

TEST_F(SmallEditorsTest, Screenshots) {
    AddDataSet("Vys", {"Jmeno", "Trida"});
    auto* group = new TfrxGroupHeader(Page);
    group->Condition = "Vys.\"Trida\"";
    TfrxGroupEditorForm groupForm(nullptr);
    groupForm.GroupHeader = group;
    RunModal(groupForm, [&](TCustomForm* f) {
        TestKit::ProcessEvents();
        Shot(f, "ed2-group.png");
        return mrCancel;
    });
    TfrxFrameEditorForm frameForm(nullptr);
    RunModal(frameForm, [&](TCustomForm* f) {
        TestKit::ProcessEvents();
        Shot(f, "ed2-frame.png");
        // With the colour picker dropped down: the editor and the popup in one picture, as
        // they stand on the screen.
        frameForm.ButtonClick(frameForm.FrameColorB);
        TestKit::ProcessEvents();
        TfrxColorSelector* picker = OpenPicker<TfrxColorSelector>();
        EXPECT_TRUE(picker);
        if (!picker) return mrCancel;
        const QImage editor = TestKit::Grab(f), popup = TestKit::Grab(picker->PopupForm());
        const TPoint e = f->ClientToScreen(TPoint{0, 0}), p = picker->PopupForm()->ClientToScreen(TPoint{0, 0});
        const int left = std::min(e.X, p.X), top = std::min(e.Y, p.Y);
        QImage both(std::max(e.X + editor.width(), p.X + popup.width()) - left,
            std::max(e.Y + editor.height(), p.Y + popup.height()) - top, QImage::Format_RGB32);
        both.fill(Qt::darkGray);
        {
            QPainter painter(&both);
            painter.drawImage(e.X - left, e.Y - top, editor);
            painter.drawImage(p.X - left, p.Y - top, popup);
        }
        if (const QByteArray dir = qgetenv("KAROMIL_SHOT_DIR"); !dir.isEmpty())
            both.save(QString::fromUtf8(dir) + "/ed2-frame-picker.png");
        picker->PopupForm()->Close();
        return mrCancel;
    });
    TfrxDataBandEditorForm bandForm(nullptr);
    bandForm.DataBand = new TfrxMasterData(Page);
    RunModal(bandForm, [&](TCustomForm* f) {
        TestKit::ProcessEvents();
        Shot(f, "ed2-band.png");
        return mrCancel;
    });
    TfrxPictureEditorForm pictureForm(nullptr);
    RunModal(pictureForm, [&](TCustomForm* f) {
        TestKit::ProcessEvents();
        Shot(f, "ed2-picture.png");
        return mrCancel;
    });
}

}  // namespace

// A school's logo as a metafile, loaded as an author loads it: the Load button, the open
// dialog (which offers metafiles), the chosen file. The editor shows it drawn; a damaged one is
// refused with the reason, and the picture stays as it was.
TEST_F(SmallEditorsTest, PictureEditorLoadsAMetafileFromItsLoadButton) {
    TempFolder dir;
    const struct {
        const char* File;
        std::string Bytes;
        QPoint Inside;  // in the 100 x 50 picture
        QColor Colour;
    } logos[] = {
        {"logo.wmf", metafile_samples::SampleWmf(), {28, 25}, Qt::red},
        {"logo.emf", metafile_samples::SampleEmf(), {50, 25}, Qt::green},
    };
    for (const auto& logo : logos) {
        SCOPED_TRACE(logo.File);
        Boxes.clear();
        { std::ofstream(dir.File(logo.File), std::ios::binary) << logo.Bytes; }
        TfrxPictureEditorForm form(nullptr);
        Dialogs.clear();
        FileAnswers = {dir.File(logo.File)};
        QImage shown;
        RunModal(form, [&](TCustomForm* f) {
            TestKit::ProcessEvents();
            TestKit::Click(form.LoadB, {form.LoadB->GetWidth() / 2, form.LoadB->GetHeight() / 2});
            TestKit::ProcessEvents();
            shown = TestKit::Grab(form.Image);
            Shot(f, std::string(logo.File) == "logo.wmf" ? "ed2-picture-wmf.png" : "ed2-picture-emf.png");
            return mrOk;
        });
        ASSERT_EQ(Dialogs.size(), 1u);
        EXPECT_NE(Dialogs[0].Filter.find("*.wmf;*.emf"), std::string::npos) << Dialogs[0].Filter;
        EXPECT_EQ(Boxes, std::vector<std::string>{});
        ASSERT_NE(dynamic_cast<TMetafile*>(form.Picture()->GetGraphic()), nullptr);
        EXPECT_EQ(form.StatusBar->GetPanels()->Items(0)->GetText(), "100 x 50");
        // Centred in the image control, at its own size.
        const QPoint origin((form.Image->GetWidth() - 100) / 2, (form.Image->GetHeight() - 50) / 2);
        EXPECT_EQ(shown.pixelColor(origin + logo.Inside), logo.Colour)
            << shown.pixelColor(origin + logo.Inside).name().toStdString();
        EXPECT_EQ(shown.pixelColor(origin + QPoint(3, 3)), QColor(Qt::white));

        // The damaged one of the same kind, through the same button.
        const std::string damaged = std::string("poskozene.") + (logo.File + 5);
        {
            std::ofstream(dir.File(damaged), std::ios::binary)
                << (logo.File == std::string("logo.wmf") ? metafile_samples::SampleWmf(true)
                                                         : metafile_samples::SampleEmf(true));
        }
        FileAnswers = {dir.File(damaged)};
        Boxes.clear();
        RunModal(form, [&](TCustomForm*) {
            TestKit::Click(form.LoadB, {form.LoadB->GetWidth() / 2, form.LoadB->GetHeight() / 2});
            TestKit::ProcessEvents();
            return mrCancel;
        });
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_NE(Boxes[0].find("nelze načíst jako obrázek"), std::string::npos) << Boxes[0];
        EXPECT_NE(Boxes[0].find("Metasoubor je poškozený"), std::string::npos) << Boxes[0];
        EXPECT_EQ(form.StatusBar->GetPanels()->Items(0)->GetText(), "100 x 50");
    }
}

// The card's front with the school's logo as a WMF above its title: the designer's page shows
// it drawn, and so does the prepared card (as the preview and the printer draw it). Pictures
// for looking at by eye are written when KAROMIL_SHOT_DIR names a folder.
TEST_F(SmallEditorsTest, TheCardShowsAWmfLogoInTheDesignerAndWhenPrepared) {
    Report.LoadFromFile(std::string(KAROMIL_TEMPLATE_DIR) + "/vysvedceni-predni.fr3");
    auto* band = dynamic_cast<TfrxBand*>(Report.FindObject("MasterData1"));
    ASSERT_NE(band, nullptr);
    auto* logo = new TfrxPictureView(band);
    logo->SetName("Logo");
    logo->SetBounds(20, 5, 100, 50);
    TStringStream in(metafile_samples::SampleWmf());
    logo->GetPicture()->LoadFromStream(&in);
    auto red = [](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == QColor(Qt::red);
        return n;
    };

    Open();
    TestKit::ShowAndActivate(Form.get());
    Form->SetBounds(0, 0, 1366, 768);
    TestKit::ProcessEvents();
    Shot(Form.get(), "card-wmf-logo-designer.png");
    // The rectangle is 36 x 30 pixels at 100 %, less its black outline; the designer opens at 75 %.
    EXPECT_GT(red(TestKit::Grab(Form.get())), 400);
    Form.reset();

    Report.GetEngineOptions()->SilentMode = true;
    // The card and the school, one row each; the half-year question keeps its stored choice.
    TfrxUserDataSet card(nullptr), school(nullptr);
    FeedCardTemplate(Report, card, school);
    auto forget = OnScopeExit([&] { Report.DataSets()->Clear(); });
    Report.PrepareReport();
    ASSERT_GE(Report.PreviewPages()->GetCount(), 1) << Report.ErrorList->Text();
    TBitmap page(800, 1130);
    page.Canvas()->Brush()->SetColor(clWhite);
    page.Canvas()->FillRect(Rect(0, 0, 800, 1130));
    Report.PreviewPages()->DrawPage(0, page.Canvas(), 1, 1, 0, 0);
    const QImage printed = BitmapImage(&page);
    EXPECT_GT(red(printed), 800);
    const QByteArray dir = qgetenv("KAROMIL_SHOT_DIR");
    if (!dir.isEmpty()) printed.save(QString::fromUtf8(dir) + "/card-wmf-logo-prepared.png");
}
