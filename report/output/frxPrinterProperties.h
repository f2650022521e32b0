#pragma once
// The printer properties dialog: the paper, the paper source and two-sided printing the chosen
// printer offers, and the number of copies. Paper, source and sides hold for the next document
// of that printer ("Podle sestavy" leaves each page's own setting); the copies go back to the
// print dialog. Registered with the report core's printer layer at start-up.

#include <string>
#include <vector>

#include "platform/gui/Forms.h"
#include "report/core/frxPrinter.h"

class TButton;
class TComboBox;
class TEdit;
class TLabel;
class TUpDown;

class TfrxPrinterPropertiesForm : public TForm {
    KAROMIL_CLASS(TfrxPrinterPropertiesForm, TForm)
public:
    explicit TfrxPrinterPropertiesForm(TComponent* owner);

    TLabel* PaperL;
    TComboBox* PaperCB;
    TLabel* BinL;
    TComboBox* BinCB;
    TLabel* DuplexL;
    TComboBox* DuplexCB;
    TLabel* CopiesL;
    TEdit* CopiesE;
    TUpDown* CopiesUD;
    TButton* OkB;
    TButton* CancelB;

    // Fills the lists from printer and selects choices.
    void Fill(TfrxPrinter* printer, const TfrxPrinterChoices& choices);
    // The choices as the dialog shows them now (copies as typed; checked on OK).
    TfrxPrinterChoices Read() const;

private:
    void OkBClick(TObject* sender);
    // The value behind each item of the three lists (-1: as the report says).
    std::vector<int> FPapers, FBins, FDuplex;
};

// Shows the dialog for printer (owner: the application); true with the new choices after OK.
bool frxExecutePrinterProperties(TfrxPrinter* printer, TfrxPrinterChoices& choices);
