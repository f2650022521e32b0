// The designer window's edit, arrange and find commands.

#include "report/designer/frxDesgnEditCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/classes/List.h"
#include "platform/gui/Application.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxBands.h"
#include "report/core/frxClass.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/core/frxRes.h"
#include "report/core/frxView.h"
#include "report/designer/frxDesgn.h"
#include "report/designer/frxDesignerTools.h"
#include "report/output/frxSearchDialog.h"

namespace {
using A = TfrxAlignCommand;

// The report objects of the selection, in its order; the page or report standing in for an
// empty selection never counts.
std::vector<TfrxComponent*> Movable(TList* selected) {
    std::vector<TfrxComponent*> v;
    for (int i = 0; i < selected->Count(); ++i) {
        // The list holds untyped pointers; casting through TObject lets dynamic_cast drop every
        // item that is not a report component.
        auto* c = dynamic_cast<TfrxReportComponent*>(static_cast<TObject*>(selected->Items(i)));
        if (c) v.push_back(c);
    }
    return v;
}

// Each command below skips an object whose restrictions forbid the change. Such an object still
// counts toward the selection size and can still be the anchor others follow.
bool CanMove(const TfrxComponent* c) { return !c->GetRestrictions().Contains(rfDontMove); }
bool CanSize(const TfrxComponent* c) { return !c->GetRestrictions().Contains(rfDontSize); }

// The objects sorted by a whole-pixel key as the sorted text list orders them ("%4.4d" text
// compares as the number for the values a page holds); among equal keys the one added later
// stands first.
std::vector<TfrxComponent*> SortedBy(const std::vector<TfrxComponent*>& items, bool horizontal) {
    struct Entry {
        std::string Key;
        size_t Order;
        TfrxComponent* C;
    };
    std::vector<Entry> list;
    for (size_t i = 0; i < items.size(); ++i) {
        char key[32];
        const double v = horizontal ? items[i]->GetLeft() : items[i]->GetTop();
        // A position of 12.6 rounds to 13 and becomes "0013". nearbyint rounds halves to even
        // under the default rounding mode, so 2.5 gives "0002".
        std::snprintf(key, sizeof key, "%4.4d", int(std::nearbyint(v)));
        list.push_back({key, i, items[i]});
    }
    std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
        // Keys that start with '-' sort before all others. Otherwise the text is read back as a
        // number, so "0013" and "0100" compare as 13 and 100.
        const bool an = !a.Key.empty() && a.Key[0] == '-', bn = !b.Key.empty() && b.Key[0] == '-';
        if (an != bn) return an;  // negative positions first
        const double x = std::stod(a.Key), y = std::stod(b.Key);
        if (x != y) return x < y;
        return a.Order > b.Order;
    });
    std::vector<TfrxComponent*> out;
    for (const Entry& e : list) out.push_back(e.C);
    return out;
}

TfrxDesignerWorkspace* Surface(TfrxDesignerForm& f) { return f.Workspace; }
}  // namespace

bool frxAlignObjects(TList* selected, TfrxAlignCommand cmd, double surfaceWidth, double surfaceHeight) {
    const std::vector<TfrxComponent*> items = Movable(selected);
    const size_t n = items.size();
    // Spacing needs two fixed ends and at least one object between them. Centring works on a
    // single object. Every other command needs the anchor plus one more.
    const size_t needed = cmd == A::SpaceHorz || cmd == A::SpaceVert ? 3
        : cmd == A::CenterHorz || cmd == A::CenterVert               ? 1
                                                                     : 2;
    if (n < needed) return false;
    // The first selected object is the anchor that the others are aligned or sized to; it is never
    // moved itself except by centring.
    TfrxComponent* a = items[0];
    if (cmd == A::SpaceHorz || cmd == A::SpaceVert) {
        const bool h = cmd == A::SpaceHorz;
        const std::vector<TfrxComponent*> s = SortedBy(items, h);
        auto pos = [h](TfrxComponent* c) { return h ? c->GetLeft() : c->GetTop(); };
        // The first and last objects in sorted order keep their places and the gap between them is
        // split evenly. For lefts 0, 10 and 50, step = 50 / 2 = 25, so the middle object moves to
        // 25.
        const double step = (pos(s.back()) - pos(s.front())) / double(s.size() - 1);
        for (size_t i = 1; i + 1 < s.size(); ++i) {
            if (!CanMove(s[i])) continue;
            // Each object is placed from its predecessor's current position, so a restricted
            // object that stays put shifts every object after it.
            if (h) s[i]->SetLeft(pos(s[i - 1]) + step);
            else s[i]->SetTop(pos(s[i - 1]) + step);
        }
        return true;
    }
    for (size_t i = 0; i < n; ++i) {
        TfrxComponent* c = items[i];
        const bool other = i > 0;
        switch (cmd) {
        case A::Lefts:
            if (other && CanMove(c)) c->SetLeft(a->GetLeft());
            break;
        case A::Rights:
            // Right edges meet: for an anchor at left 10 with width 100 and an object of width 40,
            // the new left is 70.
            if (other && CanMove(c)) c->SetLeft(a->GetLeft() + a->GetWidth() - c->GetWidth());
            break;
        case A::HorzCenters:
            // For an anchor at left 10 with width 100 and an object of width 40, the new left is
            // 10 + 50 - 20 = 40.
            if (other && CanMove(c)) c->SetLeft(a->GetWidth() / 2 + a->GetLeft() - c->GetWidth() / 2);
            break;
        case A::Tops:
        case A::Bottoms:
            if (other && CanMove(c)) {
                // The target is an absolute top on the page. When the object's top differs from
                // its absolute top (it sits inside a parent), the target is converted into the
                // parent's coordinates. For an anchor absolute top of 100 and an object with top
                // 10 and absolute top 60, the new top is 100 - 60 + 10 = 50.
                const double target = cmd == A::Tops ? a->GetAbsTop()
                                                     : a->GetAbsTop() + a->GetHeight() - c->GetHeight();
                if (std::abs(c->GetTop() - c->GetAbsTop()) < 0.0001) c->SetTop(target);
                else c->SetTop(target - c->GetAbsTop() + c->GetTop());
            }
            break;
        case A::VertCenters:
            // This works from the anchor's top as its parent holds it. For an anchor top of 10
            // with height 40 and an object of height 20, the new top is 20.
            if (other && CanMove(c)) c->SetTop(a->GetHeight() / 2 + a->GetTop() - c->GetHeight() / 2);
            break;
        case A::CenterHorz:
        case A::CenterVert:
            // Every selected view is centred, the anchor included, within its band or else within
            // the surface. For a band 700 wide and an object 100 wide, the left becomes 300.
            if (dynamic_cast<TfrxView*>(c) && CanMove(c)) {
                auto* band = dynamic_cast<TfrxBand*>(c->GetParent());
                if (cmd == A::CenterHorz) c->SetLeft(((band ? band->GetWidth() : surfaceWidth) - c->GetWidth()) * 0.5);
                else c->SetTop(((band ? band->GetHeight() : surfaceHeight) - c->GetHeight()) * 0.5);
            }
            break;
        case A::SameWidth:
            // Only the size changes; the left and top stay where they were.
            if (other && CanSize(c)) c->SetWidth(a->GetWidth());
            break;
        case A::SameHeight:
            if (other && CanSize(c)) c->SetHeight(a->GetHeight());
            break;
        default: break;
        }
    }
    // True even when restrictions left every object unchanged.
    return true;
}

// --- text search -------------------------------------------------------------------------------

namespace {
std::u32string Folded(const std::string& s, bool caseSensitive) {
    // Upper-casing maps each code point to exactly one, so the folded text stays as long as the
    // original and a position found in one indexes the other.
    std::u32string u = Utf8ToU32(s);
    if (!caseSensitive)
        for (char32_t& c : u) c = CharUpper(c);
    return u;
}
}  // namespace

bool frxContainsText(const std::string& text, const std::string& what, bool caseSensitive) {
    // An empty search string never matches.
    if (what.empty()) return false;
    return Folded(text, caseSensitive).find(Folded(what, caseSensitive)) != std::u32string::npos;
}

std::string frxReplaceAll(
    const std::string& text, const std::string& what, const std::string& with, bool caseSensitive) {
    if (what.empty()) return text;
    const std::u32string original = Utf8ToU32(text), folded = Folded(text, caseSensitive),
                         key = Folded(what, caseSensitive), replacement = Utf8ToU32(with);
    std::u32string out;
    size_t from = 0;
    for (;;) {
        // Matches are looked for in the folded text but copied from the original, so unmatched
        // parts keep their case. With "ABC" ignoring case and "x", "Abc abc" becomes "x x".
        const size_t at = folded.find(key, from);
        if (at == std::u32string::npos) break;
        out.append(original, from, at - from);
        out += replacement;
        // The search resumes after the match in the input, so text brought in by the replacement
        // is never searched again.
        from = at + key.size();
    }
    // Whatever follows the last match, or the whole text when there was none, is copied unchanged.
    out.append(original, from, std::u32string::npos);
    return U32ToUtf8(out);
}

// --- commands ----------------------------------------------------------------------------------

void frxUndoCmd(TfrxDesignerForm& f) {
    // With no design page shown the code page is active, and the command goes to the code editor.
    if (!f.Page) f.CodeWindow->Undo();
    else f.Undo();
}

void frxRedoCmd(TfrxDesignerForm& f) { f.Redo(); }

void frxCutCmd(TfrxDesignerForm& f) {
    if (!f.Page) {
        f.CodeWindow->CutToClipboard();
        return;
    }
    // The clipboard is pointed at this window before every copy and paste.
    f.Clipboard()->Designer = &f;
    f.Clipboard()->Copy();
    // The deletion records the change itself; a second record of the same state would make
    // the first Undo do nothing visible.
    Surface(f)->DeleteObjects();
    // The deleted objects are no longer selected, so the inspector is given the page's current
    // objects.
    f.ObjectInspector->SetObjects(f.Objects());
    f.UpdatePasteState();
}

void frxCopyCmd(TfrxDesignerForm& f) {
    if (!f.Page) {
        f.CodeWindow->CopyToClipboard();
        return;
    }
    f.Clipboard()->Designer = &f;
    f.Clipboard()->Copy();
    f.UpdatePasteState();
}

void frxPasteCmd(TfrxDesignerForm& f) {
    if (!f.Page) {
        f.CodeWindow->PasteFromClipboard();
        return;
    }
    f.Clipboard()->Designer = &f;
    const int inserted = f.Clipboard()->Paste();
    f.Workspace->BringToFront();
    f.ObjectInspector->SetObjects(f.Objects());
    f.ObjectInspector->UpdateProperties();
    // Sound: what was pasted counts as a change at once, so that closing right away asks to
    // save and Undo takes it back even when it is never moved.
    if (inserted > 0) {
        f.ModifiedBy = f.Workspace;
        f.SetModified(true);
    }
    f.Workspace->Repaint();
    // A move is started only when the first selected item is not the page, so pasting with no
    // objects selected starts nothing.
    if (f.SelectedObjects()->Count() > 0 && f.SelectedObjects()->Items(0) != f.Page) f.Workspace->StartMove();
}

void frxDeleteCmd(TfrxDesignerForm& f) {
    if (f.Page) Surface(f)->DeleteObjects();
}

void frxSelectAllCmd(TfrxDesignerForm& f) {
    if (!f.Page) return;
    TList* selected = f.SelectedObjects();
    TfrxComponent* container = f.Page;
    // With one band selected its children are selected. With one object in a band selected, its
    // band's children are selected. Any other selection selects the page's children.
    if (selected->Count() == 1) {
        auto* one = dynamic_cast<TfrxComponent*>(static_cast<TObject*>(selected->Items(0)));
        if (dynamic_cast<TfrxBand*>(one)) container = one;
        else if (one && dynamic_cast<TfrxBand*>(one->GetParent())) container = one->GetParent();
    }
    // An empty container leaves the selection as it was, but the change is still announced.
    if (container->ChildCount() > 0) {
        selected->Clear();
        for (int i = 0; i < container->ChildCount(); ++i) selected->Add(container->Child(i));
    }
    f.DoSelectionChanged(&f);
}

void frxEditCmd(TfrxDesignerForm& f) {
    if (f.Page) Surface(f)->EditObject();
}

namespace {
void ZOrder(TfrxDesignerForm& f, bool front) {
    if (!f.Page) return;
    std::vector<TfrxComponent*> items;
    TList* selected = f.SelectedObjects();
    for (int i = 0; i < selected->Count(); ++i) {
        auto* c = dynamic_cast<TfrxReportComponent*>(static_cast<TObject*>(selected->Items(i)));
        // Objects without a parent have no sibling list to reorder and are left out.
        if (c && CanMove(c) && c->GetParent()) items.push_back(c);
    }
    for (TfrxComponent* c : items) {
        TList* siblings = c->GetParent()->Objects();
        siblings->Remove(c);
        // Objects are handled in selection order: to front appends each, so the last selected ends
        // on top; to back inserts each at 0, so the last selected ends lowest.
        if (front) siblings->Add(c);
        else siblings->Insert(0, c);
    }
    f.ReloadObjects();
    f.SetModified(true);
}
}  // namespace

void frxBringToFrontCmd(TfrxDesignerForm& f) { ZOrder(f, true); }
void frxSendToBackCmd(TfrxDesignerForm& f) { ZOrder(f, false); }

void frxGroupCmd(TfrxDesignerForm& f) {
    if (!f.Page) return;
    Surface(f)->GroupObjects();
    // Sound: a grouping is a change like any other: it asks to be saved and can be undone.
    f.SetModified(true);
}

void frxUngroupCmd(TfrxDesignerForm& f) {
    if (!f.Page) return;
    Surface(f)->UngroupObjects();
    // Sound: a group undone does not act as one. Left selected together, its members would stay
    // a unit under the mouse (a click on a selected object keeps the selection), so the
    // ungrouping would seem not to take; the selection keeps only its first object.
    TList* selected = f.SelectedObjects();
    if (Surface(f)->GetSelectedCount() > 1) {
        void* first = selected->Items(0);
        selected->Clear();
        selected->Add(first);
        f.DoSelectionChanged(&f);
    }
    f.SetModified(true);
}

void frxAlignCmd(TfrxDesignerForm& f, TfrxAlignCommand command) {
    if (!f.Page) return;
    // The workspace size is turned into page pixels: 1500 pixels at scale 1.5 gives 1000.
    const double s = f.Workspace->GetScale();
    if (!frxAlignObjects(f.SelectedObjects(), command, f.Workspace->GetWidth() / s, f.Workspace->GetHeight() / s))
        return;
    f.SetModified(true);
}

// --- find and replace --------------------------------------------------------------------------

namespace {
// Agrees to replace: without asking in the replace-all state, else by the user's answer.
bool AskReplace(TfrxDesignerForm& f, bool& all) {
    // Once the user has chosen All, every further match is replaced without asking.
    if (all) return true;
    const int answer = MessageDlg(Format(frxGetResources()->Get("dsReplace"), {Variant(f.FindString)}), mtConfirmation,
        {mbYes, mbNo, mbCancel, mbAll});
    all = answer == mrAll;
    // No and Cancel both refuse this match. Without All the find loop stops after this one match
    // anyway.
    return answer == mrYes || answer == mrAll;
}
}  // namespace

void frxDoFind(TfrxDesignerForm& f) {
    // all is carried across passes, so the replace-all answer holds for every later match.
    bool all = false, foundAny = false;
    for (;;) {
        bool found = false;
        if (f.Page) {
            TList* objects = f.Objects();
            // The object search resumes at the object after the previous match.
            for (int i = std::max(f.FindStart, 0); i < objects->Count(); ++i) {
                auto* memo = dynamic_cast<TfrxCustomMemoView*>(static_cast<TObject*>(objects->Items(i)));
                if (!memo || !frxContainsText(memo->GetText(), f.FindString, f.FindCaseSensitive)) continue;
                found = true;
                f.FindStart = i + 1;
                f.SelectedObjects()->Clear();
                f.SelectedObjects()->Add(memo);
                f.DoSelectionChanged(&f);
                if (f.ReplaceMode && AskReplace(f, all)) {
                    memo->SetText(frxReplaceAll(memo->GetText(), f.FindString, f.ReplaceString, f.FindCaseSensitive));
                    f.SetModified(true);
                }
                // Each pass stops at its first match, which becomes the selection.
                break;
            }
        } else {
            int from = f.FindStart;
            found = f.CodeWindow->Find(f.FindString, f.FindCaseSensitive, from);
            // The code editor moves the position on as it searches, and the next search starts
            // from it.
            f.FindStart = from;
            if (found && f.ReplaceMode && AskReplace(f, all)) {
                f.CodeWindow->SetSelText(f.ReplaceString);
                // Sound: the search goes on after the inserted replacement, so one that
                // contains the searched text ("a" by "aa") does not find itself for ever.
                f.FindStart = from - 1 + int(Utf8ToU32(f.ReplaceString).size());
                f.SetModified(true);
            }
        }
        foundAny = foundAny || found;
        // Only replace-all repeats, and it goes on until a pass finds nothing.
        if (!(all && found)) break;
    }
    // The not-found message appears only when no pass found anything.
    if (!foundAny)
        Application->MessageBox(Format(frxGetResources()->Get("dsTextNotFound"), {Variant(f.FindString)}),
            frxGetResources()->Get("mbInfo"), MB_OK | MB_ICONINFORMATION);
}

void frxFindCmd(TfrxDesignerForm& f, bool replace) {
    TfrxSearchDialog dialog(Application);
    f.ReplaceMode = replace;
    dialog.ReplacePanel->SetVisible(replace);
    // Object search always starts at the page's first object, so the from-top option applies only
    // to code.
    if (f.Page) dialog.TopCB->SetEnabled(false);
    if (dialog.ShowModal() != mrOk) return;
    f.FindString = dialog.TextE->GetText();
    f.ReplaceString = dialog.ReplaceE->GetText();
    f.FindCaseSensitive = dialog.CaseCB->GetChecked();
    f.FindStart = 0;
    // On the code page the search starts at the caret unless from-top is checked.
    if (!f.Page && !dialog.TopCB->GetChecked()) f.FindStart = f.CodeWindow->GetCaretOffset();
    // Find Next can reuse the stored search from now on.
    f.FindNextMI->SetEnabled(true);
    frxDoFind(f);
}
