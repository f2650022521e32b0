#pragma once
// The main window: the list of report cards, the school's data from "Prefs" above it, and the
// commands new, edit, copy, delete, print, settings, help, about and exit.

#include "app/AppControls.h"
#include "grid/dbgrid/dxDBGrid.h"
#include "grid/dbgrid/dxGrClms.h"
#include "platform/gui/DBCtrls.h"

class TFMain : public TForm {
    KAROMIL_CLASS(TFMain, TForm)
public:
    explicit TFMain(TComponent* owner);
    ~TFMain() override;

    TPanel* Panel2 = nullptr;
    TBannerControl* ShockwaveFlash1 = nullptr;
    TDBText* DBText1 = nullptr;
    TDBText* DBText3 = nullptr;
    TDBText* DBText2 = nullptr;
    TDBText* DBText4 = nullptr;
    TPanel* Panel3 = nullptr;
    TBitBtn* bNew = nullptr;
    TBitBtn* bEdit = nullptr;
    TBitBtn* bCopy = nullptr;
    TBitBtn* bDelete = nullptr;
    TBitBtn* bTisk = nullptr;
    TBitBtn* bNastaveni = nullptr;
    TBitBtn* bHelp = nullptr;
    TBitBtn* bInfo = nullptr;
    TBitBtn* BitBtn2 = nullptr;
    TdxDBGrid* dxDBGrid1 = nullptr;
    TdxDBGridMaskColumn* dxDBGrid1SkolniRok = nullptr;
    TdxDBGridMaskColumn* dxDBGrid1Trida = nullptr;
    TdxDBGridMaskColumn* dxDBGrid1Rocnik = nullptr;
    TdxDBGridMaskColumn* dxDBGrid1Jmeno = nullptr;
    TdxDBGridMaskColumn* dxDBGrid1Ucitel = nullptr;
    TdxDBGridMemoColumn* dxDBGrid1Column6 = nullptr;

    void FormCreate(TObject* sender);
    void bNewClick(TObject* sender);
    void bEditClick(TObject* sender);
    void dxDBGrid1DblClick(TObject* sender);
    void bCopyClick(TObject* sender);
    // The new card's ID (Null when the copy failed).
    Variant CopyVysRecord();
    void bDeleteClick(TObject* sender);
    void bTiskClick(TObject* sender);
    void bNastaveniClick(TObject* sender);
    void bHelpClick(TObject* sender);
    void bInfoClick(TObject* sender);
    void bExitClick(TObject* sender);

    // A card is highlighted for the commands that act on one: the table holds a card and the
    // list shows one (a filter may leave it empty while the table stands on a hidden card).
    bool CardListed();
    // The highlighted card, as stored, for a command to act on: where another program changed
    // the database since the list was read, the list is read again first, keeping the card. False
    // (said to the user) when the card is gone or no longer listed.
    bool ReadCardToActOn();
    // The card with ID id read as stored, listed and current, for the print window as for the
    // commands; false (said to the user) when it is gone or no longer listed.
    bool ReadListedCard(const Variant& id);

    // Where the help page is looked for: the data folder first, then beside the program.
    static std::string HelpFile();

private:
    // The list's messages pass here before the grid's own handling (its WindowProc).
    void GridMessage(TMessage& m);
    // A press of the left button on the list when another program changed the database; true
    // when it was answered here and the grid must not act on it.
    bool AnswerPressOnChangedList(TMessage& m);
    // The card of the row at a point of the list; Null beside the rows.
    Variant CardAt(TPoint p);
    // The card listed under the pointer at a press that read the list again, and where: the
    // second press of a double click there means that card, wherever its row moved.
    Variant FPressedCard = Variant::Null();
    TPoint FPressedAt{-1, -1};
};

extern TFMain* FMain;
