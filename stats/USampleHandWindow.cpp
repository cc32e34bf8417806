/*
 * A dialog that deals sample hands from a deck's lines. LoadDeck turns the lines into cards, gives
 * them to TSampleHand and draws the hand. Each button calls the matching TSampleHand method and
 * then showHand, which rebuilds every face icon, updates the counts line and enables only the
 * buttons that can act. Faces come from a TFaceCache owned by the dialog.
 */
#include "stats/USampleHandWindow.h"

#include "core/UApplication.h"
#include "render/UFonts.h"
#include "stats/UDeckImage.h"
#include "widgets/UMessages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace zandor {

namespace {

// Half the size of a face: seven fit side by side on a small screen.
const QSize faceSize(105, 150);

} // namespace

TfmSampleHand::TfmSampleHand(const TCardDatabase& db, QWidget* parent)
    : QDialog(parent), m_db(db), m_faces(std::make_unique<TFaceCache>(db)) {
    // Called in the constructor, before any face is drawn.
    RegisterCardFonts();
    setObjectName(QStringLiteral("fmSampleHand"));
    setWindowTitle(QStringLiteral("Sample Hand"));

    lvHand = new QListWidget(this);
    lvHand->setObjectName(QStringLiteral("lvHand"));
    lvHand->setViewMode(QListView::IconMode);
    lvHand->setIconSize(faceSize);
    lvHand->setGridSize(faceSize + QSize(8, 8));
    lvHand->setMovement(QListView::Static);
    lvHand->setResizeMode(QListView::Adjust);
    lvHand->setWrapping(true);
    lvHand->setSelectionMode(QAbstractItemView::NoSelection);
    lvHand->setFocusPolicy(Qt::NoFocus);
    // Seven faces in a row, and room for a second row of drawn cards.
    lvHand->setMinimumSize(7 * (faceSize.width() + 8) + 24, 2 * (faceSize.height() + 8) + 8);

    lbInfo = new QLabel(this);
    lbInfo->setObjectName(QStringLiteral("lbInfo"));

    // Each button answers its underlined letter alone as well as with Alt.
    const auto button = [this](const QString& text, const char* name, Qt::Key key) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // With auto-default off, no button becomes the dialog's default, so Enter clicks none of
        // them.
        b->setAutoDefault(false);
        // The shortcut belongs to the dialog, so the plain letter works wherever focus is inside
        // it. It clicks only an enabled button, so D does nothing once the library is empty.
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, b, [b] {
            if (b->isEnabled())
                b->animateClick();
        });
        return b;
    };
    btDraw = button(QStringLiteral("&Draw"), "btDraw", Qt::Key_D);
    btMulligan = button(QStringLiteral("&Mulligan"), "btMulligan", Qt::Key_M);
    btNewHand = button(QStringLiteral("&New Hand"), "btNewHand", Qt::Key_N);
    connect(btDraw, &QPushButton::clicked, this, &TfmSampleHand::btDrawClick);
    connect(btMulligan, &QPushButton::clicked, this, &TfmSampleHand::btMulliganClick);
    connect(btNewHand, &QPushButton::clicked, this, &TfmSampleHand::btNewHandClick);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lbInfo, 1);
    buttons->addWidget(btDraw);
    buttons->addWidget(btMulligan);
    buttons->addWidget(btNewHand);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lvHand, 1);
    layout->addLayout(buttons);
}

TfmSampleHand::~TfmSampleHand() = default;

// On an empty main deck, the error is shown and the current hand stays as it was.
bool TfmSampleHand::LoadDeck(const std::vector<std::string>& deckLines) {
    std::vector<TSampleCard> cards = SampleDeckCards(m_db, deckLines);
    if (cards.empty()) {
        ShowError(this, QStringLiteral("The main deck has no cards to deal."));
        return false;
    }
    m_hand.SetDeck(std::move(cards));
    showHand();
    return true;
}

void TfmSampleHand::ShowDeck(const std::vector<std::string>& deckLines) {
    // The dialog opens modally only when a deck was dealt.
    if (LoadDeck(deckLines))
        exec();
}

void TfmSampleHand::btDrawClick() {
    // The result is ignored, because the button is disabled when the library is empty and showHand
    // refreshes the view either way.
    m_hand.Draw();
    showHand();
}

void TfmSampleHand::btMulliganClick() {
    m_hand.Mulligan();
    showHand();
}

void TfmSampleHand::btNewHandClick() {
    m_hand.NewHand();
    showHand();
}

void TfmSampleHand::showHand() {
    // All items are rebuilt each time, in hand order, and each stores the card's display name as
    // its data.
    lvHand->clear();
    for (const TSampleCard& card : m_hand.Hand()) {
        auto* item = new QListWidgetItem(
            QIcon(QPixmap::fromImage(m_faces->Face(card.Name, card.Edition, faceSize))), QString(),
            lvHand);
        item->setToolTip(ToDisplay(card.Name));
        item->setData(Qt::UserRole, ToDisplay(card.Name));
    }
    // Gives "1 card", but "0 cards" and "2 cards".
    const auto cards = [](std::size_t n) {
        return QString::number(n) + (n == 1 ? QStringLiteral(" card") : QStringLiteral(" cards"));
    };
    QString info = QStringLiteral("Hand: %1, library: %2")
                       .arg(cards(m_hand.Hand().size()), cards(m_hand.Library().size()));
    if (m_hand.Mulligans() > 0)
        info += QStringLiteral(", mulligans: %1").arg(m_hand.Mulligans());
    lbInfo->setText(info);
    // Draw needs a card in the library, and Mulligan needs one in the hand.
    btDraw->setEnabled(!m_hand.Library().empty());
    btMulligan->setEnabled(!m_hand.Hand().empty());
}

} // namespace zandor
