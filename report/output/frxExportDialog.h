#pragma once
// TfrxExportDialog: what the export filters' options windows share: a dialog frame centred on
// the screen, the page range group, OK and Cancel, the save dialog for the target's name, and handing the chosen range to the
// filter. Each filter's window adds its own switches between the range and the buttons.

#include "platform/gui/Forms.h"

class TButton;
class TEdit;
class TGroupBox;
class TLabel;
class TRadioButton;
class TSaveDialog;
class TfrxCustomExportFilter;

class TfrxExportDialog : public TForm {
    KAROMIL_CLASS(TfrxExportDialog, TForm)
public:
    explicit TfrxExportDialog(TComponent* owner);

    TButton* OkB = nullptr;
    TButton* CancelB = nullptr;
    TGroupBox* GroupPageRange = nullptr;
    TRadioButton* AllRB = nullptr;
    TRadioButton* CurPageRB = nullptr;
    TRadioButton* PageNumbersRB = nullptr;
    TEdit* PageNumbersE = nullptr;
    TLabel* DescrL = nullptr;
    TSaveDialog* SaveDialog1 = nullptr;
    // The pages of the report exported, against which a typed list is checked; 0: not known.
    int PageCount = 0;

    // Typing a list selects "Pages:".
    void PageNumbersEChange(TObject* sender);
    // A typed list the report's pages cannot give is said, by the print dialog's rule and in its
    // words, and keeps the window open, before any file is asked for.
    void OkBClick(TObject* sender);
    // PageCount := the pages of the filter's report.
    void CountPages(const TfrxCustomExportFilter* filter);
    // The current page only, or the typed pages when "Pages:" is chosen, or all pages.
    void GetPageRange(TfrxCustomExportFilter* filter) const;
    // Puts a name into the save dialog before it runs: the filter's own file name (set by the
    // program, or the last export's) in its folder, else the report's name, else its file's
    // name, each with the given extension (".pdf").
    void OfferFileName(const TfrxCustomExportFilter* filter, const std::string& extension) const;
    // Runs the save dialog for the target and hands the chosen name to the filter; false when
    // cancelled. Without a folder of the offered name's own it starts in the user's documents,
    // or where the user last saved such a file; never in the current folder, the program's
    // hidden data folder.
    bool ChooseFileName(TfrxCustomExportFilter* filter) const;

protected:
    // Where the page range group's parts stand; the windows differ only in these sizes.
    struct TPageRangeLayout {
        int GroupHeight;
        int ChoiceWidth;  // "All" and "Current page"
        int EditWidth;
        int DescrTop;
        int DescrWidth;
        int DescrHeight;
    };
    void CreatePageRange(const TPageRangeLayout& layout);
    void CreateButtons(int okLeft, int cancelLeft, int top);

    template <class T>
    T* Make(TWinControl* parent, const char* name, const char* caption, int l, int t, int w, int h);
};

template <class T>
T* TfrxExportDialog::Make(TWinControl* parent, const char* name, const char* caption, int l, int t, int w, int h) {
    T* c = new T(this);
    c->SetName(name);
    c->SetParent(parent);
    c->SetBounds(l, t, w, h);
    if (caption) c->SetCaption(caption);
    return c;
}

// Opens an exported file for the user ("open after export"). When the system cannot, a message
// box captioned caption says so in Czech: the file stays written, and the user learns why no
// window came.
void frxOpenExportedFile(const std::string& fileName, const std::string& caption);
