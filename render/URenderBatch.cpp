/*
 * Draws or tiles many cards in one run. batchCards gathers the named cards and then the list
 * file's cards, keeping each card once. Each card is then drawn into one reused face picture, or
 * handed to the tile command, and written at CardPictureFile in the output folder. Problems are
 * collected rather than ending the run: a card not found or a file not written sets failed, and a
 * missing frame or art sets incomplete. batchStatus turns those two into the exit status. The Qt
 * application, the fonts and the frames are set up once for the whole render batch.
 */
#include "render/URenderBatch.h"

#include "core/UCardCommands.h"
#include "core/UCodePage.h"
#include "core/UTextFile.h"
#include "render/UCardFace.h"
#include "render/UImageLists.h"
#include "render/UProxyCommand.h"
#include "render/UProxyJob.h"
#include "render/URenderCommand.h"
#include "render/URulesText.h"

#include <QBuffer>
#include <QImage>

#include <filesystem>
#include <set>

namespace zandor {

namespace {

// The cards of a batch, each once, in the order named; the names that found no card are
// said on err and make the batch fail.
std::vector<TZandorCard> batchCards(const TCardDatabase& db, const TPictureBatch& batch,
                                    bool& failed, std::ostream& err) {
    std::vector<TZandorCard> cards;
    // Keyed by edition and name, so a card named twice, or named and also listed, is drawn once,
    // while the same name in two editions stays two cards.
    std::set<std::pair<std::string, std::string>> seen;
    const auto take = [&](const TZandorCard& card) {
        if (seen.insert({card.Edition.str(), card.Name}).second)
            cards.push_back(card);
    };
    for (const std::string& name : batch.Names) {
        const TZandorCard card = FindCardByUtf8(db, name, batch.Edition);
        // A missing card is told and marks the batch failed, but the loop goes on so the other
        // cards are still gathered.
        if (IsNotFound(card)) {
            err << "zandor: no card \"" << name << "\"";
            if (!batch.Edition.empty())
                err << " in edition " << batch.Edition;
            err << "\n";
            failed = true;
            continue;
        }
        take(card);
    }
    if (!batch.ListFile.empty()) {
        std::string error;
        const auto lines = ReadProxyList(db, batch.ListFile, error);
        // An unreadable list ends the gathering but keeps the cards already found from the names.
        if (!lines) {
            err << "zandor: " << error << "\n";
            failed = true;
            return cards;
        }
        for (const std::string& line : *lines) {
            const TZandorCard card = ProxyCard(db, line);
            if (IsNotFound(card)) {
                // List lines are turned from Windows-1252 before printing, unlike the names, which
                // arrive from the command line as UTF-8.
                err << "zandor: no card \"" << Cp1252ToUtf8(line) << "\"\n";
                failed = true;
                continue;
            }
            take(card);
        }
    }
    return cards;
}

// Writes the picture as a PNG through the atomic writer; false with the reason said.
bool writePicture(const QImage& picture, const std::string& path, std::ostream& err) {
    std::error_code ignored;
    // The card's folder, such as DIR/EM for DIR/EM/Ashfall Priest.png, is made first; its error is
    // dropped, and only the write's result decides success.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The PNG is encoded fully into memory first, so nothing reaches the file writer unless
    // encoding succeeded.
    if (!picture.save(&buffer, "PNG", PngQuality)) {
        err << "zandor: cannot encode the picture of \"" << path << "\" as PNG\n";
        return false;
    }
    const TWriteResult written =
        CurrentFileWriter().WriteFile(path, std::string_view(png.constData(), png.size()));
    if (!written.Ok) {
        err << "zandor: " << written.Error << "\n";
        return false;
    }
    return true;
}

int batchStatus(bool failed, bool incomplete) {
    // failed outranks incomplete: a batch with one missing card and one face without art returns
    // 1, not RenderIncomplete.
    return failed ? 1 : incomplete ? RenderIncomplete : 0;
}

} // namespace

std::string CardPictureFile(const TZandorCard& card, const std::string& outDir) {
    // replace_extension swaps whatever extension the art file name has, or adds .png when it has
    // none.
    std::filesystem::path art(ArtFileName(card, outDir));
    art.replace_extension(".png");
    return art.string();
}

int RunRenderBatchCommand(const TCardDatabase& db, const TPictureBatch& batch,
                          const std::string& stretch, std::ostream& out, std::ostream& err) {
    // An empty --stretch falls back to the stored option; a bad name gives -1 and status 2 before
    // any card is looked up.
    const int method = stretch.empty() ? db.ProgramOptions.Stretch : StretchMethodByName(stretch);
    if (method < 0) {
        err << "zandor: --stretch takes standart, box or lanczos3\n";
        return 2;
    }
    bool failed = false;
    bool incomplete = false;
    const std::vector<TZandorCard> cards = batchCards(db, batch, failed, err);
    // No card at all, whether no name was found or the list could not be read, counts as failure
    // and returns 1.
    if (cards.empty())
        return batchStatus(true, false);
    EnsureRenderingApplication();
    const TListImageZandorCard frames(db.DataDir);
    if (!frames.Usable()) {
        err << "zandor: " << frames.Error() << "; the faces are drawn without a frame\n";
        incomplete = true;
    }
    // One picture serves every card and is cleared to white before each, so nothing of the
    // previous card shows through.
    QImage face(CardWidth, CardHeight, QImage::Format_RGB888);
    for (const TZandorCard& card : cards) {
        face.fill(Qt::white);
        const TCardFaceResult result =
            DrawCardFace(card, face, method, {&frames, db.PicDir, db.DataDir});
        const std::string name = Cp1252ToUtf8(card.Name);
        if (!result.ArtError.empty()) {
            err << "zandor: " << result.ArtError << "; \"" << name
                << "\" is drawn without its art\n";
            incomplete = true;
        }
        // A cut rules text is only reported; it does not make the status incomplete.
        if (result.RulesCut)
            err << "zandor: the rules text of \"" << name << "\" is longer than "
                << MaxRulesTextLength << " characters; only its start is shown\n";
        const std::string path = CardPictureFile(card, batch.OutDir);
        // A failed write skips printing the path and marks the batch failed, but the remaining
        // cards are still drawn.
        if (!writePicture(face, path, err)) {
            failed = true;
            continue;
        }
        out << path << "\n";
    }
    return batchStatus(failed, incomplete);
}

int RunTileBatchCommand(const TCardDatabase& db, const TPictureBatch& batch,
                        const TTileCommand& tile, std::ostream& out, std::ostream& err) {
    bool failed = false;
    const std::vector<TZandorCard> cards = batchCards(db, batch, failed, err);
    for (const TZandorCard& card : cards) {
        // Each card gets a copy of the shared tile options, so its name, edition and file never
        // carry over to the next card.
        TTileCommand one = tile;
        one.Name = Cp1252ToUtf8(card.Name);
        one.Edition = Cp1252ToUtf8(card.Edition.str());
        one.OutFile = CardPictureFile(card, batch.OutDir);
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(one.OutFile).parent_path(),
                                            ignored);
        // Any nonzero status from RunTileCommand, whatever its value, makes the batch return 1; no
        // incomplete state is kept for tiles.
        if (RunTileCommand(db, one, out, err) != 0)
            failed = true;
    }
    return batchStatus(failed || cards.empty(), false);
}

} // namespace zandor
