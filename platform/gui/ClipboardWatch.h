#pragma once
// Being told when the clipboard changes, by this program or another one. A watcher calls
// OnChange after every change for as long as it exists (the window system's clipboard-change
// signal; an error in the handler goes to Application->HandleException). GUI thread only.

#include <memory>

#include <functional>

class TClipboardWatcher {
public:
    TClipboardWatcher();
    ~TClipboardWatcher();
    TClipboardWatcher(const TClipboardWatcher&) = delete;
    TClipboardWatcher& operator=(const TClipboardWatcher&) = delete;

    std::function<void()> OnChange;

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};
