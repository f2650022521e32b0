/*
 * Helpers shared by the application's windows: a browse-grid option set, a collision-free
 * component name, centring a dialog over a shown window, and a banner image that loads the first
 * readable local picture.
 */
#include "app/AppControls.h"

#include "platform/rtl/SysUtils.h"

KAROMIL_IMPLEMENT_CLASS(TBannerControl, TImage)

TDBGridOptions BrowseGridOptions() {
    return TDBGridOptions{dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgRowSelect,
        dgAlwaysShowSelection, dgConfirmDelete, dgCancelOnExit};
}

std::string UniqueFormName(TComponent* owner, const std::string& name) {
    // Example: if "FMain" and "FMain_1" are both taken, the loop returns "FMain_2".
    if (!owner || !owner->FindComponent(name)) return name;
    for (int i = 1;; ++i) {
        const std::string candidate = name + "_" + std::to_string(i);
        if (!owner->FindComponent(candidate)) return candidate;
    }
}

void PlaceOver(TCustomForm* dialog, TCustomForm* over) {
    if (!over || !over->GetVisible() || dialog->GetPosition() != poOwnerFormCenter) return;
    const TRect r = over->GetBoundsRect();
    const int w = dialog->GetWidth(), h = dialog->GetHeight();
    // Switching to poDesigned keeps the bounds set next, so the position setting does not move the
    // dialog again.
    dialog->SetPosition(poDesigned);
    // Example: over at 100,50 with size 800x600 and a 400x200 dialog gives left 300, top 250.
    dialog->SetBounds(r.Left + (r.Width() - w) / 2, r.Top + (r.Height() - h) / 2, w, h);
}

TBannerControl::TBannerControl(TComponent* owner) : TImage(owner) { SetStretch(true); }

bool TBannerControl::LoadLocalPicture(const std::string& folder, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const std::string file = IncludeTrailingPathDelimiter(folder) + name;
        // A missing file, or one that throws while loading, moves on to the next name.
        if (!FileExists(file)) continue;
        try {
            GetPicture()->LoadFromFile(file);
            return true;
        } catch (const Exception&) {
            // A damaged banner is no reason to stop the program: show nothing.
        }
    }
    return false;
}
