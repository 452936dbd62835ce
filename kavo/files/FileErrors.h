// Failure codes of our own, given beside errno values where a file is refused for a reason
// the system has no error number for. They lie far above every errno, so one int carries
// either kind.
#pragma once

namespace kavo::files {

// A device, FIFO or socket where only a regular file will do (it could block or never end).
inline constexpr int kErrorNotRegularFile = 0x10001;
// A symbolic link in a sticky folder that others may write, owned neither by the user nor by
// the folder's owner: it could have been planted to redirect the write, so it is not followed.
inline constexpr int kErrorUnsafeLink = 0x10002;
// Two outputs of one run name the same file: writing both would lose one of them.
inline constexpr int kErrorSameFile = 0x10003;
// A file to read that is larger than any real file of its kind.
inline constexpr int kErrorFileTooLarge = 0x10004;

}  // namespace kavo::files
