/*
 * Shows the refusal text with the reload question; on Yes it rereads the changed data files so the
 * caller can redo its change.
 */
#include "maint/UReloadOffer.h"

#include "widgets/UMessages.h"

namespace zandor {

bool OfferReload(QWidget* parent, TCardDatabase& db, const std::string& error) {
    if (!AskYesNo(parent, AttentionCaption,
                  QString::fromStdString(error) + QString::fromUtf8(ReloadQuestion), true,
                  TMessageKind::Warning))
        return false;
    ReloadChangedDataFiles(db);
    return true;
}

} // namespace zandor
