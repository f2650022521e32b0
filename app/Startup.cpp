#include "app/Startup.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/UFDM.h"
#include "app/UFMain.h"
#include "app/UFMessageBox.h"
#include "app/UFNastaveni.h"
#include "app/Templates.h"
#include "app/UFSplashLogo.h"
#include "dao/login/DBLoginUnit.h"
#include "platform/gui/Application.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/FontWarmUp.h"
#include "platform/gui/StartupProbe.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"
#include "platform/settings/Registry.h"
#include "script/FileAccess.h"
#include "platform/rtl/SaveTemp.h"
#include "report/designer/frxDesgn.h"
#include "report/output/frxPreviewForm.h"
#include "script/gui/WindowBindings.h"

void SplashPause(TForm*, TSplashClock::time_point shown) { std::this_thread::sleep_until(shown + kSplashSecond); }

bool DatabaseIsReadOnly(const std::string& file) {
    std::string folder = ExtractFilePath(file);
    if (folder.empty()) folder = ".";
    return access(file.c_str(), W_OK) != 0 || access(folder.c_str(), W_OK) != 0;
}

std::string StartupFailureText(const std::string& error) {
    return "Program Karomil nelze spustit.\n\n" + error +
        "\n\nZkontrolujte, že soubor databáze „vys.mdb“ je ve složce programu nebo v aktuální složce a že není "
        "poškozený.";
}

namespace {

// Our libraries' registrations, the process settings and the four windows, in their order.
void CreateStartupWindows() {
    fsUseWindowBindings();  // scripts started later see windows, dialogs and graphics
    InstallDbLoginDialog();
    frxRegisterPreview();  // "Ukázka před tiskem" shows prepared report cards in the preview window
    frxRegisterDesigner();  // "Upravit formulář" and the preview's edit buttons open the report designer
    FormatSettings().DateSeparator = U'.';
    Application->SetTitle("Karomil");
    Application->CreateForm<TFMain>(&FMain);
    {
        // A table that cannot open while the data module loads reaches the dataset's error hook,
        // not the caller: kept here, it stops the start like a missing database does.
        std::string loadError;
        auto previous = TDataSet::SetHandleExceptionHook([&loadError](TDataSet*) {
            try {
                throw;
            } catch (const Exception& e) {
                if (loadError.empty()) loadError = e.Message();
            } catch (const std::exception& e) {
                if (loadError.empty()) loadError = e.what();
            }
        });
        auto restore = OnScopeExit([&] { TDataSet::SetHandleExceptionHook(previous); });
        Application->CreateForm<TDM>(&DM);
        for (TKDaoTable* t : {DM->QVys, DM->QPrefs, DM->QPredmety})
            if (loadError.empty() && !t->Active()) loadError = "Tabulku „" + t->GetTableName() + "“ nelze otevřít.";
        if (!loadError.empty()) throw EDatabaseError(loadError);
    }
    fsSetDataFolder(DM->DataFolder());  // report scripts may read the pictures shipped beside the database
    // The user's templates beside the database: the shipped ones are copied there once, and a
    // copy there is never replaced, so an update of the program cannot undo the user's edits.
    InstallTemplates(ShippedTemplateFolder(), DM->DataFolder());
    // What a save killed half-way left in the folders the program itself saves into goes at the
    // start (SaveTemp.h says which): beside the templates, in the scripts' output folder and
    // beside the settings. A folder an export chose is cleaned by the next save there.
    for (const std::string& folder : {DM->DataFolder(), ExtractFilePath(TRegistry::StoreFileName())})
        if (!folder.empty()) RemoveStaleSaves(folder);
    // Sound: the scripts' output folder as scripts reach it, so a "Karomil" that is a symbolic
    // link is not followed: what it points to (the home folder, a shared folder) is not ours to
    // clean.
    if (const int output = fsOpenScriptOutputFolder(); output >= 0) {
        RemoveStaleSaves(output);
        ::close(output);
    }
    Application->CreateForm<TFPredmet>(&FPredmet);
    Application->CreateForm<TFMessageBox>(&FMessageBox);
}

}  // namespace

void StartUp(const TSplashPause& pause) {
    // The font configuration is read meanwhile; the splash is the first to need it.
    StartFontWarmUp();
    Application->Initialize();
    FinishFontWarmUp();
    std::unique_ptr<TFSplashLogo> splash(new TFSplashLogo(nullptr));
    // Painted before the pause, which handles no messages: else the window stays black.
    splash->ShowAndPaint();
    {
        // The splash's second is spent making what the start makes, in its order; the rest of
        // it is waited. No message is handled meanwhile, and a start that fails still shows the
        // splash its whole second before it says why.
        const TSplashClock::time_point shown = TSplashClock::now();
        auto rest = OnScopeExit([&] {
            if (pause) pause(splash.get(), shown);
        });
        CreateStartupWindows();
    }
    splash.reset();
    // Said at once, not after a whole card has been typed: reading and printing still work.
    if (const std::string db = DM->KDaoDatabase1->GetDatabase(); DatabaseIsReadOnly(db)) {
        DM->MessageOk("Upozornění",
            "Databázi „" + ExtractFileName(db) +
                "“ nelze měnit (soubor nebo jeho složka je jen pro čtení).\n"
                "Vysvědčení můžete prohlížet a tisknout, ale změny se neuloží.",
            clRed, clYellow);
    }
}

// Whatever start-up made before it failed goes again, the windows before the data module.
static void FreeStartupWindows() {
    delete FMessageBox;
    delete FPredmet;
    delete FMain;
    delete DM;
}

int StartKaromil(const TSplashPause& pause) {
    try {
        StartUp(pause);
        return 0;
    } catch (const Exception& e) {
        // Nothing can run without its database: say why, in a box the user sees, and end.
        std::fprintf(stderr, "karomil: %s\n", e.Message().c_str());
        FreeStartupWindows();
        MessageBox(nullptr, StartupFailureText(e.Message()), "Karomil", MB_OK | MB_ICONSTOP);
        return 1;
    }
}

int RunKaromil() {
    if (const int failed = StartKaromil(SplashPause)) {
        ShutdownQtApplication();
        return failed;
    }
    WatchStartupPaint(FMain, [] { FMain->Close(); });
    DrawOnOneThreadUntilPainted(FMain);
    FMain->Show();
    Application->Run();
    ShutdownQtApplication();
    return 0;
}
