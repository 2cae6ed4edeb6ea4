#pragma once

class QWidget;

namespace veltaro {

// What the page preview shows where no web engine can be had.
QWidget* previewUnavailableNotice(QWidget* parent);

} // namespace veltaro
