// The objects bar: the tools, the band menu and one button for every report object class or
// category of the report library's object registry; and what the window does when the
// surface has placed a new object.

#include <cmath>

#include "platform/gui/ComCtrls.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Menus.h"
#include "platform/rtl/ScopeGuard.h"
#include "report/core/frxBands.h"
#include "report/core/frxDMPClass.h"
#include "report/core/frxDialog.h"
#include "report/core/frxDialogPage.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxObjects.h"
#include "report/core/frxRegistries.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/core/frxRes.h"
#include "report/designer/frxDesgn.h"
#include "report/designer/frxDesgnUnits.h"
#include "report/designer/frxDesignerTools.h"

namespace {
using F = TfrxDesignerForm;

// The fixed tools carry this Tag, so that they are never taken for registry buttons.
constexpr int kToolTag = 1000;

// Builds a palette hint: the resource string named by Hint when one is given, the category's name
// for a category entry, or else the description of a throwaway instance. The class name is used
// when that instance is no TfrxComponent, and the instance is freed on return.
std::string EntryHint(TfrxObjectItem* item) {
    if (!item->Hint.empty()) return frxGetResources()->Get(item->Hint);
    if (!item->ObjectClass) return item->Category;
    std::unique_ptr<TObject> probe(item->ObjectClass->CreateComponent(nullptr));
    auto* c = dynamic_cast<TfrxComponent*>(probe.get());
    return c ? c->GetDescription() : item->ObjectClass->ClassName();
}

bool IsDialogClass(TClass c) {
    // True for dialog controls and dialog components; false for null.
    return c &&
        (c->InheritsFrom(TfrxDialogControl::StaticClass()) || c->InheritsFrom(TfrxDialogComponent::StaticClass()));
}

// The first class registered in a category, or nil.
TClass FirstOfCategory(const std::string& category) {
    TfrxObjectCollection* objects = frxObjects();
    // Entries without a class stand for categories and are skipped, so a category with no
    // registered class yields null.
    for (int i = 0; i < objects->Count(); ++i)
        if (TfrxObjectItem* it = objects->GetItem(i); it->ObjectClass && it->Category == category)
            return it->ObjectClass;
    return nullptr;
}
}  // namespace

void TfrxDesignerForm::BuildPalette() {
    // ObjectSelectB keeps its own Tag; UpdateObjectsToolbar skips that button by identity instead.
    for (TToolButton* b : {HandToolB, ZoomToolB, TextToolB, FormatToolB, ObjectBandB}) b->SetTag(kToolTag);
    for (TToolButton* b : {ObjectSelectB, HandToolB, ZoomToolB, TextToolB, FormatToolB})
        b->OnClick = [this](TObject*) { SelectToolBClick(); };
    ObjectsTB1->SetImages(frxGetResources()->GetObjectImages());
    TfrxObjectCollection* objects = frxObjects();
    // Each bitmap not yet in the shared image list is appended once. The new image is last, so its
    // index is the list's count minus one, and an ImageIndex other than -1 stops a second add.
    for (int i = 0; i < objects->Count(); ++i) {
        TfrxObjectItem* item = objects->GetItem(i);
        if (item->Bitmap && item->ImageIndex == -1) {
            frxGetResources()->AddObjectImages(item->Bitmap, false);
            item->ImageIndex = frxGetResources()->GetObjectImages()->Count() - 1;
        }
    }
    // Each palette button is a grouped check button whose Tag is its entry's registry index;
    // ObjectsButtonClick and PaletteButtonOf read that index back.
    auto addButton = [this](int index, TfrxObjectItem* item) {
        auto* b = new TToolButton(this);
        b->SetParent(ObjectsTB1);
        b->SetStyle(tbsCheck);
        b->SetGrouped(true);
        b->SetImageIndex(item->ImageIndex);
        b->SetHint(EntryHint(item));
        b->SetTag(index);
        b->OnClick = [this](TObject* sender) { ObjectsButtonClick(sender); };
        FPaletteButtons.push_back(b);
    };
    // Classes outside any category get a button each. Classes inside a category get none here and
    // are reached through their category's pop-up.
    for (int i = 0; i < objects->Count(); ++i)
        if (TfrxObjectItem* item = objects->GetItem(i); item->ObjectClass && item->Category.empty()) addButton(i, item);
    // Category entries come second, and only a category with at least one registered class gets a
    // button.
    for (int i = 0; i < objects->Count(); ++i)
        if (TfrxObjectItem* item = objects->GetItem(i); !item->ObjectClass && FirstOfCategory(item->Category))
            addButton(i, item);
    ObjectBandB->OnClick = [this](TObject*) {
        // The band menu opens at the button's top-right corner, converted to screen coordinates.
        const TPoint p = ObjectBandB->ClientToScreen({ObjectBandB->GetWidth(), 0});
        BandsPopup->Popup(p.X, p.Y);
    };
    BuildBandsMenu();
}

void TfrxDesignerForm::BuildBandsMenu() {
    struct BandItem {
        const char* Name;
        const char* Caption;
        int Tag;
    };
    // Each Tag is the band kind passed to frxBandType. Vertical items use 100 plus the horizontal
    // kind, e.g. 104 for the header of kind 4, and InsertBandClick splits that with % 100 and >=
    // 100.
    static const BandItem items[] = {
        {"ReportTitleMI", "Titulek reportu", 0},
        {"ReportSummaryMI", "Souhrn reportu", 1},
        {"PageHeaderMI", "Záhlaví stránky", 2},
        {"PageFooterMI", "Zápatí stránky", 3},
        {"HeaderMI", "Záhlaví", 4},
        {"FooterMI", "Zápatí", 5},
        {"MasterDataMI", "Data 1. úrovně", 6},
        {"DetailDataMI", "Data 2. úrovně", 7},
        {"SubdetailDataMI", "Data 3. úrovně", 8},
        {"Data4levelMI", "Data 4. úrovně", 9},
        {"Data5levelMI", "Data 5. úrovně", 10},
        {"Data6levelMI", "Data 6. úrovně", 11},
        {"GroupHeaderMI", "Záhlaví skupiny", 12},
        {"GroupFooterMI", "Zápatí skupiny", 13},
        {"ChildMI", "Podřízený pruh", 14},
        {"ColumnHeaderMI", "Záhlaví sloupce", 15},
        {"ColumnFooterMI", "Zápatí sloupce", 16},
        {"OverlayMI", "Překrytí", 17},
    };
    static const BandItem vertical[] = {
        {"HeaderMI1", "Záhlaví", 104},
        {"FooterMI1", "Zápatí", 105},
        {"MasterDataMI1", "Data 1. úrovně", 106},
        {"DetailDataMI1", "Data 2. úrovně", 107},
        {"SubdetailDataMI1", "Data 3. úrovně", 108},
        {"GroupHeaderMI1", "Záhlaví skupiny", 112},
        {"GroupFooterMI1", "Zápatí skupiny", 113},
        {"ChildMI1", "Podřízený pruh", 114},
    };
    auto add = [this](TMenuItem* parent, const BandItem& b) {
        auto* mi = new TMenuItem(this);
        mi->SetName(b.Name);
        mi->SetCaption(b.Caption);
        mi->SetTag(b.Tag);
        mi->OnClick = [this](TObject* sender) { InsertBandClick(sender); };
        parent->Add(mi);
    };
    for (const BandItem& b : items) add(BandsPopup->GetItems(), b);
    // The submenu itself gets no OnClick and no Tag; BandsPopupPopup tells it apart from band
    // items by its child count.
    auto* sub = new TMenuItem(this);
    sub->SetName("VerticalbandsMI");
    sub->SetCaption("Svislé pruhy");
    BandsPopup->GetItems()->Add(sub);
    for (const BandItem& b : vertical) add(sub, b);
    BandsPopup->OnPopup = [this](TObject*) { BandsPopupPopup(); };
}

void TfrxDesignerForm::SelectToolBClick() {
    // The surface takes the tool whose button is down; choosing any tool ends a pending
    // insertion.
    const TfrxDesignTool tool = HandToolB->GetDown() ? dtHand
        : ZoomToolB->GetDown()                       ? dtZoom
        : TextToolB->GetDown()                       ? dtText
        : FormatToolB->GetDown()                     ? dtFormat
                                                     : dtSelect;
    Workspace->SetTool(tool);
    // With no tool pressed (an armed object was put away) the select tool is in force: its arrow
    // shows it, also when the category clicked offers a pop-up that is shut without a choice.
    if (tool == dtSelect) ObjectSelectB->SetDown(true);
    Workspace->SetInsertion(nullptr, 0, 0, 0);
    // The palette lies beyond the band button, outside the tools' group, so pressing a tool
    // does not release it: without this the object last armed would stay pressed beside the
    // tool now in force.
    for (TToolButton* b : FPaletteButtons) b->SetDown(false);
}

// Returns the palette button that stands for a registry index: the entry's own button, or the
// category's button for a class inside a category. Example: a class at index 7 in a category whose
// entry sits at 3 yields the button tagged 3. The result is null when neither exists.
TToolButton* TfrxDesignerForm::PaletteButtonOf(int index) const {
    TfrxObjectCollection* objects = frxObjects();
    const std::string& category = objects->GetItem(index)->Category;
    for (TToolButton* b : FPaletteButtons) {
        // Every palette button's Tag is a valid registry index, as BuildPalette set it.
        TfrxObjectItem* item = objects->GetItem(b->GetTag());
        if (b->GetTag() == index || (!category.empty() && !item->ObjectClass && item->Category == category)) return b;
    }
    return nullptr;
}

void TfrxDesignerForm::UpdateObjectsToolbar() {
    // The select tool is forced first, which also drops any object armed on the previous page.
    ObjectSelectB->SetDown(true);
    SelectToolBClick();
    const bool onDialog = dynamic_cast<TfrxDialogPage*>(Page) != nullptr;
    const bool onDMP = dynamic_cast<TfrxDMPPage*>(Page) != nullptr;
    TfrxObjectCollection* objects = frxObjects();
    for (int i = 0; i < ObjectsTB1->ControlCount(); ++i) {
        auto* b = dynamic_cast<TToolButton*>(ObjectsTB1->Controls(i));
        // The tools, tagged kToolTag, get no item and count as buttons for pages other than dialog
        // pages.
        if (!b || b == ObjectSelectB || b == ObjSep1) continue;
        bool dialogButton = false;
        TfrxObjectItem* item = nullptr;
        if (b->GetTag() != kToolTag && b->GetTag() >= 0 && b->GetTag() < objects->Count()) {
            item = objects->GetItem(b->GetTag());
            // A class counts as a dialog button when it derives from TfrxDialogControl. A category
            // counts as one when its first class is a dialog control or a dialog component.
            dialogButton = item->ObjectClass ? item->ObjectClass->InheritsFrom(TfrxDialogControl::StaticClass())
                                             : IsDialogClass(FirstOfCategory(item->Category));
        }
        // Dialog buttons show only on dialog pages, and all other buttons only on other pages.
        bool visible = dialogButton == onDialog;
        if (visible && item) {
            TClass c = item->ObjectClass;
            auto is = [c](TClass k) { return c == k; };
            // A dot-matrix page hides the memo, system memo, line and picture classes and the Draw
            // category; any other page hides the dot-matrix memo and line.
            if (onDMP)
                visible = !(is(TfrxMemoView::StaticClass()) || is(TfrxSysMemoView::StaticClass()) ||
                    is(TfrxLineView::StaticClass()) || is(TfrxPictureView::StaticClass()) ||
                    (!c && item->Category == "Draw"));
            else visible = !(is(TfrxDMPMemoView::StaticClass()) || is(TfrxDMPLineView::StaticClass()));
        }
        b->SetVisible(visible);
    }
    ObjectsTB1->SetHeight(ObjectsTB1->GetHeight() + 1);
}

void TfrxDesignerForm::ObjectsButtonClick(TObject* sender) {
    SelectToolBClick();
    if (!Page) return;
    auto* component = dynamic_cast<TComponent*>(sender);
    TfrxObjectCollection* objects = frxObjects();
    if (!component || component->GetTag() < 0 || component->GetTag() >= objects->Count()) return;
    const int index = component->GetTag();
    TfrxObjectItem* item = objects->GetItem(index);
    if (item->ObjectClass) {
        // Dialog components are armed at 28 by 28. Other classes take the size of a throwaway
        // instance, and a zero-size instance falls back to the defaults of the current units row.
        double w = 28, h = 28;
        if (!item->ObjectClass->InheritsFrom(TfrxDialogComponent::StaticClass())) {
            std::unique_ptr<TObject> probe(item->ObjectClass->CreateComponent(nullptr));
            auto* c = dynamic_cast<TfrxComponent*>(probe.get());
            w = c ? c->GetWidth() : 0;
            h = c ? c->GetHeight() : 0;
            if (w == 0 && h == 0) {
                const TfrxUnitsRow& row = frxUnitsRow(Units);
                w = row.DefaultWidth;
                h = row.DefaultHeight;
            }
        }
        // The armed object's button (its category's for a pop-up item) is the one pressed, the
        // tools' buttons come up.
        for (TToolButton* b : {ObjectSelectB, HandToolB, ZoomToolB, TextToolB, FormatToolB}) b->SetDown(false);
        // Sound: the object is drawn with the select tool; under the text tool the drawn frame
        // would make a text object instead, and under the hand or zoom tool nothing at all.
        Workspace->SetTool(dtSelect);
        Workspace->SetInsertion(item->ObjectClass, w, h, item->Flags);
        if (TToolButton* b = PaletteButtonOf(index)) b->SetDown(true);
        return;
    }
    // A category: its classes in a pop-up (none on a dot-matrix page).
    TMenuItem* root = ObjectsPopup->GetItems();
    while (root->Count() > 0) delete root->Items(root->Count() - 1);
    if (!dynamic_cast<TfrxDMPPage*>(Page))
        for (int i = 0; i < objects->Count(); ++i) {
            TfrxObjectItem* it = objects->GetItem(i);
            if (!it->ObjectClass || it->Category != item->Category) continue;
            auto* mi = new TMenuItem(this);
            mi->SetCaption(EntryHint(it));
            mi->SetImageIndex(it->ImageIndex);
            // Each item carries its class's registry index, so its click comes back here and takes
            // the class branch above.
            mi->SetTag(i);
            mi->OnClick = [this](TObject* s) { ObjectsButtonClick(s); };
            root->Add(mi);
        }
    // Only a control sender, a palette button, gives a place to open the pop-up.
    if (auto* control = dynamic_cast<TControl*>(sender)) {
        const TPoint p = control->ClientToScreen({control->GetWidth(), 0});
        ObjectsPopup->Popup(p.X, p.Y);
    }
}

void TfrxDesignerForm::DoInsertObject() {
    const TfrxInsertion& in = Workspace->Insertion();
    // A refused insertion, a negative Top or no page puts the select tool back, which drops the
    // armed object.
    if (!CheckOp(drDontInsertObject) || in.Top < 0 || !Page) {
        ObjectSelectB->SetDown(true);
        SelectToolBClick();
        return;
    }
    // When nothing is armed or the frame has zero size, the method returns and leaves the
    // insertion as it is.
    if (!in.ComponentClass || (in.Width == 0 && in.Height == 0)) return;
    const TClass cls = in.ComponentClass;
    const uint16_t flags = in.Flags;
    // The values are copied because in refers to the workspace's insertion, which SetInsertion and
    // SelectToolBClick below reset.
    const double left = in.Left, top = in.Top, width = in.Width, height = in.Height;
    // Sound: a subreport needs a page of its own; without one (pages may not be created) it
    // would show its own page again and again, so it is not inserted at all.
    if (cls->InheritsFrom(TfrxSubreport::StaticClass()) && !CheckOp(drDontCreatePage)) {
        ObjectSelectB->SetDown(true);
        SelectToolBClick();
        return;
    }
    TfrxComponent* c = TfrxComponent::DesignCreate(cls, Page, flags);
    c->CreateUniqueName();
    c->SetBounds(left, top, width, height);
    // A line keeps its class armed, so further lines can be drawn one after another. Other objects
    // bring back the select tool, unless the text tool's button is down, which SelectToolBClick
    // then keeps in force.
    if (dynamic_cast<TfrxCustomLineView*>(c)) Workspace->SetInsertion(cls, 0, 0, flags);
    else {
        if (!TextToolB->GetDown()) ObjectSelectB->SetDown(true);
        SelectToolBClick();
    }
    // A new memo takes the sample format held in FSampleFormat.
    if (auto* memo = dynamic_cast<TfrxCustomMemoView*>(c)) FSampleFormat->ApplySample(memo);
    Objects()->Add(c);
    SelectedObjects()->Clear();
    SelectedObjects()->Add(c);
    // A subreport gets a new report page of its own, and the tabs are reloaded with the last
    // page's index.
    if (auto* subreport = dynamic_cast<TfrxSubreport*>(c)) {
        auto* page = new TfrxReportPage(Report);
        page->CreateUniqueName();
        page->SetDefaults();
        subreport->SetPage(page);
        ReloadPages(Report->GetPageCount() - 1);
        SetModified(true);
    } else {
        SetModified(true);
        // When EditAfterInsert is on, the new object's editor opens, except for dialog classes.
        if (EditAfterInsert && !IsDialogClass(cls)) DoEditObject(c);
    }
    Workspace->BringToFront();
}

void TfrxDesignerForm::BandsPopupPopup() {
    // Classes are compared exactly, so a subclass of a band kind does not count as that kind being
    // present.
    auto hasBand = [this](TClass c) {
        if (!Page) return false;
        for (int i = 0; i < Page->Objects()->Count(); ++i)
            if (static_cast<TObject*>(Page->Objects()->Items(i))->ClassType() == c) return true;
        return false;
    };
    for (int i = 0; i < BandsPopup->GetItems()->Count(); ++i) {
        TMenuItem* mi = BandsPopup->GetItems()->Items(i);
        const int tag = mi->GetTag();
        // Tags 0 to 3, 15 and 16 belong to ReportTitleMI, ReportSummaryMI, PageHeaderMI,
        // PageFooterMI, ColumnHeaderMI and ColumnFooterMI. Each of these is disabled while its
        // band class is already on the page.
        const bool singleton = tag == 0 || tag == 1 || tag == 2 || tag == 3 || tag == 15 || tag == 16;
        // A submenu has children and is skipped whatever its Tag.
        if (singleton && mi->Count() == 0) mi->SetEnabled(!hasBand(frxBandType(tag)));
    }
}

void TfrxDesignerForm::InsertBandClick(TObject* sender) {
    auto* mi = dynamic_cast<TMenuItem*>(sender);
    if (!mi || !Page) return;
    const int tag = mi->GetTag();
    // tag % 100 gives the band kind for both lists, and tag >= 100 marks the vertical items.
    auto* band = static_cast<TfrxBand*>(TfrxComponent::DesignCreate(frxBandType(tag % 100), Page, 0));
    band->CreateUniqueName();
    band->Vertical = tag >= 100;
    const double size = frxUnitsRow(Units).BandHeight;
    if (!band->Vertical) {
        // With free bands, the new band goes below the lowest horizontal band, past the band
        // header plus 4, snapped to the vertical grid. Example: bottom 100, header 20 and GridY 4
        // give 124 / 4 = 31, so the top is 124.
        if (Workspace->FreeBands) {
            double bottom = 0;
            for (int i = 0; i < Page->Objects()->Count(); ++i)
                if (auto* b = dynamic_cast<TfrxBand*>(static_cast<TObject*>(Page->Objects()->Items(i)));
                    b && b != band && !b->Vertical)
                    bottom = std::max(bottom, b->GetTop() + b->GetHeight());
            const double gy = Workspace->GridY;
            const double top = std::nearbyint((bottom + Workspace->BandHeader() + 4) / gy) * gy;
            // The top is rounded to eight decimals, half away from zero.
            band->SetTop(std::trunc(top * 1e8 + (top < 0 ? -0.5 : 0.5)) / 1e8);
        } else band->SetTop(10000);
        band->SetHeight(size);
    } else {
        // A vertical band takes the units row's band height as both its left and its width.
        band->SetLeft(size);
        band->SetWidth(size);
    }
    Objects()->Add(band);
    SelectedObjects()->Clear();
    SelectedObjects()->Add(band);
    SetModified(true);
    DoSelectionChanged(this);
    ObjectSelectB->SetDown(true);
    SelectToolBClick();
    if (EditAfterInsert) DoEditObject(band);
}
