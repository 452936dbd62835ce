/*
 * Catches std::bad_alloc around the delivery of an event and lets the program go on. The failure
 * path frees a reserve block, runs the reaction set by the program, then tries to take the block
 * back for next time. While a reaction is running, further failures skip it.
 */
#include "kavo/shell/KavoApplication.h"

#include <QString>
#include <new>
#include <utility>

#include "kavo/languages/Catalogue.h"
#include "kavo/platform/MessageBoxes.h"

namespace kavo::shell {

namespace {

constexpr std::size_t kReserveBytes = std::size_t{4} << 20;

std::unique_ptr<char[]> Reserve() {
    // A failed allocation gives null instead of throwing: this also runs inside notify's handler,
    // where memory is short, and the program goes on without a reserve.
    return std::unique_ptr<char[]>(new (std::nothrow) char[kReserveBytes]);
}

}  // namespace

KavoApplication::KavoApplication(int& argc, char** argv)
    : QApplication(argc, argv), reserve_(Reserve()) {}

KavoApplication::~KavoApplication() = default;

void KavoApplication::SetOutOfMemoryReaction(std::function<void()> reaction) {
    outOfMemory_ = std::move(reaction);
}

bool KavoApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        // Must come before the reaction, which needs these 4 MiB to build its message box.
        reserve_.reset();
        // The message box runs an event loop of its own; a second failure meanwhile is
        // dropped rather than answered with a second box.
        if (outOfMemory_ && !reacting_) {
            reacting_ = true;
            try {
                outOfMemory_();
            } catch (const std::bad_alloc&) {
            }
            reacting_ = false;
        }
        reserve_ = Reserve();
        // Tells Qt that the receiver did not handle the event.
        return false;
    }
}

void ShowOutOfMemoryMessage(platform::MessageBoxes& boxes, QWidget* parent,
                            languages::Language language) {
    const auto text = [language](languages::TextId id) {
        const std::string_view words = languages::Text(id, language);
        // The length is passed because a string_view need not end in a null character.
        return QString::fromUtf8(words.data(), static_cast<qsizetype>(words.size()));
    };
    boxes.Inform(parent, text(languages::TextId::OutOfMemoryText),
                 text(languages::TextId::OutOfMemoryTitle));
}

}  // namespace kavo::shell
