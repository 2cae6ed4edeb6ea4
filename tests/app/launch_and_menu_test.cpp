/*
 * Runs the application's launch, tray menu, permission requests, settings links and cache removal
 * against fakes. Most tests set preferences, hot keys or permissions first, then call the delegate
 * as the desktop would or choose a menu item. They then compare the popup's state, the stored
 * preferences and what the fakes recorded. Work that the application puts off waits in the
 * executor until runAll, and hot key answers can be held back in the same way until answer. The
 * cache tests use real temporary folders.
 */
#include "app/app_delegate.h"
#include "app/library_cache.h"
#include "app/wording.h"
#include "support/controller_fixture.h"

#include <fstream>

namespace veltaro::testing {
namespace {

const popup::Message shortcutUnavailableAtLaunch{
    "Global shortcut unavailable",
    "Choose an available shortcut from the Veltaro menu, or type a reference here."};

std::vector<std::string> titles(const Menu& menu) {
    std::vector<std::string> result;
    for (const auto& item : menu) {
        result.push_back(item.kind == MenuItem::Kind::separator ? "-" : item.title);
    }
    return result;
}

// The reference points into the given menu, so it must not be kept once that menu is replaced. A
// missing title throws, which fails the test at once.
const MenuItem& item(const Menu& menu, const std::string& title) {
    for (const auto& entry : menu) {
        if (entry.title == title) {
            return entry;
        }
    }
    throw std::runtime_error("no menu item " + title);
}

void choose(const MenuItem& entry) {
    // The item is passed to its own action, so that a handler shared by several items can tell
    // them apart by representedObject.
    entry.action(entry);
}

// Both menus are read from the fake status bar at each call, so they show the one set last, not
// the one made at launch.
class LaunchTest : public ControllerTest {
  public:
    const Menu& menu() { return statusBar.item.menu; }
    const Menu& shortcutMenu() { return item(menu(), "Global Shortcut").submenu; }
};

// With no stored hasOpened, the launch opens the popup and stores the flag, which keeps the next
// launch quiet.
TEST_F(LaunchTest, FirstLaunchOpensTheReadyPopupOnceAtThePointer) {
    app->applicationDidFinishLaunching();
    EXPECT_EQ(state(), State(popup::Ready{}));
    EXPECT_TRUE(window().key);
    EXPECT_EQ(app->anchor(), screens.pointer);
    EXPECT_TRUE(preferences.boolean("hasOpened"));
    EXPECT_EQ(app->currentShortcut(), Shortcut::optionShift);
    EXPECT_EQ(app->model().shortcut(), Shortcut::optionShift);
}

TEST_F(LaunchTest, LaterLaunchWaitsInTheTray) {
    preferences.booleans["hasOpened"] = true;
    app->applicationDidFinishLaunching();
    EXPECT_EQ(popupFactory.created, 0);
}

// The popup opens although hasOpened is set, because without a shortcut the user would otherwise
// not learn why the keys do nothing.
TEST_F(LaunchTest, LaunchWithoutAnyShortcutOpensTheUnavailableMessage) {
    preferences.booleans["hasOpened"] = true;
    hotKeys.takenByAnotherClient = {keyCombination(Shortcut::optionShift),
                                    keyCombination(Shortcut::controlShift)};
    app->applicationDidFinishLaunching();
    EXPECT_EQ(state(), State(shortcutUnavailableAtLaunch));
    EXPECT_EQ(app->model().shortcut(), std::nullopt);
    for (const auto& choice : shortcutMenu()) {
        EXPECT_FALSE(choice.checked) << choice.title;
    }
}

TEST_F(LaunchTest, ALaunchWhoseShortcutIsAnsweredLaterFinishesWithTheAnswer) {
    hotKeys.answersLater = true;
    app->applicationDidFinishLaunching();
    // Nothing waits for the desktop meanwhile; the launch goes on when it answers.
    EXPECT_EQ(popupFactory.created, 0);
    EXPECT_EQ(app->currentShortcut(), std::nullopt);
    ASSERT_TRUE(hotKeys.answer());
    EXPECT_EQ(app->currentShortcut(), Shortcut::optionShift);
    EXPECT_TRUE(item(shortcutMenu(), "Alt+Shift+Q").checked);
    EXPECT_EQ(state(), State(popup::Ready{}));
}

// This is a first launch, so the late answer would normally open the ready page. The lookup's
// results are already showing and must not be replaced by it.
TEST_F(LaunchTest, ALookupWhileTheShortcutIsAnsweredStaysInPlaceOfTheOpeningPopup) {
    hotKeys.answersLater = true;
    app->applicationDidFinishLaunching();
    textCapture.selection = Selection{Selection::Text{"Quran 2:255"}};
    // Called directly, since no combination is registered yet that could be pressed.
    app->hotkeyPressed();
    executor.runAll();
    ASSERT_TRUE(std::holds_alternative<popup::Results>(state()));
    ASSERT_TRUE(hotKeys.answer());
    EXPECT_TRUE(std::holds_alternative<popup::Results>(state()));
    EXPECT_TRUE(window().visible);
}

// Unlike a lookup's results, the ready page does give way to the late message, since it holds
// nothing the user asked to see.
TEST_F(LaunchTest, AReopenBeforeTheAnswerOpensReadyAndTellsAnUnavailableShortcutOnceKnown) {
    preferences.booleans["hasOpened"] = true;
    hotKeys.answersLater = true;
    hotKeys.takenByAnotherClient = {keyCombination(Shortcut::optionShift),
                                    keyCombination(Shortcut::controlShift)};
    app->applicationDidFinishLaunching();
    app->applicationShouldHandleReopen();
    EXPECT_EQ(state(), State(popup::Ready{}));
    // Both combinations are taken, so several answers are needed before the launch gives up.
    while (hotKeys.answer()) {
    }
    EXPECT_EQ(state(), State(shortcutUnavailableAtLaunch));
}

// Only a choice made by the user is stored. Keeping the stored value through a fallback lets the
// next launch try controlShift first again.
TEST_F(LaunchTest, FallbackLeavesTheStoredChoiceAlone) {
    preferences.strings["globalShortcut"] = "controlShift";
    hotKeys.takenByAnotherClient = {keyCombination(Shortcut::controlShift)};
    app->applicationDidFinishLaunching();
    EXPECT_EQ(app->currentShortcut(), Shortcut::optionShift);
    EXPECT_EQ(preferences.strings["globalShortcut"], "controlShift");
    EXPECT_TRUE(item(shortcutMenu(), "Alt+Shift+Q").checked);
}

TEST_F(LaunchTest, LaunchRestoresRequestsAndSetsUpTheTray) {
    preferences.booleans["captureRequested"] = true;
    app->applicationDidFinishLaunching();
    // Nothing is stored for accessibility, so that request reads as not made, beside the restored
    // capture one.
    EXPECT_FALSE(app->model().accessibilityRequested());
    EXPECT_TRUE(app->model().captureRequested());
    EXPECT_EQ(statusBar.item.symbolName, "book.closed");
    EXPECT_EQ(statusBar.item.imageDescription, "Veltaro");
    EXPECT_EQ(statusBar.item.toolTip, "Veltaro");
    EXPECT_EQ(titles(menu()), (std::vector<std::string>{
                                  "Open Lookup\u2026", "Look Up Selected Text", "Global Shortcut",
                                  "-", "Set Up Lookups in Other Apps\u2026",
                                  "About and Privacy\u2026", "-", "Quit Veltaro"}));
    EXPECT_EQ(titles(shortcutMenu()), (std::vector<std::string>{"Alt+Shift+Q", "Ctrl+Shift+Q"}));
    EXPECT_EQ(shortcutMenu()[0].representedObject, "optionShift");
    EXPECT_EQ(shortcutMenu()[1].representedObject, "controlShift");
    EXPECT_TRUE(shortcutMenu()[0].checked);
    EXPECT_FALSE(shortcutMenu()[1].checked);
    // The parent entry only opens its submenu, so it carries no action.
    EXPECT_FALSE(item(menu(), "Global Shortcut").action);
}

// The same lookup must work by the shortcut alone when the desktop has no tray.
TEST_F(LaunchTest, WithoutATrayTheAppStillRunsWithItsShortcut) {
    statusBar.hasTray = false;
    preferences.booleans["hasOpened"] = true;
    app->applicationDidFinishLaunching();
    textCapture.selection = Selection{Selection::Text{"Quran 2:255"}};
    hotKeys.press(keyCombination(Shortcut::optionShift));
    executor.runAll();
    EXPECT_TRUE(std::holds_alternative<popup::Results>(state()));
}

TEST_F(LaunchTest, ReopenOpensThePopupAndTerminateClosesIt) {
    preferences.booleans["hasOpened"] = true;
    app->applicationDidFinishLaunching();
    screens.pointer = {200, 300};
    EXPECT_FALSE(app->applicationShouldHandleReopen());
    EXPECT_EQ(state(), State(popup::Ready{}));
    EXPECT_EQ(app->anchor(), (Point{200, 300}));
    // Leaves a scan under way, so that the termination has something to cancel.
    app->scanScreen();
    app->applicationWillTerminate();
    // Runs whatever the scan had queued. After the termination it must neither show the popup
    // again nor change its state.
    executor.runAll();
    EXPECT_FALSE(window().visible);
    EXPECT_EQ(state(), State(popup::Ready{}));
}

TEST_F(LaunchTest, ChoosingAShortcutRegistersStoresAndMovesTheCheckMark) {
    app->applicationDidFinishLaunching();
    // Choosing replaces the menu, so the checks below look the items up afresh.
    choose(item(shortcutMenu(), "Ctrl+Shift+Q"));
    EXPECT_EQ(app->currentShortcut(), Shortcut::controlShift);
    EXPECT_EQ(app->model().shortcut(), Shortcut::controlShift);
    EXPECT_EQ(preferences.strings["globalShortcut"], "controlShift");
    EXPECT_FALSE(item(shortcutMenu(), "Alt+Shift+Q").checked);
    EXPECT_TRUE(item(shortcutMenu(), "Ctrl+Shift+Q").checked);

    // The same one again: no registration, but stored and rebuilt.
    hotKeys.log.clear();
    // Only the increase is compared, as the launch and the first choice have already set menus.
    int menus = statusBar.item.menusSet;
    preferences.writes.clear();
    choose(item(shortcutMenu(), "Ctrl+Shift+Q"));
    EXPECT_TRUE(hotKeys.log.empty());
    EXPECT_EQ(preferences.writes, std::vector<std::string>{"globalShortcut"});
    EXPECT_EQ(statusBar.item.menusSet, menus + 1);
}

TEST_F(LaunchTest, ATakenChoiceExplainsItselfAndChangesNothing) {
    preferences.booleans["hasOpened"] = true;
    app->applicationDidFinishLaunching();
    // Set after the launch, so that the launch gets optionShift and just the new choice is
    // refused.
    hotKeys.takenByAnotherClient = {keyCombination(Shortcut::controlShift)};
    int menus = statusBar.item.menusSet;
    choose(item(shortcutMenu(), "Ctrl+Shift+Q"));
    EXPECT_EQ(state(), State(popup::Message{"Shortcut unavailable",
                                            "Another app may be using Ctrl+Shift+Q. Choose a "
                                            "different shortcut from the tray menu."}));
    EXPECT_TRUE(window().key);
    EXPECT_EQ(app->currentShortcut(), Shortcut::optionShift);
    // Counting does not add the key, whereas indexing would create an empty entry.
    EXPECT_EQ(preferences.strings.count("globalShortcut"), 0u);
    // The menu is not rebuilt, so the check mark stays with the combination that still works.
    EXPECT_EQ(statusBar.item.menusSet, menus);
    EXPECT_EQ(hotKeys.registered(), std::vector{keyCombination(Shortcut::optionShift)});
}

// Neither a missing object nor one in the wrong case names a shortcut. Both are ignored without a
// message, so no popup is made.
TEST_F(LaunchTest, AnUnknownRepresentedObjectDoesNothing) {
    preferences.booleans["hasOpened"] = true;
    app->applicationDidFinishLaunching();
    for (std::optional<std::string> object : {std::optional<std::string>{}, {"ControlShift"}}) {
        MenuItem forged;
        forged.representedObject = object;
        app->setShortcut(forged);
    }
    EXPECT_EQ(popupFactory.created, 0);
    EXPECT_EQ(app->currentShortcut(), Shortcut::optionShift);
}

TEST_F(LaunchTest, MenuActionsOpenTheirPages) {
    preferences.booleans["hasOpened"] = true;
    app->applicationDidFinishLaunching();
    struct Row {
        const char* title;
        State expected;
    };
    // The popup stays open from row to row, so each item must replace the page before it as well
    // as open one.
    for (const Row& row : {Row{"Open Lookup\u2026", popup::Ready{}},
                           Row{"Set Up Lookups in Other Apps\u2026", popup::Setup{}},
                           Row{"About and Privacy\u2026", popup::Sources{}}}) {
        screens.pointer = {300, 400};
        choose(item(menu(), row.title));
        EXPECT_EQ(state(), row.expected) << row.title;
        EXPECT_EQ(app->anchor(), (Point{300, 400}));
        EXPECT_TRUE(window().key);
    }
    choose(item(menu(), "Quit Veltaro"));
    EXPECT_EQ(workspace.terminated, 1);
}

// The choice only queues the lookup. The pointer is read when the lookup runs, so the popup lands
// at {500, 600} and not at {10, 10}, where the item was chosen.
TEST_F(LaunchTest, LookUpFromMenuRunsLaterAtThenPointerWithoutTheScreen) {
    preferences.booleans["hasOpened"] = true;
    app->applicationDidFinishLaunching();
    screens.pointer = {10, 10};
    choose(item(menu(), "Look Up Selected Text"));
    EXPECT_EQ(popupFactory.created, 0);
    screens.pointer = {500, 600};
    executor.runAll();
    EXPECT_EQ(app->anchor(), (Point{500, 600}));
    EXPECT_EQ(state(), State(popup::Message{"No selected text found",
                                            "Select text in the other app and keep your pointer "
                                            "over it, or paste the reference here."}));
    // Finding no selection does not lead on to reading the screen from this menu item.
    EXPECT_TRUE(textCapture.regionRequests.empty());

    // Without the permission the same item shows the permission page instead of reporting an empty
    // selection.
    permissions.accessibility = false;
    choose(item(menu(), "Look Up Selected Text"));
    executor.runAll();
    EXPECT_EQ(state(), State(popup::SelectedTextPermission{}));
}

// The first request prompts and stores that it did. Later ones go to the settings instead, so the
// prompt count stays at 1.
TEST_F(ControllerTest, PermissionRequestsPromptOnceThenOpenTheSettings) {
    permissions.accessibility = false;
    permissions.capture = false;
    app->openSetup();
    callbacks().allowSelection();
    EXPECT_EQ(permissions.accessibilityPrompts, 1);
    EXPECT_TRUE(app->model().accessibilityRequested());
    EXPECT_TRUE(preferences.boolean("accessibilityRequested"));
    callbacks().allowScreen();
    EXPECT_EQ(permissions.captureRequests, 1);
    EXPECT_TRUE(preferences.boolean("captureRequested"));

    // No settings address on this desktop: the message says where to go, the popup stays.
    callbacks().allowSelection();
    EXPECT_EQ(permissions.accessibilityPrompts, 1);
    EXPECT_TRUE(workspace.opened.empty());
    EXPECT_EQ(state(), State(popup::Message{std::string(text(Text::openSettingsTitle)),
                                            std::string(text(Text::openSettingsDetail))}));
    EXPECT_TRUE(window().visible);
}

// Both permissions are granted in the fixture from the start. The requests must leave no prompt
// and no stored mark, or a later withdrawal would skip the prompt.
TEST_F(ControllerTest, AGrantedPermissionIsNotRequested) {
    app->requestAccessibility();
    app->requestScreenCapture();
    EXPECT_EQ(permissions.accessibilityPrompts + permissions.captureRequests, 0);
    EXPECT_FALSE(app->model().accessibilityRequested());
    EXPECT_TRUE(preferences.writes.empty());
}

TEST_F(ControllerTest, APromptThatGrantsIsSeenAtOnce) {
    permissions.accessibility = false;
    permissions.grantOnPrompt = true;
    app->requestAccessibility();
    // The model is up to date as soon as the request returns, with no further step between.
    EXPECT_TRUE(app->model().accessibilityAllowed());
}

// The fake workspace records attempts, including those that fail. A first prefix that opens
// therefore gives one entry, and both a success with the second and a complete failure give two.
TEST(SettingsLinkTest, TriesThePrefixesInOrderUntilOneOpens) {
    const auto& prefixes = settingsLinks().macOS;
    struct Row {
        std::set<std::string> openable;
        bool opened;
        std::size_t tried;
    };
    const std::string second = std::string(prefixes[1]) + "Privacy_ScreenCapture";
    for (const Row& row : {Row{{std::string(prefixes[0]) + "Privacy_ScreenCapture"}, true, 1},
                           Row{{second}, true, 2}, Row{{}, false, 2}}) {
        // A new workspace for each row keeps the attempts from adding up.
        FakeWorkspace workspace;
        workspace.openable = row.openable;
        EXPECT_EQ(openSettingsLink(workspace, prefixes, screenCaptureAnchor), row.opened);
        EXPECT_EQ(workspace.opened.size(), row.tried);
    }
    FakeWorkspace workspace;
    openSettingsLink(workspace, prefixes, accessibilityAnchor);
    EXPECT_EQ(workspace.opened.front(),
              "x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?"
              "Privacy_Accessibility");
}

class LibraryCacheTest : public ::testing::Test {
  public:
    TemporaryFolder caches;
    TemporaryFolder outside;
    FakeFiles files;
    // Built from caches, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    std::filesystem::path folder = caches.path() / "org.veltaro.Veltaro";

    LibraryCacheTest() {
        files.cachesDirectory = caches.path();
        std::filesystem::create_directory(folder);
    }
    void touch(const std::filesystem::path& path) { std::ofstream(path) << "x"; }
    bool exists(const std::filesystem::path& path) {
        // Looks at the entry itself and does not follow a link, so a link counts as present even
        // when its target is gone.
        return std::filesystem::exists(std::filesystem::symlink_status(path));
    }
};

// The name must begin with "corpus-" in lower case, so "Corpus-2" stays. A matching directory goes
// with all it contains, and the folder itself stays while something else is in it.
TEST_F(LibraryCacheTest, RemovesOnlyCorpusEntriesAndKeepsAFolderWithOthers) {
    touch(folder / "corpus-1");
    std::filesystem::create_directory(folder / "corpus-dir");
    touch(folder / "corpus-dir" / "inner");
    touch(folder / "Corpus-2");
    touch(folder / "notes");
    removeLibraryCache(files);
    EXPECT_FALSE(exists(folder / "corpus-1"));
    EXPECT_FALSE(exists(folder / "corpus-dir"));
    EXPECT_TRUE(exists(folder / "Corpus-2"));
    EXPECT_TRUE(exists(folder / "notes"));
}

// The hidden form, ".corpus-old", is removed too. The empty folder follows, but not the caches
// directory above it.
TEST_F(LibraryCacheTest, RemovesTheFolderOnceNothingIsLeft) {
    touch(folder / ".corpus-old");
    removeLibraryCache(files);
    EXPECT_FALSE(exists(folder));
    EXPECT_TRUE(exists(caches.path()));
}

TEST_F(LibraryCacheTest, RemovesAnEmptyFolder) {
    removeLibraryCache(files);
    EXPECT_FALSE(exists(folder));
}

// Removal must not follow the link, or it would delete files outside the cache folder.
TEST_F(LibraryCacheTest, ALinkGoesAndWhatItPointsToStays) {
    touch(outside.path() / "precious");
    std::filesystem::create_directory_symlink(outside.path(), folder / "corpus-link");
    removeLibraryCache(files);
    EXPECT_FALSE(exists(folder / "corpus-link"));
    EXPECT_TRUE(exists(outside.path() / "precious"));
}

TEST_F(LibraryCacheTest, FailuresAreIgnored) {
    touch(folder / "corpus-stuck");
    touch(folder / "corpus-free");
    // One entry that cannot be deleted must not stop the removal of the others.
    files.undeletable = {folder / "corpus-stuck"};
    removeLibraryCache(files);
    EXPECT_TRUE(exists(folder / "corpus-stuck"));
    EXPECT_FALSE(exists(folder / "corpus-free"));

    std::filesystem::remove_all(folder);
    removeLibraryCache(files); // no folder
    files.cachesDirectory.reset();
    removeLibraryCache(files); // no caches directory
    EXPECT_TRUE(exists(caches.path()));
}

// Checks that the launch itself runs the removal, here on an empty folder, which therefore
// disappears.
TEST_F(LaunchTest, LaunchCleansTheCaches) {
    TemporaryFolder caches;
    files.cachesDirectory = caches.path();
    std::filesystem::create_directory(caches.path() / "org.veltaro.Veltaro");
    app->applicationDidFinishLaunching();
    EXPECT_FALSE(std::filesystem::exists(caches.path() / "org.veltaro.Veltaro"));
}

} // namespace
} // namespace veltaro::testing
