/*
 * Declares the picture commands for the command registry: deck image, render, tile and proxies.
 * Each has its words, argument counts, options, help and the function that runs it. render and
 * tile accept any number of names, so their run functions decide between one picture written with
 * --out and a batch written into --out-dir. Each run function copies options from TCommandRun into
 * the argument lists or command structs of the drawing code. It returns that code's status, or
 * run.Misuse's status for a bad combination of options.
 */
#include "render/URenderCommandList.h"

#include "render/UProxyCommand.h"
#include "render/URenderBatch.h"
#include "render/URenderCommand.h"
#include "render/UTileCommand.h"
#include "stats/UDeckImage.h"

namespace zandor {

namespace {

// Several cards, a list or an output folder make a batch: one picture per card in the folder.
bool isBatch(const TCommandRun& run) {
    // One name with none of these options is a single picture: "render A B" or "render A --out-dir
    // D" is a batch, "render A --out f.png" is not.
    return run.Arguments.size() > 1 || run.Has("--list") || run.Has("--out-dir");
}

// The checks a batch needs beyond the declaration; empty when it is sound.
std::string batchProblem(const TCommandRun& run, const char* command) {
    const std::string name = command;
    // MinArguments is 0 for render and tile, so this is the check that requires a card; with no
    // names, --list alone is enough.
    if (run.Arguments.empty() && !run.Has("--list"))
        return name + " needs a card name, several, or --list FILE";
    // A single card is passed on unchecked; for render, RunRenderCommand itself reports a missing
    // --out.
    if (!isBatch(run))
        return {};
    // --out is refused for a batch, since one file cannot hold several pictures.
    if (run.Has("--out"))
        return name + " writes several cards with --out-dir DIR, not --out";
    if (!run.Has("--out-dir"))
        return name + " needs --out-dir DIR for several cards";
    return {};
}

TPictureBatch batchOf(const TCommandRun& run) {
    // Aggregate initialisation follows TPictureBatch's field order, so reordering those fields
    // would silently swap these strings.
    return {run.Arguments, run.Value("--edition"), run.Value("--list"), run.Value("--out-dir")};
}

int render(TCommandRun& run) {
    if (const std::string problem = batchProblem(run, "render"); !problem.empty())
        return run.Misuse(problem);
    // Checked after batchProblem, so a call with no names is reported first; a proxy is tied to
    // one card and --out.
    if (isBatch(run) && run.Has("--proxy"))
        return run.Misuse("render draws one proxy at a time: --proxy takes one card and --out");
    if (isBatch(run))
        return RunRenderBatchCommand(run.Db, batchOf(run), run.Value("--stretch"), run.Out,
                                     run.Err);
    // Past the batch branch, Arguments holds exactly one name: batchProblem refused zero names
    // without --list, and --list alone makes a batch.
    if (run.Has("--proxy"))
        return RunProxyRenderCommand(run.Db, run.Arguments[0], run.Value("--edition"),
                                     run.Value("--proxy"), run.Has("--base"), run.Has("--no-art"),
                                     run.Has("--border"), run.Value("--out"), run.Out, run.Err);
    // Without --proxy the face is drawn; --stretch is used only here and in the batch, while
    // --base, --no-art and --border only reach the proxy.
    return RunRenderCommand(run.Db, run.Arguments[0], run.Value("--edition"),
                            run.Value("--stretch"), run.Value("--out"), run.Out, run.Err);
}

int tile(TCommandRun& run) {
    if (const std::string problem = batchProblem(run, "tile"); !problem.empty())
        return run.Misuse(problem);
    // The play-state options are filled once; in a batch, each card's copy gets its own name,
    // edition and file in RunTileBatchCommand.
    TTileCommand command;
    command.Edition = run.Value("--edition");
    command.Tapped = run.Has("--tapped");
    command.FaceDown = run.Has("--face-down");
    command.Counters = run.Value("--counters");
    command.Keywords = run.Value("--keywords");
    if (isBatch(run))
        return RunTileBatchCommand(run.Db, batchOf(run), command, run.Out, run.Err);
    // As in render, Arguments holds exactly one name here.
    command.Name = run.Arguments[0];
    command.OutFile = run.Value("--out");
    return RunTileCommand(run.Db, command, run.Out, run.Err);
}

int proxies(TCommandRun& run) {
    TProxiesCommand command;
    // Arguments[0] relies on the declaration's MinArguments of 1 below.
    command.ListFile = run.Arguments[0];
    command.OutFile = run.Value("--out");
    // Dpi, Paper and Bleed stay as the option's text here; nothing in this function checks them or
    // supplies defaults.
    command.Dpi = run.Value("--dpi");
    command.Paper = run.Value("--paper");
    command.Base = run.Has("--base");
    command.NoArt = run.Has("--no-art");
    command.Border = run.Has("--border");
    command.Gap = run.Has("--gap");
    command.CutMarks = run.Has("--cut-marks");
    command.Bleed = run.Value("--bleed");
    return RunProxiesCommand(run.Db, command, run.Err);
}

} // namespace

std::vector<TCommand> RenderCommandList() {
    // deck image and proxies carry a fixed Misuse text, while render and tile pass their own
    // messages to run.Misuse.
    return {
        {.Words = {"deck", "image"},
         .Arguments = "FILE.dec",
         .MinArguments = 1,
         .MaxArguments = 1,
         .Options = {RequiredOption("--out", "FILE.png", "the picture to write"),
                     ValueOption("--columns", "N", "faces to a row (default: 10)")},
         .Help = "draw the main deck's cards as one picture",
         .Misuse = "deck image needs one deck file and --out FILE.png",
         .Run = RunDeckImageCommand},
        {.Words = {"render"},
         .Arguments = "NAME ...",
         .MinArguments = 0,
         .MaxArguments = AnyNumber,
         .Options = {ValueOption("--out", "FILE.png", "the picture to write"),
                     ValueOption("--out-dir", "DIR",
                                 "one picture per card there, EDITION/NAME.png after its art"),
                     ValueOption("--list", "FILE", "the cards of a .dec deck or of base lines"),
                     ValueOption("--edition", "CODE", "the card of that edition"),
                     ValueOption("--stretch", "METHOD",
                                 "how the art is scaled: standart, box or lanczos3"),
                     ValueOption("--proxy", "WIDTHxHEIGHT", "draw the card's proxy at that size"),
                     FlagOption("--base", "the proxy with the base line"),
                     FlagOption("--no-art", "the proxy without its art"),
                     FlagOption("--border", "the proxy with a border")},
         .Help = "draw card faces, or one card's proxy with --proxy",
         .Run = render},
        {.Words = {"tile"},
         .Arguments = "NAME ...",
         .MinArguments = 0,
         .MaxArguments = AnyNumber,
         .Options = {ValueOption("--out", "FILE.png", "the picture to write"),
                     ValueOption("--out-dir", "DIR",
                                 "one picture per card there, EDITION/NAME.png after its art"),
                     ValueOption("--list", "FILE", "the cards of a .dec deck or of base lines"),
                     ValueOption("--edition", "CODE", "the card of that edition"),
                     FlagOption("--tapped", "the card turned sideways"),
                     FlagOption("--face-down", "the card's back"),
                     ValueOption("--counters", "N", "the counters on the card"),
                     ValueOption("--keywords", "TEXT", "the keywords shown on the card")},
         .Help = "draw table tiles",
         .Run = tile},
        {.Words = {"proxies"},
         .Arguments = "LIST",
         .MinArguments = 1,
         .MaxArguments = 1,
         .Options = {RequiredOption("--out", "FILE.pdf", "the document to write"),
                     ValueOption("--dpi", "N", "the resolution of the faces (default: 300)"),
                     ValueOption("--paper", "A4|Letter|Legal", "the paper (default: A4)"),
                     FlagOption("--base", "the proxies with their base lines"),
                     FlagOption("--no-art", "the proxies without their art"),
                     FlagOption("--border", "the proxies with a border"),
                     FlagOption("--gap", "a gap of 3 mm between the proxies"),
                     FlagOption("--cut-marks", "cut marks outside the grid at every card edge"),
                     ValueOption("--bleed", "MM",
                                 "the border colour carried 0 to 3 mm past the cut (default: 0)")},
         .Help = "write the proxies of a deck or base-line list",
         .Misuse = "proxies needs one list file (a .dec deck or a file of base lines)",
         .Run = proxies},
    };
}

} // namespace zandor
