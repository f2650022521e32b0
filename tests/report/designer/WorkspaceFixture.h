/*
 * A design workspace is built here without a designer window. The fixture gives it its own object
 * and selection lists, counts its modifications and records each insertion, all over a fixed A4
 * page. Show must be called before the mouse helpers, because Reload fills the lists and the form
 * is shown only there. The helpers take page pixels and multiply them by the current scale.
 */
#pragma once
// A design workspace on its own: a shown form holding the sheet and the workspace over one
// report page, with the lists filled the way the designer window fills them.

#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <vector>

#include "platform/classes/List.h"
#include "platform/gui/Forms.h"
#include "platform/gui/TestKit.h"
#include "report/core/frxBands.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxObjects.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/designer/frxDesgnWorkspace.h"

class WorkspaceTest : public ::testing::Test {
protected:
    WorkspaceTest() {
        TestKit::EnsureApplication();
        Page->SetName("Page1");
        Page->SetPaperWidth(210);
        Page->SetPaperHeight(297);
        Page->LeftMargin = Page->TopMargin = Page->RightMargin = Page->BottomMargin = 10;
        // Owned by Owner, so the form, and the workspace it owns, are freed with that member.
        Form = new TForm(&Owner);
        Form->SetBounds(0, 0, 900, 700);
        Ws = new TfrxDesignerWorkspace(Form);
        Ws->SetParent(Form);
        Ws->SetOrigin(TPoint{10, 10});
        Ws->Objects = &Objects;
        Ws->SelectedObjects = &Selected;
        Ws->Page = Page;
        Ws->OnModify = [this](TObject*) { ++Modifies; };
        // Copies the workspace's current insertion at each insert event, so a test can check what
        // was drawn.
        Ws->OnInsert = [this](TObject*) { Inserted.push_back(Ws->Insertion()); };
    }
    ~WorkspaceTest() override {
        Form->Hide();
        TestKit::ProcessEvents();
    }
    // Fills the lists from the page and shows it (paper 210 x 297 mm, margins 10 mm).
    void Show(double scale = 1) {
        Reload();
        Ws->SetScale(scale);
        // 794 x 1123 is A4 at 96 per inch (210 and 297 mm times 96 / 25.4, rounded). 38 is the 10
        // mm margin (37.8 rounded), matching the millimetres the constructor set.
        Ws->SetPageDimensions(794, 1123, Rect(38, 38, 38, 38));
        TestKit::ShowAndActivate(Form);
        TestKit::ProcessEvents();
    }
    void Reload() {
        Objects.Clear();
        TList* all = Page->GetAllObjects();
        for (int i = 0; i < all->Count(); ++i) Objects.Add(all->Items(i));
        // Report and page come after the page's objects in Objects, and the selection starts as
        // just the page.
        Objects.Add(&Report);
        Objects.Add(Page);
        Selected.Clear();
        Selected.Add(Page);
    }
    template <class T>
    T* Add(TfrxComponent* parent, const char* name, double l, double t, double w, double h) {
        auto* o = new T(parent);
        o->SetName(name);
        o->SetBounds(l, t, w, h);
        return o;
    }
    void Select(std::vector<TfrxComponent*> items) {
        Selected.Clear();
        for (auto* c : items) Selected.Add(c);
    }
    std::vector<TfrxComponent*> Selection() const {
        std::vector<TfrxComponent*> v;
        for (int i = 0; i < Selected.Count(); ++i) v.push_back(static_cast<TfrxComponent*>(Selected.Items(i)));
        return v;
    }
    // Mouse input at a page point (page pixels), converted by the scale.
    TPoint At(double x, double y) const {
        // At scale 1.5 the page point (100, 40) becomes the widget point (150, 60); lround rounds
        // halves away from zero.
        return TPoint{int(std::lround(x * Ws->GetScale())), int(std::lround(y * Ws->GetScale()))};
    }
    void Press(double x, double y, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        TestKit::MouseDown(Ws, At(x, y), Qt::LeftButton, mods);
    }
    void Drag(double x, double y, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        TestKit::MouseMove(Ws, At(x, y), Qt::LeftButton, mods);
    }
    void Hover(double x, double y, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        TestKit::MouseMove(Ws, At(x, y), Qt::NoButton, mods);
    }
    void Release(double x, double y, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        TestKit::MouseUp(Ws, At(x, y), Qt::LeftButton, mods);
    }
    QImage Shot() {
        TestKit::ProcessEvents();
        return TestKit::Grab(Ws);
    }

    TComponent Owner{nullptr};
    TfrxReport Report;
    // Created during member initialisation, before the constructor body runs, with the report as
    // its owner.
    TfrxReportPage* Page = new TfrxReportPage(&Report);
    TForm* Form = nullptr;
    TfrxDesignerWorkspace* Ws = nullptr;
    TList Objects, Selected;
    int Modifies = 0;
    std::vector<TfrxInsertion> Inserted;
};
