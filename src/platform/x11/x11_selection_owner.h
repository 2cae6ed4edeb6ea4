#pragma once

#include "platform/pasteboard.h"

#include <QObject>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <xcb/xcb.h>

class QSocketNotifier;

namespace veltaro {

// Owns a selection and serves typed data for it: TARGETS, TIMESTAMP, MULTIPLE and each
// entry, large ones incrementally (INCR). Lives on the main thread, on a plain XCB
// connection of its own whose errors (a requestor window that vanished) arrive as events
// and are dropped, so no request of it can reach Xlib's exiting error handler.
class SelectionOwner final : public QObject {
  public:
    explicit SelectionOwner(const char* selection);
    ~SelectionOwner() override;

    // Becomes the owner with these entries (those without data are left out); true when
    // the server confirms the ownership.
    bool take(const std::vector<PasteboardEntry>& entries);
    // Gives the selection up, if it is still this owner's.
    void release();
    // Leaves the selection without an owner, whoever held it.
    void clear();
    // The served entries while the selection is this owner's.
    std::optional<std::vector<PasteboardEntry>> owned() const;
    // While the selection is this owner's and a clipboard manager runs (the ICCCM
    // CLIPBOARD_MANAGER), asks the manager to save the entries (SAVE_TARGETS) and serves its
    // requests until it has, within a bound: what this owner serves then outlives it.
    void handOverToManager();

  private:
    struct Transfer;

    void processEvents();
    void handle(const xcb_generic_event_t& event);
    void scheduleProcessing();
    void answer(const xcb_selection_request_event_t& request);
    bool serve(std::uint32_t requestor, std::uint32_t property, std::uint32_t target);
    void serveMultiple(std::uint32_t requestor, std::uint32_t property);
    void continueTransfer(const xcb_property_notify_event_t& event);
    bool isSaveAnswer(const xcb_generic_event_t& event);
    std::uint32_t serverTime();
    std::uint32_t atom(const std::string& name);

    xcb_connection_t* connection_ = nullptr;
    QSocketNotifier* notifier_ = nullptr;
    std::uint32_t window_ = 0;
    std::uint32_t selection_ = 0;
    std::uint32_t ownedSince_ = 0;
    bool owning_ = false;
    bool processingScheduled_ = false;
    std::map<std::string, std::uint32_t> atoms_;
    std::shared_ptr<const std::vector<PasteboardEntry>> entries_;
    std::vector<Transfer> transfers_;
};

} // namespace veltaro
