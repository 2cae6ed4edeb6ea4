#pragma once

#include "platform/common/recognition_image.h"

#include <optional>
#include <string>

namespace veltaro {

// A second reader of Arabic-Indic and Persian numbers, independent of Tesseract, whose
// Arabic script model confuses these digits with confidence (٢ and ٣, ٠ and ١, ٦ and ١). Each
// glyph of the number is matched with the nearest of templates drawn, at first use, in the
// installed fonts that write Arabic.
//
// The number in the word's box of the image (dark text on white), as ASCII digits with ':'
// between a surah and an ayah; none when no templates could be drawn (no application object
// for Qt's fonts). Any thread; the templates are drawn once per process.
std::optional<std::string> readArabicDigits(const RecognitionImage& image, PixelBox word);

} // namespace veltaro
