/*
 * Implements the command-line proxy tools: reading the cards to print from a plain list or a deck
 * file, counting deck cards by card, and the proxies and render commands that check their options
 * and then write a PDF of proxies or one card face as a PNG. ReadProxyList turns a file into one
 * line per copy, using ProxyDeckCounts for deck files. RunProxiesCommand resolves that list
 * against the card base before handing it to WriteProxyPdf. Option errors return 2, read or write
 * failures return 1, success returns 0, and each message goes to the err stream with the program
 * name in front.
 */
#include "render/UProxyCommand.h"

#include "core/UCardCommands.h"
#include "core/UCodePage.h"
#include "core/UTextFile.h"
#include "deck/UBaseList.h"
#include "deck/UDeckFile.h"
#include "deck/UDeckList.h"
#include "render/UProxyFace.h"
#include "render/UProxyJob.h"
#include "render/URenderCommand.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <unordered_map>

namespace zandor {

namespace {

// Strips spaces and tabs at both ends only, so "  Bolt\t" gives "Bolt"; a line of nothing but
// blanks gives an empty string, which callers skip.
std::string trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t");
    return std::string(s.substr(first, last - first + 1));
}

// Compares the last four characters case-insensitively, so "deck.DEC" counts as a deck file; a
// path shorter than four characters never does.
bool isDeckFile(const std::string& path) {
    if (path.size() < 4)
        return false;
    std::string ext = path.substr(path.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".dec";
}

// Succeeds only when from_chars consumes the whole text and the value lies in low..high inclusive;
// "300dpi" fails because parsing stops before "dpi", and empty text fails with an error code.
std::optional<int> parseInt(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

} // namespace

// A plain list gives one trimmed, nonblank line per copy; a deck file counts only its main deck
// and repeats each card part Count times, so a line counting four copies becomes four entries.
std::optional<std::vector<std::string>> ReadProxyList(const TCardDatabase& db,
                                                      const std::string& path, std::string& error) {
    std::string reason;
    std::optional<std::vector<std::string>> lines = ReadTextLines(path, &reason, DeckTextLimits);
    if (!lines) {
        error = CannotReadMessage(path, reason);
        return std::nullopt;
    }
    std::vector<std::string> list;
    if (!isDeckFile(path)) {
        for (const std::string& line : *lines) {
            std::string base = trimmed(line);
            if (base.empty())
                continue;
            // Checked before the push, so the list never grows past MaxProxyCards: the first
            // nonblank line beyond the limit fails the whole read.
            if (static_cast<long long>(list.size()) >= MaxProxyCards) {
                error = "more than " + std::to_string(MaxProxyCards) + " cards in \"" + path + "\"";
                return std::nullopt;
            }
            list.push_back(std::move(base));
        }
        return list;
    }
    std::optional<std::vector<TProxyCount>> counts =
        ProxyDeckCounts(db, std::move(*lines), TProxyDeckPart::Main, error);
    if (!counts) {
        // Only the count-limit message, which starts with "more than", gets the path appended; the
        // bad-count message already names its line.
        if (error.rfind("more than", 0) == 0)
            error += " in \"" + path + "\"";
        return std::nullopt;
    }
    for (const TProxyCount& card : *counts)
        for (long long k = 0; k < card.Count; ++k)
            list.push_back(card.Line);
    return list;
}

std::optional<std::vector<TProxyCount>> ProxyDeckCounts(const TCardDatabase& db,
                                                        std::vector<std::string> deck,
                                                        TProxyDeckPart part, std::string& error) {
    // Old-format decks are converted with the card base first, so the loop below parses a single
    // format.
    if (IsOldFormatDeck(deck))
        deck = ConvertOldDeck(deck, db);
    std::vector<TProxyCount> counts;
    std::unordered_map<std::string, std::size_t> at;
    long long total = 0;
    for (const std::string& line : deck) {
        if (trimmed(line).empty())
            continue;
        const TDeckLineKind kind = DeckLineKind(line);
        // Main takes only main-deck lines, Sideboard only sideboard lines, and any other part
        // takes both; lines of any other kind are skipped.
        const bool wanted = (kind == TDeckLineKind::Main && part != TProxyDeckPart::Sideboard) ||
                            (kind == TDeckLineKind::Sideboard && part != TProxyDeckPart::Main);
        if (!wanted)
            continue;
        TDeckEntry entry;
        const TDeckResult parsed = ParseDeckLine(line, entry);
        if (!parsed.Ok) {
            error = "the count of \"" + Cp1252ToUtf8(parsed.BadLine) + "\" is not a number";
            return std::nullopt;
        }
        // Zero or negative counts drop the line silently instead of failing.
        if (entry.Count <= 0)
            continue;
        // Compares against the room left rather than adding first, so total cannot overflow; if
        // the limit were 100 and total were 98, a count of 3 fails while 2 passes.
        if (entry.Count > MaxProxyCards - total) {
            error = "more than " + std::to_string(MaxProxyCards) + " cards";
            return std::nullopt;
        }
        total += entry.Count;
        // The map holds each card part's index in counts, so cards keep first-seen order and a
        // card on two lines is merged into its first entry.
        const auto [place, fresh] = at.emplace(entry.CardPart, counts.size());
        if (fresh)
            counts.push_back({entry.CardPart, entry.Count});
        else
            counts[place->second].Count += entry.Count;
    }
    return counts;
}

int RunProxiesCommand(const TCardDatabase& db, const TProxiesCommand& command, std::ostream& err) {
    if (command.OutFile.empty()) {
        err << "zandor: proxies needs --out FILE.pdf\n";
        return 2;
    }
    // With no --dpi the job uses 300; a given value must lie from 72 to 1200.
    const std::optional<int> dpi =
        command.Dpi.empty() ? std::optional<int>(300) : parseInt(command.Dpi, 72, 1200);
    if (!dpi) {
        err << "zandor: --dpi takes a number from 72 to 1200\n";
        return 2;
    }
    const std::optional<double> bleed =
        command.Bleed.empty() ? std::optional<double>(0) : ParseProxyBleed(command.Bleed);
    if (!bleed) {
        err << "zandor: --bleed takes millimetres from 0 to 3\n";
        return 2;
    }
    // A4 unless --paper names a size that ProxyPaperByName accepts.
    QPageSize::PageSizeId paper = QPageSize::A4;
    if (!command.Paper.empty() && !ProxyPaperByName(command.Paper, paper)) {
        err << "zandor: --paper takes A4, Letter or Legal\n";
        return 2;
    }
    std::string error;
    const auto list = ReadProxyList(db, command.ListFile, error);
    if (!list) {
        err << "zandor: " << error << "\n";
        return 1;
    }
    if (list->empty()) {
        err << "zandor: \"" << command.ListFile << "\" names no cards\n";
        return 1;
    }
    // A card the base does not hold is told once and left out; the rest is written.
    const TProxyList resolved = ResolveProxyList(db, *list);
    for (const std::string& line : resolved.Missing)
        err << "zandor: no card \"" << Cp1252ToUtf8(line) << "\"; it is left out\n";
    // No extra message here: each left-out card was already reported above.
    if (resolved.Entries.empty())
        return 1;
    EnsureRenderingApplication();
    TProxyJobOptions options;
    options.Base = command.Base;
    options.Art = !command.NoArt;
    options.Border = command.Border;
    options.Gap = command.Gap;
    options.CutMarks = command.CutMarks;
    options.BleedMm = *bleed;
    options.Threads = ProxyJobThreads();
    TProxyJobHooks hooks;
    // Reports each picture failure and returns true; the message tells the user that the card is
    // drawn without its picture.
    hooks.PictureFailed = [&err](const std::string& problem) {
        err << "zandor: " << problem << "; the card is drawn without it\n";
        return true;
    };
    const TProxyJobResult result =
        WriteProxyPdf(db, *list, command.OutFile, *dpi, paper, options, hooks);
    if (!result.Completed()) {
        err << "zandor: " << result.Error << "\n";
        return 1;
    }
    return 0;
}

std::optional<double> ParseProxyBleed(const std::string& text) {
    // Digits with at most one decimal point: no sign, exponent or blank.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos ||
        std::count(text.begin(), text.end(), '.') > 1 || text == ".")
        return std::nullopt;
    // Only digits and at most one point remain, so strtod reads the whole text, and "1." or ".5"
    // are accepted; "2.5" gives 2.5, and anything above ProxyMaxBleedMm fails.
    const double value = std::strtod(text.c_str(), nullptr);
    if (value < 0 || value > ProxyMaxBleedMm)
        return std::nullopt;
    return value;
}

// Splits at the first x or X, each side from 2 to 20000: "800x1120" gives (800, 1120), "800x"
// fails on the empty height, and "800x1x2" fails because "1x2" is not all digits.
std::optional<std::pair<int, int>> ParseProxySize(const std::string& text) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos)
        return std::nullopt;
    const auto width = parseInt(std::string_view(text).substr(0, x), 2, 20000);
    const auto height = parseInt(std::string_view(text).substr(x + 1), 2, 20000);
    if (!width || !height)
        return std::nullopt;
    return std::pair(*width, *height);
}

int RunProxyRenderCommand(const TCardDatabase& db, const std::string& name,
                          const std::string& edition, const std::string& size, bool base,
                          bool noArt, bool border, const std::string& outFile, std::ostream& out,
                          std::ostream& err) {
    if (outFile.empty()) {
        err << "zandor: render needs --out FILE.png\n";
        return 2;
    }
    const auto dimensions = ParseProxySize(size);
    if (!dimensions) {
        err << "zandor: --proxy takes WIDTHxHEIGHT, each from 2 to 20000\n";
        return 2;
    }
    const TZandorCard card = FindCardByUtf8(db, name, edition);
    if (IsNotFound(card)) {
        err << "zandor: no card \"" << name << "\"";
        if (!edition.empty())
            err << " in edition " << edition;
        err << "\n";
        return 1;
    }
    EnsureRenderingApplication();
    // The face is drawn onto a white RGB canvas of exactly the requested size.
    QImage face(dimensions->first, dimensions->second, QImage::Format_RGB888);
    face.fill(Qt::white);
    const TProxyFaceResult result =
        DrawProxyFace(card, face, base, !noArt, border, {db.PicDir, db.DataDir});
    // Frame and art errors are reported but are not fatal; the picture is still written.
    if (!result.FrameError.empty())
        err << "zandor: " << result.FrameError << "\n";
    if (!result.ArtError.empty())
        err << "zandor: " << result.ArtError << "\n";
    // Written through the atomic writer: a failed write leaves no half picture behind.
    QBuffer png;
    // Encoding goes into memory first, so nothing reaches outFile unless the PNG encodes.
    png.open(QIODevice::WriteOnly);
    if (!face.save(&png, "PNG")) {
        err << "zandor: cannot encode the picture\n";
        return 1;
    }
    const TWriteResult written = CurrentFileWriter().WriteFile(
        outFile, std::string_view(png.data().constData(), static_cast<std::size_t>(png.size())));
    if (!written.Ok) {
        err << "zandor: " << written.Error << "\n";
        return 1;
    }
    // On success the output path is the only text written to out.
    out << outFile << "\n";
    return 0;
}

} // namespace zandor
