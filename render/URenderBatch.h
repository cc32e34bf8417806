// Many pictures in one run of the command line: "render" and "tile" with several names or a
// list file, each card's picture written into an output folder under its art file's name,
// the program, the base and the frames made ready once for all of them.
#pragma once

#include "core/UCardDatabase.h"
#include "render/UTileCommand.h"

#include <ostream>
#include <string>
#include <vector>

namespace zandor {

// The PNG quality handed to Qt's writer (0 packs hardest, 100 not at all; 80 is zlib's
// fastest level). Qt's default level took about seven times a face's drawing to save it, this
// one about twice, for files a tenth larger; not packing at all still costs about one
// drawing, since the writer filters every row, and makes files three times larger.
inline constexpr int PngQuality = 80;

struct TPictureBatch {
    std::vector<std::string> Names; // UTF-8 card names, drawn in their order
    std::string Edition;            // the edition of the named cards; empty for the first found
    std::string ListFile;           // a ".dec" deck or a file of base lines, after the names
    std::string OutDir;
};

// The file a card's picture gets in outDir: its edition's folder and its art file's name
// with ".png" ("DIR/EM/Ashfall Priest.png").
std::string CardPictureFile(const TZandorCard& card, const std::string& outDir);

// "render NAME... [--list FILE] --out-dir DIR": every card's face, each card once. Prints
// each file written. 0 when every face was written whole, RenderIncomplete when some lack
// their art or frame, 1 when a card was not found or a file could not be written (the
// others are still written), 2 for a bad stretch method.
int RunRenderBatchCommand(const TCardDatabase& db, const TPictureBatch& batch,
                          const std::string& stretch, std::ostream& out, std::ostream& err);
// "tile NAME... [--list FILE] --out-dir DIR": every card's tile with the play state of
// tile; exit codes as above.
int RunTileBatchCommand(const TCardDatabase& db, const TPictureBatch& batch,
                        const TTileCommand& tile, std::ostream& out, std::ostream& err);

} // namespace zandor
