#pragma once
// The data module: the database "vys.mdb", its three tables (four table components) and their
// data sources, the two report datasets the templates read, and the two methods through which
// every window asks or warns the user.

#include <string>

#include "dao/KDaoDatabase.h"
#include "dao/KDaoTable.h"
#include "platform/gui/Forms.h"

class TfrxDBDataset;

class TDM : public TDataModule {
    KAROMIL_CLASS(TDM, TDataModule)
public:
    explicit TDM(TComponent* owner);
    ~TDM() override;

    TKDaoDatabase* KDaoDatabase1 = nullptr;
    TKDaoTable* QVys = nullptr;
    TKDaoTable* QPrefs = nullptr;
    TDataSource* DSVys = nullptr;
    TDataSource* DSPrefs = nullptr;
    TKDaoTable* QPredmety = nullptr;
    TDataSource* DSPredmety = nullptr;
    TKDaoTable* QTemp = nullptr;
    TDataSource* DSTemp = nullptr;
    TfrxDBDataset* frxDBDSVys = nullptr;
    TfrxDBDataset* frxDBDSPrefs = nullptr;

    // A message with an OK button in a window of formColor around a panel of panelColor.
    void MessageOk(const std::string& caption, const std::string& text, TColor formColor, TColor panelColor);
    // A yes/no question: 6 for "ANO", 7 for "NE", 2 when the window was closed otherwise.
    int MessageYesNo(const std::string& caption, const std::string& text, TColor formColor, TColor panelColor);
    // "Zkusit znovu" (mrRetry) or "Zrušit" (mrCancel).
    int MessageRetryCancel(const std::string& caption, const std::string& text, TColor formColor, TColor panelColor);

    // Reads the cards again (after a copy or a delete), standing on the card whose ID is keep
    // where it is still stored (else on the first). The windows on QVys hear of it once, with the
    // fields already labelled, instead of reading every card once more for the labels. Whether
    // the card kept was found.
    bool ReopenCards(const Variant& keep = Variant::Null());

    // Another program has committed a change to the database since the cards were last read:
    // the list and the current card's fields may show what is no longer stored. The program's
    // own writes do not count; they reach the list as they are made.
    bool CardsChangedElsewhere();
    // Before a command acts on the card with ID id: where another program changed the database
    // since the cards were read, reads them again standing on that card, so that the command
    // takes its stored values. Whether the table stands on it: not when it is gone, nor when the
    // main window's filter no longer lists it (the list then keeps the table on a listed card).
    bool ReadCardAsStored(const Variant& id);
    // The ID of the table's current card; Null when the table holds none.
    Variant CurrentCard();
    // Moves the table to the card with ID id, read as it stands; whether it stands there.
    bool GoToCard(const Variant& id);
    // Tells the user why a command does not act on the card: deleted, or changed by another
    // program so that the list no longer shows it.
    void SayCardNotAtHand(const Variant& id);

    // The folder of the open database file, with the trailing '/'; where the user's data lives.
    std::string DataFolder() const;

private:
    // The database's data version (Dao::Database::DataVersion).
    int64_t DataVersion();
    std::string FStartFolder;
    // The database's data version when the cards were last read (noted before the read, so that
    // a change committed during it still counts as one made since).
    int64_t FCardsVersion = -1;
};

extern TDM* DM;
