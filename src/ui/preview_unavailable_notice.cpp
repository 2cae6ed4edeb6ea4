/*
 * Builds one centered, muted line of text as a label; the parent passed in owns it and deletes it.
 */
#include "ui/preview_unavailable_notice.h"

#include "ui/style.h"

#include <QLabel>

namespace veltaro {

QWidget* previewUnavailableNotice(QWidget* parent) {
    auto* label = new QLabel(QStringLiteral("The page preview is not available."), parent);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(styledFont(TextStyle::callout));
    setForeground(*label, secondaryColor(*label));
    return label;
}

} // namespace veltaro
