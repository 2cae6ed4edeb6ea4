/*
 * Chooses by the kind of state which page to build, and whether the search bar stands above it.
 */
#include "ui/popup_page.h"

#include "ui/loading_page.h"
#include "ui/message_page.h"
#include "ui/ready_page.h"
#include "ui/results_page.h"
#include "ui/selected_text_permission_page.h"
#include "ui/setup_page.h"
#include "ui/sources_page.h"

namespace veltaro {

PopupPage* createPage(const State& state, PageContext& context, QWidget* parent) {
    // One overload for each kind of state and no catch-all, so a new kind without a matching
    // overload fails to compile instead of showing a wrong page.
    struct Create {
        PageContext& context;
        QWidget* parent;

        PopupPage* operator()(const popup::Loading&) const { return new LoadingPage(parent); }
        PopupPage* operator()(const popup::Message&) const {
            return new MessagePage(context.callbacks, parent);
        }
        // The only page handed its state's data at construction; the others get the context, its
        // callbacks or just the parent.
        PopupPage* operator()(const popup::Results& results) const {
            return new ResultsPage(results, context, parent);
        }
        PopupPage* operator()(const popup::Ready&) const { return new ReadyPage(context, parent); }
        PopupPage* operator()(const popup::Setup&) const { return new SetupPage(context, parent); }
        PopupPage* operator()(const popup::SelectedTextPermission&) const {
            return new SelectedTextPermissionPage(context, parent);
        }
        PopupPage* operator()(const popup::Sources&) const {
            return new SourcesPage(context, parent);
        }
    };
    return std::visit(Create{context, parent}, state);
}

bool showsSearchBar(const State& state) {
    // Decided by exclusion: Loading gives true, Setup false, and a newly added kind would show the
    // bar.
    return !std::holds_alternative<popup::Setup>(state) &&
           !std::holds_alternative<popup::Sources>(state);
}

} // namespace veltaro
