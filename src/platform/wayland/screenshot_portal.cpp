/*
 * Takes a screenshot through the desktop portal, which answers with the address of an image file.
 * take() sends the request, turns the address into a local path, loads the image and deletes the
 * file. Each step that fails returns an error, and refused_ keeps whether the last failing answer
 * was the user's refusal.
 */
#include "platform/wayland/screenshot_portal.h"

#include <filesystem>
#include <system_error>

namespace veltaro {

namespace {

using namespace std::chrono_literals;

constexpr const char* screenshotInterface = "org.freedesktop.portal.Screenshot";
constexpr auto versionWait = 500ms;
// The first screenshot starts the portal; a desktop may also ask the user once.
constexpr auto screenshotWait = 20s;
constexpr std::uint32_t refusedByUser = 1;

// The local file a file:// address names, or none for any other address.
std::optional<std::filesystem::path> localFile(const char* uri) {
    gchar* path = g_filename_from_uri(uri, nullptr, nullptr);
    if (path == nullptr) {
        return std::nullopt;
    }
    std::filesystem::path file(path);
    g_free(path);
    return file;
}

} // namespace

ScreenshotPortal::ScreenshotPortal(std::shared_ptr<DesktopPortal> portal)
    : portal_(std::move(portal)) {}

bool ScreenshotPortal::available() {
    // Only a yes is remembered; after a no, the next call asks the portal again.
    if (!available_) {
        available_ = portal_->version(screenshotInterface,
                                      std::chrono::steady_clock::now() + versionWait) > 0;
    }
    return available_;
}

Result<QImage> ScreenshotPortal::take() {
    auto response = portal_->request(
        screenshotInterface, "Screenshot",
        [](GVariantBuilder& options) {
            g_variant_builder_add(&options, "{sv}", "interactive", g_variant_new_boolean(FALSE));
            return g_variant_new("(sa{sv})", "", &options);
        },
        std::chrono::steady_clock::now() + screenshotWait);
    if (!response) {
        return response.error();
    }
    if (response.value().code != 0) {
        // Set anew for each non-zero code: 1 makes it true, any other code makes it false.
        refused_ = response.value().code == refusedByUser;
        return PlatformError{refused_ ? "The screenshot was refused"
                                      : "The desktop portal could not take a screenshot"};
    }
    const gchar* uri = nullptr;
    // "&s" borrows the text from the results, which `response` keeps alive until the end.
    if (!g_variant_lookup(response.value().results.get(), "uri", "&s", &uri)) {
        return PlatformError{"The desktop portal gave no screenshot"};
    }
    const auto file = localFile(uri);
    if (!file) {
        return PlatformError{"The desktop portal's screenshot is not a local file"};
    }
    // Only a plain file is read and removed: never what a link points to.
    std::error_code error;
    // symlink_status looks at the link itself, where status would follow it. A missing file or a
    // failed look also ends here, as neither counts as a regular file.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(*file, error))) {
        return PlatformError{"The desktop portal's screenshot is not a plain file"};
    }
    QImage image(QString::fromStdString(file->string()));
    // Removed after loading but before the image is checked, so that an unreadable file is not
    // left behind either. A failed removal does not spoil the screenshot.
    std::filesystem::remove(*file, error);
    if (image.isNull()) {
        return PlatformError{"The desktop portal's screenshot could not be read"};
    }
    return image;
}

} // namespace veltaro
