/*
 * Looks up the captions for one language and writes them, decoded from UTF-8, over the window's
 * first menu and three entries, which must already exist.
 */
#include "kavo/shell/MenuLanguage.h"

#include <QAction>
#include <QMenu>

#include "kavo/shell/FKVO.h"

namespace kavo::shell {

void ApplyMenuLanguage(FKVO& window, languages::Language language) {
    const languages::MenuCaptions captions = languages::MenuCaptionsFor(language);
    window.OpFtx->setTitle(QString::fromUtf8(captions.file));
    window.OpGrd->setText(QString::fromUtf8(captions.save));
    window.OpObr->setText(QString::fromUtf8(captions.open));
    window.OpSurt->setText(QString::fromUtf8(captions.exit));
}

}  // namespace kavo::shell
