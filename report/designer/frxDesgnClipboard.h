#pragma once
// The designer's clipboard: the selected report objects as plain text, so that they can be
// pasted into this or another designer window (or read in any text editor).
//
// The text is the marker line "#FR3 clipboard#" ended by LF CR, then one stored element per
// object ("<Class .../>", no name, no children), nothing between them. Positions are relative
// to the selection's top-left corner; tops are page-absolute in that frame, so a band's
// objects, written after it, carry tops in the band's frame of the page.
//
// GUI thread only.

#include <cstddef>
#include <memory>
#include <string>

class TList;
class TfrxComponent;
class TfrxCustomDesigner;
class TfrxPage;
class TfrxReport;
class TClipboardWatcher;

inline constexpr const char* frxClipboardMarker = "#FR3 clipboard#";
// The largest clipboard text a paste reads (16 MiB); a larger one is refused with a message.
inline constexpr size_t frxMaxPasteBytes = size_t(16) * 1024 * 1024;

// The clipboard text of the selection (objects of page in the selection list, in the page's
// depth-first order; a band without selected children brings all its direct children).
std::string frxClipboardText(TfrxPage* page, TList* selected);

// Pastes clipboard text onto page: clears selected, reads the elements after the first line,
// keeps what the page may hold, places objects into pasted bands by their top, names them
// anew, adds them to objects (and the page's direct children to selected). The page is
// selected when nothing was pasted. Returns how many objects were inserted.
int frxPasteText(const std::string& text, TfrxReport* report, TfrxPage* page, TList* objects, TList* selected);

// Whether an object of this kind may be pasted onto page (dialog controls on dialog pages,
// dot-matrix objects on dot-matrix pages, bands on report pages, other views on report pages
// that are not dot-matrix ones). Anything else (pages, reports, datasets) never is.
bool frxMayPasteOn(const TfrxComponent* object, const TfrxPage* page);

class TfrxClipboard {
public:
    TfrxClipboard();
    explicit TfrxClipboard(TfrxCustomDesigner* designer);
    ~TfrxClipboard();
    TfrxClipboard(const TfrxClipboard&) = delete;
    TfrxClipboard& operator=(const TfrxClipboard&) = delete;

    // The window whose report, page and lists the clipboard works on.
    TfrxCustomDesigner* Designer = nullptr;

    void Copy();
    // The clipboard holds text starting with the marker. Read once per clipboard change (the
    // window polls it every second); a failing read counts as no.
    bool PasteAvailable() const;
    // Returns how many objects were inserted.
    int Paste();

private:
    std::unique_ptr<TClipboardWatcher> FWatcher;
    mutable bool FKnown = false;
    mutable bool FAvailable = false;
};
