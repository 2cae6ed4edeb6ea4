/*
 * Builds the status item's menu and carries out its commands. Entries call back through weak
 * references, so a menu that outlives the delegate does nothing. Choosing a shortcut goes from
 * setShortcut through the registration to shortcutChosen, which stores the choice and rebuilds the
 * menu on success or shows a message on failure.
 */
#include "app/app_delegate.h"
#include "app/wording.h"

namespace veltaro {

namespace {

// Must stay the key that applicationDidFinishLaunching reads, or a chosen shortcut is forgotten at
// the next start.
constexpr const char* shortcutKey = "globalShortcut";

MenuItem titled(std::string title) {
    MenuItem item;
    item.title = std::move(title);
    return item;
}

} // namespace

void AppDelegate::buildMenu() {
    // Wraps a member function without parameters as a menu action; the shortcut entries need the
    // sender and are built by hand below.
    auto item = [this](std::string title, void (AppDelegate::*action)()) {
        MenuItem entry = titled(std::move(title));
        entry.action = weakly([action](AppDelegate& self, const MenuItem&) { (self.*action)(); });
        return entry;
    };
    MenuItem shortcuts = titled("Global Shortcut");
    for (Shortcut shortcut : allShortcuts) {
        MenuItem choice = titled(std::string(glyphs(shortcut)));
        choice.action =
            weakly([](AppDelegate& self, const MenuItem& sender) { self.setShortcut(sender); });
        // Carries the choice to setShortcut, which turns the raw value back into a shortcut.
        choice.representedObject = std::string(rawValue(shortcut));
        // The mark is fixed when the menu is built, so a change of currentShortcut_ shows only
        // after another buildMenu. With no shortcut registered, no entry is marked.
        choice.checked = currentShortcut_ == shortcut;
        shortcuts.submenu.push_back(std::move(choice));
    }
    Menu menu{
        item("Open Lookup\u2026", &AppDelegate::openSearch),
        item("Look Up Selected Text", &AppDelegate::lookupFromMenu),
        std::move(shortcuts),
        MenuItem::separatorItem(),
        item("Set Up Lookups in Other Apps\u2026", &AppDelegate::openSetupFromMenu),
        item("About and Privacy\u2026", &AppDelegate::openSources),
        MenuItem::separatorItem(),
        item("Quit Veltaro", &AppDelegate::quit),
    };
    // A desktop without a status item gets no menu; the popup still opens by other ways.
    if (statusItem_) {
        statusItem_->setMenu(std::move(menu));
    }
}

void AppDelegate::openSearch() {
    begin(services_.screens.pointerLocation());
    renderOpeningState();
}

void AppDelegate::lookupFromMenu() {
    // Runs after the menu has closed; the pointer is read then, not when the menu opened.
    services_.executor.postToMain(weakly([](AppDelegate& self) {
        // The false rules out a screen scan: without a selection this ends in a message or the
        // permission page.
        self.lookupSelection(self.services_.screens.pointerLocation(), false);
    }));
}

void AppDelegate::openSetupFromMenu() {
    begin(services_.screens.pointerLocation());
    openSetup();
}

void AppDelegate::openSources() {
    begin(services_.screens.pointerLocation());
    render(popup::Sources{}, true);
}

void AppDelegate::quit() {
    services_.workspace.terminate();
}

void AppDelegate::setShortcut(const MenuItem& sender) {
    std::optional<Shortcut> choice =
        sender.representedObject ? shortcutFromRawValue(*sender.representedObject) : std::nullopt;
    // An entry without a raw value, or with an unknown one, changes nothing.
    if (!choice) {
        return;
    }
    // With nothing to register with, the choice is reported as unavailable.
    if (!shortcut_) {
        shortcutChosen(*choice, false);
        return;
    }
    shortcut_->registerShortcut(*choice, weakly([shortcut = *choice](AppDelegate& self, bool ok) {
                                    self.shortcutChosen(shortcut, ok);
                                }));
}

void AppDelegate::shortcutChosen(Shortcut choice, bool registered) {
    if (registered) {
        // Set before buildMenu, which reads it for the check mark.
        currentShortcut_ = choice;
        services_.preferences.setString(shortcutKey, std::string(rawValue(choice)));
        model_.setShortcut(choice);
        buildMenu();
        return;
    }
    // The former shortcut, its preference and its check mark all stay as they were, because
    // GlobalShortcut gives up the old combination only once a new one is granted.
    begin(services_.screens.pointerLocation());
    render(popup::Message{"Shortcut unavailable",
                          "Another app may be using " + std::string(glyphs(choice)) + ". " +
                              std::string(text(Text::chooseAnotherShortcut))},
           true);
}

void AppDelegate::renderOpeningState() {
    // Unavailable only once the desktop has said so.
    if (currentShortcut_ || !shortcutAnswered_) {
        render(popup::Ready{}, true);
    } else {
        render(popup::Message{"Global shortcut unavailable",
                              "Choose an available shortcut from the Veltaro menu, or type a "
                              "reference here."},
               true);
    }
}

} // namespace veltaro
