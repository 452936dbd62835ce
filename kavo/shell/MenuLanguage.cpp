#include "kavo/shell/MenuLanguage.h"

#include <QAction>
#include <QMenu>

#include "kavo/shell/FKVO.h"

namespace kavo::shell {

namespace {
QString Caption(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
}  // namespace

void ApplyMenuLanguage(FKVO& window, languages::Language language) {
    const languages::MenuCaptions captions = languages::MenuCaptionsFor(language);
    window.OpFtx->setTitle(Caption(captions.file));
    window.OpGrd->setText(Caption(captions.save));
    window.OpObr->setText(Caption(captions.open));
    window.OpSurt->setText(Caption(captions.exit));
}

}  // namespace kavo::shell
