/*
 * Turns an error number into words for the user by first looking for a catalogue text and then
 * choosing whether the system's message joins it, stands alone or is left out.
 */
#include "kavo/languages/FailureReason.h"

#include <cerrno>
#include <optional>
#include <system_error>

#include "kavo/files/FileErrors.h"
#include "kavo/languages/Catalogue.h"

namespace kavo::languages {

namespace {

std::optional<TextId> ReasonOf(int error) {
    switch (error) {
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return TextId::ReasonNoSpace;
        case EACCES:
        case EPERM:
            return TextId::ReasonNoPermission;
        case ENOENT:
            return TextId::ReasonNotFound;
        case EROFS:
            return TextId::ReasonReadOnly;
        case EFBIG:
        case files::kErrorFileTooLarge:
            return TextId::ReasonTooLarge;
        case ENAMETOOLONG:
            return TextId::ReasonNameTooLong;
        case EISDIR:
            return TextId::ReasonIsFolder;
        case files::kErrorNotRegularFile:
            return TextId::ReasonNotRegularFile;
        case files::kErrorUnsafeLink:
            return TextId::ReasonUnsafeLink;
        case files::kErrorSameFile:
            return TextId::ReasonSameFile;
        default:
            return std::nullopt;
    }
}

// Tests a range, so it relies on how FileErrors.h numbers its codes: one added between these two
// bounds counts as ours too.
bool OurOwn(int error) {
    return error >= files::kErrorNotRegularFile && error <= files::kErrorFileTooLarge;
}

}  // namespace

std::string FailureReason(int error, Language language) {
    const std::optional<TextId> reason = ReasonOf(error);
    if (OurOwn(error)) {
        // Each code OurOwn accepts needs its own case in ReasonOf, because reason is dereferenced
        // here without a test; an empty one would be undefined behaviour.
        return std::string(Text(*reason, language));
    }
    const std::string system = std::generic_category().message(error);
    if (!reason) {
        return system;
    }
    return std::string(Text(*reason, language)) + " (" + system + ")";
}

}  // namespace kavo::languages
