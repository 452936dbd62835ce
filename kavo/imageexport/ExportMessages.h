// The fixed names the image export uses. Its message titles are catalogue rows
// (MessageTexts.inc: ImageSavedTitle, ImageCannotWriteTitle, ImageCannotReplaceTitle,
// ImageKeptAs) and follow the interface language; in Spanish they read "Gráfico guardado:"
// whatever the language of the menus.
#pragma once

namespace kavo::imageexport {

inline constexpr char kBitmapExtension[] = ".bmp";
inline constexpr char kJpegExtension[] = ".jpg";

// The converter, looked up beside kavo and on PATH.
inline constexpr char kConverter[] = "picvert";

}  // namespace kavo::imageexport
