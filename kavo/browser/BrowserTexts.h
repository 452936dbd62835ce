// Every text the file browser shows.
#pragma once

namespace kavo::browser {

inline constexpr char kWindowTitle[] = "Dirs & Files";
inline constexpr char kFilterLabel[] = "filter:";
inline constexpr char kOkCaption[] = "OK";
inline constexpr char kCancelCaption[] = "Cancel";
inline constexpr char kAllFilesFilter[] = "*.*";

// Message box titles; the text of each box is the drive, folder or file concerned.
inline constexpr char kEmptyDeviceTitle[] = "Empty device";
inline constexpr char kUnreadableFolderTitle[] = "Cannot read folder";
inline constexpr char kNotStartedTitle[] = "Cannot start";

// The folder opener, looked up beside kavo and on PATH; its name is also the text of the
// box when it cannot be started.
inline constexpr char kFolderOpener[] = "folopen";

}  // namespace kavo::browser
