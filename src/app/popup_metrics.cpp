/*
 * Maps each popup state to a panel height and to whether the search field takes the focus.
 */
#include "app/popup_metrics.h"

namespace veltaro {

namespace {

// Inherits the call operator of every lambda given, so std::visit picks one by the state's type.
// Without a catch-all lambda, a new State alternative fails to compile until it gets a height.
template <class... F> struct Overloaded : F... { using F::operator()...; };

} // namespace

double popupHeight(const State& state) {
    return std::visit(Overloaded{
                          [](const popup::Loading&) { return 156.0; },
                          [](const popup::Message&) { return 260.0; },
                          [](const popup::Results& results) {
                              return results.references.size() == 1 ? 540.0 : 580.0;
                          },
                          [](const popup::Ready&) { return 246.0; },
                          [](const popup::Setup&) { return 274.0; },
                          [](const popup::SelectedTextPermission&) { return 250.0; },
                          [](const popup::Sources&) { return 400.0; },
                      },
                      state);
}

// The states not named here, such as Loading and Results, leave the search field without focus.
bool focusesSearch(const State& state) {
    return std::holds_alternative<popup::Message>(state) ||
           std::holds_alternative<popup::Ready>(state) ||
           std::holds_alternative<popup::SelectedTextPermission>(state);
}

} // namespace veltaro
