// Every text the image export shows. The main window is in Spanish in every language, and so
// are these boxes.
#pragma once

namespace kavo::imageexport {

inline constexpr char kBitmapExtension[] = ".bmp";
inline constexpr char kJpegExtension[] = ".jpg";

// The converter, looked up beside kavo and on PATH.
inline constexpr char kConverter[] = "picvert";

// Title of the box that names the file that was kept (the JPEG, or the BMP when no JPEG came).
inline constexpr char kSavedTitle[] = "Gráfico guardado:";

// The figure could not be written; the text is the file and the system's reason.
inline constexpr char kCannotWriteTitle[] = "No se puede guardar la imagen";
// An older JPEG of the chosen name could not be removed; the BMP is kept and named.
inline constexpr char kCannotReplaceTitle[] = "No se puede reemplazar la imagen";
inline constexpr char kKeptAs[] = "La figura queda en ";

}  // namespace kavo::imageexport
