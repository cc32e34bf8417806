// The deck as one picture: the faces of the main deck's distinct cards side by side in deck
// order, each with its count in a badge over its art window, and the "deck image" command
// that writes it as a PNG.
#pragma once

#include "core/UCardDatabase.h"
#include "render/UCardFace.h"
#include "stats/UAnalysisCommands.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace zandor {

class TListImageZandorCard;

inline constexpr int DeckImageColumns = 10;

// A distinct card of the main deck (the same name and edition on several lines is one card,
// its counts added) and its copies.
struct TDeckImageCard {
    TZandorCard Card;
    std::int64_t Count = 0;
};
// The main deck's distinct cards in deck order; cards the base lacks and lines without a
// count of at least 1 are left out.
std::vector<TDeckImageCard> DeckImageCards(const TCardDatabase& db,
                                           const std::vector<std::string>& deckLines);

// Draws the count in a badge over the lower left of the face's art window: white figures on a
// dark rounded box with a white rim, readable on any art. scale is the face's size to
// 210 x 300; the figures never shrink below a readable size.
void DrawCountBadge(QImage& face, std::int64_t count, double scale = 1.0);
// The rectangle of the badge on a face of that scale for a count.
QRect CountBadgeRect(std::int64_t count, double scale = 1.0);

// Faces drawn once and kept, by name and edition, for the windows that show many of them.
class TFaceCache {
public:
    explicit TFaceCache(const TCardDatabase& db);
    ~TFaceCache();
    // The card's face at size (210 x 300 scaled smoothly), with a count badge when count is
    // above 0. A card the base lacks gives the blank card.
    QImage Face(const std::string& name, const std::string& edition, const QSize& size,
                std::int64_t count = 0);

private:
    const TCardDatabase& m_db;
    std::unique_ptr<TListImageZandorCard> m_frames;
    std::vector<std::pair<std::string, QImage>> m_faces; // "edition|name" -> full-size face
};

// The faces, columns to a row (fewer when the deck has fewer cards), rows as needed, without
// margins. Art or frame problems go to problems, each once. A null picture when there are
// no cards or the picture would be too large to hold.
QImage DrawDeckImage(const std::vector<TDeckImageCard>& cards, int columns,
                     const TCardFaceSources& sources, int stretch,
                     std::vector<std::string>& problems);

// "deck image FILE.dec --out FILE.png [--columns N]": writes the picture atomically and
// prints the file's name.
int RunDeckImageCommand(TCommandRun& run);

} // namespace zandor
