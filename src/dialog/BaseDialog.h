#pragma once

// The base of the game's modal dialogs: a full-screen panel that dims what lies below, takes
// every touch that reaches it, shows one layout whose "bg" child pops in after a delay, and pops
// out and removes itself on close.
//
// Timeline of a dialog created with delay d: until d nothing shows (opacity 0, panel scale 0)
// but touches are already swallowed; then the backdrop fades to 180 in 0.2 s while the panel
// grows to full size in 0.3 s (overshooting). Closing shrinks the panel and fades the backdrop
// out in 0.3 s, then removes the dialog, which still swallows touches until then.
//
// What every dialog does (a dialog's own code says only where it differs):
// 1. its init(..., delay) first calls BaseDialog::init(delay) and fails when that fails;
// 2. it names itself after its class ("StartDialog", ...): other code finds an open dialog by
//    that name among the running scene's children;
// 3. it loads its layout as the root, centred in the window (loadRoot); without the layout it
//    still opens and shows only the dim backdrop;
// 4. the root's child "bg" is the panel; other widgets are found by name below them (a missing
//    one is logged and its step skipped);
// 5. buttons act on touch ended only and first play the click sound (onButtonEnded); a close
//    button then calls closeDialog();
// 6. number texts use "%d"; titles and numbers use "ARLRDBD_0.TTF" where the dialog says so;
// 7. localised text of id N means getLanguageText(N);
// 8. progress is read and written only through the stores, tables through the table records;
// 9. after changing gold, lives, level, tokens or tips it refreshes the level map, found as the
//    running scene's child "SectionScene" (findInRunningScene).

#include "dialog/LayoutLookup.h"

#include "engine/core/Ref.h"
#include "engine/ui/Layout.h"

#include <functional>
#include <new>
#include <string>
#include <utility>

class BaseDialog : public velk::Layout {
public:
    static constexpr const char* kClickSound = "sound/ev_button_click.mp3";
    static constexpr uint8_t kBackdropOpacity = 180;
    static constexpr float kFadeInSeconds = 0.2f;
    static constexpr float kPopSeconds = 0.3f;

    static BaseDialog* create(float delay);

    using velk::Layout::init;
    virtual bool init(float delay);
    virtual void showDialog();
    virtual void closeDialog();
    virtual void keyBackTouch();

    // Whether closeDialog() has run; the dialog is on its way out.
    bool isClosing() const { return _closing; }
    velk::Node* getRoot() const { return root; }
    velk::Node* getPanel() const { return panel; }
    float getDelay() const { return delay; }

    // Button handler of the house pattern: touch ended only, click sound first. A missing
    // button is logged with the dialog's name and skipped.
    void onButtonEnded(velk::Widget* button, const std::function<void()>& action, bool clickSound = true);
    static void playClickSound();
    // The running scene's direct child of that name (open dialogs, the level map), or null.
    static velk::Node* findInRunningScene(const std::string& name);

protected:
    BaseDialog() = default;

    // The factory of every dialog: construct, init(args...), then showDialog() and autorelease;
    // null when init fails.
    template <class T, class... Args>
    static T* createDialog(Args&&... args) {
        T* dialog = new (std::nothrow) T();
        if (dialog == nullptr) return nullptr;
        if (!dialog->init(std::forward<Args>(args)...)) {
            dialog->release();
            return nullptr;
        }
        dialog->showDialog();
        dialog->autorelease();
        return dialog;
    }

    // Loads the layout file as the root (see setRoot); false, with a log line, when it cannot
    // be loaded, and the dialog then stays an empty backdrop.
    bool loadRoot(const std::string& layoutFile);
    // Adds the root, centred in the visible window, and takes its child "bg" as the panel.
    void setRoot(velk::Node* layoutRoot);
    // A node below the root by a name path ("bg/btn_close"); null, logged with the dialog's
    // name (LayoutLookup), when absent or of another kind.
    velk::Node* findByPath(const std::string& path) const { return findByPath<velk::Node>(path); }
    template <class T>
    T* findByPath(const std::string& path) const {
        return LayoutLookup::get<T>(root, path, getName().c_str());
    }

    velk::Node* root = nullptr;   // a child of the dialog
    velk::Node* panel = nullptr;  // the root's child "bg", or null for no pop animation
    float delay = 0.0f;

private:
    static constexpr int kOpenActionTag = 8101;
    bool _closing = false;
};
