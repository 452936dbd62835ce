#include "kavo/languages/FailureReason.h"

#include <cerrno>
#include <optional>
#include <system_error>

#include "kavo/languages/Catalogue.h"
#include "kavo/platform/FileErrors.h"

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
        case platform::kErrorFileTooLarge:
            return TextId::ReasonTooLarge;
        case ENAMETOOLONG:
            return TextId::ReasonNameTooLong;
        case EISDIR:
            return TextId::ReasonIsFolder;
        case platform::kErrorNotRegularFile:
            return TextId::ReasonNotRegularFile;
        case platform::kErrorUnsafeLink:
            return TextId::ReasonUnsafeLink;
        case platform::kErrorSameFile:
            return TextId::ReasonSameFile;
        default:
            return std::nullopt;
    }
}

bool OurOwn(int error) {
    return error >= platform::kErrorNotRegularFile && error <= platform::kErrorFileTooLarge;
}

}  // namespace

std::string FailureReason(int error, Language language) {
    const std::optional<TextId> reason = ReasonOf(error);
    if (OurOwn(error)) {
        return std::string(Text(*reason, language));
    }
    const std::string system = std::generic_category().message(error);
    if (!reason) {
        return system;
    }
    return std::string(Text(*reason, language)) + " (" + system + ")";
}

}  // namespace kavo::languages
