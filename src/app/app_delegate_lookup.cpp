/*
 * Finds references in another app's selection or in the text around the pointer and renders the
 * outcome in the popup. lookupSelection and scanScreen start blocking reads in the background, and
 * selectionRead and screenRead take the results back on the main thread. A selection that yields
 * no text can fall through to a screen scan if the caller and the permissions allow it. The read
 * under way has its cancellation flag in work_, so a newer step can make an older result count for
 * nothing.
 */
#include "app/app_delegate.h"
#include "app/cleaned_text.h"
#include "app/screen_references.h"
#include "app/wording.h"
#include "core/lookup_input.h"

namespace veltaro {

namespace {

popup::Message noSelectedText() {
    return {"No selected text found",
            "Select text in the other app and keep your pointer over it, or paste the "
            "reference here."};
}

// Why the screen could not be read, as the user can act on it.
std::string screenFailureDetail(const PlatformError& error, bool captureAllowed) {
    // Checked before the permission: missing recognition data is reported even when capture is not
    // allowed either.
    if (error.cause == PlatformError::Cause::recognitionDataMissing) {
        return std::string(text(Text::recognitionDataMissing));
    }
    return captureAllowed ? "The display could not be read. Try again or enter the reference above."
                          : std::string(text(Text::screenRecordingDenied));
}

} // namespace

void AppDelegate::lookupSelection(Point at, bool allowScreen) {
    begin(at);
    // One answer governs both routes: when the screen may not be read, the selection is read
    // without a point and no scan follows, whatever the caller allowed.
    const bool atPointer = model_.canReadScreen();
    allowScreen = allowScreen && atPointer;
    // The selection is not tried without accessibility; a scan stands in for it if allowed,
    // otherwise the popup explains the permission.
    if (!model_.accessibilityAllowed()) {
        if (allowScreen && model_.captureAllowed()) {
            scanScreen();
        } else {
            render(popup::SelectedTextPermission{}, true);
        }
        return;
    }
    // Taken before the background read starts, so the read is told which process was in front when
    // the lookup began.
    std::optional<Pid> frontmost = services_.workspace.frontmostProcessID();
    std::optional<Point> point = atPointer ? accessibilityPoint(at) : std::nullopt;
    CancellationFlag cancellation;
    work_ = cancellation;
    // The read blocks, so it runs in the background; only its result comes back here, and
    // it is dropped once the task was cancelled or the controller is gone.
    auto deliver = weakly([cancellation, allowScreen](AppDelegate& self, const Selection& s) {
        if (!cancellation.isCancelled()) {
            self.selectionRead(s, allowScreen);
        }
    });
    // The task holds the capture and the executor by reference, so both must outlive it; the
    // delegate itself is reached only through the weak callback.
    services_.executor.runInBackground(
        [&capture = textCapture_, &executor = services_.executor, point, frontmost, deliver] {
            Selection selection = capture.readSelection(point, frontmost);
            executor.postToMain([deliver, selection] { deliver(selection); });
        });
}

std::optional<Point> AppDelegate::accessibilityPoint(Point p) {
    auto screens = services_.screens.screens();
    if (screens.empty()) {
        return std::nullopt;
    }
    // Turns a lower-left origin into an upper-left one, measured from the top of the first screen:
    // with maxY 1080, a point at y 1000 becomes y 80.
    return Point{p.x, screens.front().frame.maxY() - p.y};
}

void AppDelegate::selectionRead(const Selection& selection, bool allowScreen) {
    const auto& value = selection.value();
    if (auto text = std::get_if<Selection::Text>(&value)) {
        lookUp(text->text, LookupSource::selection, text->end);
    } else if (std::holds_alternative<Selection::Protected>(value)) {
        // While this is false screenButton does nothing, so a password field is not followed by a
        // screen scan from the button.
        model_.setCanReadScreen(false);
        render(popup::Message{"Protected field",
                              "Move away from the password field or enter a reference here."},
               true);
    } else {
        // Permissions may have changed while the read ran, so the choice below needs their present
        // state.
        updatePermissions();
        if (allowScreen && model_.captureAllowed()) {
            scanScreen();
        } else if (model_.accessibilityAllowed()) {
            render(noSelectedText(), true);
        } else {
            render(popup::SelectedTextPermission{}, true);
        }
    }
}

void AppDelegate::lookUp(const std::string& text, LookupSource source, TextEnd end) {
    // A read still running must not replace the result of this newer text.
    cancelWork();
    const CleanedText query = cutAndTrimmed(text, TrimmedCharacters::whiteSpace);
    if (query.text.empty()) {
        render(popup::Ready{}, true);
        return;
    }
    model_.setQuery(query.text);
    // A cut made by either the reader or the cleaning counts. A selection the reader had already
    // shortened looks whole to cutAndTrimmed, so its own mark has to be passed on.
    const Search search =
        LookupInput::parse(query.text, source, end == TextEnd::cut ? TextEnd::cut : query.end);
    if (auto references = search.referenceList()) {
        render(popup::Results{*references}, false);
    } else {
        render(popup::Message{"Check the reference", *search.message()}, false);
    }
}

void AppDelegate::scanScreen() {
    cancelWork();
    // Worked out on the main thread before any work starts; the background task gets its own copy.
    std::optional<CaptureRegion> region = textCapture_.region(anchor_);
    if (!region) {
        render(popup::Message{"Screen unavailable",
                              "Move the pointer over a visible display and try again."},
               false);
        return;
    }
    render(popup::Loading{"Reading near the pointer\u2026"}, false);
    CancellationFlag cancellation;
    work_ = cancellation;
    auto deliver = weakly([cancellation](AppDelegate& self, const ScreenTextResult& result) {
        self.screenRead(result, cancellation);
    });
    // The same flag goes to readText, which can stop between its steps, and to screenRead, which
    // drops a result that was already on its way.
    services_.executor.runInBackground([&capture = textCapture_, &executor = services_.executor,
                                        region = *region, cancellation, deliver] {
        ScreenTextResult result = capture.readText(region, cancellation);
        executor.postToMain([deliver, result] { deliver(result); });
    });
}

void AppDelegate::screenRead(const ScreenTextResult& result, const CancellationFlag& cancellation) {
    if (std::holds_alternative<screen_text::Cancelled>(result) || cancellation.isCancelled()) {
        return;
    }
    if (const auto* error = std::get_if<PlatformError>(&result)) {
        updatePermissions();
        render(popup::Message{"Screen lookup unavailable",
                              screenFailureDetail(*error, model_.captureAllowed())},
               false);
        return;
    }
    // The candidates come nearest first. The search takes the flag too, so its result counts only
    // after the check that follows.
    const auto found =
        firstScreenReferences(std::get<screen_text::Candidates>(result).texts, cancellation);
    if (cancellation.isCancelled()) {
        return;
    }
    if (found) {
        model_.setQuery(found->text);
        render(popup::Results{found->references}, false);
        return;
    }
    render(popup::Message{"No reference found near the pointer",
                          "Point directly at a reference such as Quran 2:255 or Bukhari 1, or "
                          "enter it above."},
           true);
}

void AppDelegate::screenButton() {
    if (!model_.canReadScreen()) {
        return;
    }
    updatePermissions();
    // Without permission the button leads to the setup page instead of a capture that would fail.
    if (model_.captureAllowed()) {
        scanScreen();
    } else {
        openSetup();
    }
}

} // namespace veltaro
