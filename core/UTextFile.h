// Whole-file reads into lines and atomic whole-file writes of the data files, through a
// small writer seam that tests replace to make writes fail on purpose.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zandor {

struct TWriteResult {
    bool Ok = true;
    std::string Error; // what the user is told when Ok is false
};

// A file written piece by piece that replaces the file at its path only when committed:
// dropped uncommitted, or failed, it leaves the old file whole.
class TFileStream {
public:
    virtual ~TFileStream() = default;
    // Appends data; false once a write failed (Commit then says why).
    virtual bool Write(std::string_view data) = 0;
    virtual TWriteResult Commit() = 0;
};

// Writes a whole file. The real writer goes through a temporary file in the same folder
// and renames it over the old one, so a failure at any point leaves the old file whole.
class TFileWriter {
public:
    virtual ~TFileWriter() = default;
    virtual TWriteResult WriteFile(const std::string& path, std::string_view data) = 0;
    // A file too large to be held in memory. The real writer sends each piece straight to
    // the temporary file; this one keeps the pieces and hands them to WriteFile on Commit.
    virtual std::unique_ptr<TFileStream> OpenStream(const std::string& path);
};

TFileWriter& CurrentFileWriter();
// Installs a writer for the whole process and returns the one it replaced; nullptr
// restores the real one.
TFileWriter* SetFileWriter(TFileWriter* writer);

// No data file, deck or picture larger than this is read: the largest card base is a few
// tens of MB, and a command must not be made to take gigabytes by a file named to it.
inline constexpr long long MaxReadFileSize = 256LL * 1024 * 1024;

// Reads a regular file whole. A folder, a FIFO, a device or a file larger than maxSize is
// refused without being read (a FIFO would block, a device never end). On failure reason,
// when given, says why in words ("No such file or directory", "is a folder").
bool ReadWholeFile(const std::string& path, std::string& contents, std::string* reason = nullptr,
                   long long maxSize = MaxReadFileSize);
// Opens a regular file for reading, refusing a folder, a FIFO, a device or a file larger
// than maxSize as ReadWholeFile does; gives the descriptor and the size, or -1 with reason.
int OpenRegularFile(const std::string& path, long long& size, std::string* reason = nullptr,
                    long long maxSize = MaxReadFileSize);
// "cannot read \"path\": reason", the one wording of every failed read.
std::string CannotReadMessage(const std::string& path, const std::string& reason);
// Splits at CR LF, lone CR and lone LF; a final line end adds no empty line.
void SplitLines(std::string_view text, std::vector<std::string>& lines);
// The number of lines SplitLines makes of text.
std::size_t CountLines(std::string_view text);

// What a text file read into lines may hold. Each line costs a string of its own, so a file
// of nothing but line ends would take thirty times its size: the lines are counted, and a
// file with too many refused, before any is made.
struct TTextLimits {
    long long MaxBytes;
    std::size_t MaxLines;
};
// The data files beside the card list (rulings, programs, settings, the last base list) and
// the files of the maintenance commands (spoilers, price lists, rulings summaries): a few MB
// in real use.
inline constexpr TTextLimits DataTextLimits{64LL * 1024 * 1024, 2'000'000};
// The card list: a desktop base of a few million printings (a line takes 100 to 250 bytes),
// the size and the line count agreeing, so that either limit can be reached.
inline constexpr TTextLimits CardListLimits{1024LL * 1024 * 1024, 4'000'000};
// A deck, a plain-text deck list or a proxy list: a few kB in real use.
inline constexpr TTextLimits DeckTextLimits{4LL * 1024 * 1024, 100'000};

// The file's lines, or nothing when it cannot be read or is beyond the limits (reason then
// says why).
std::optional<std::vector<std::string>> ReadTextLines(const std::string& path,
                                                      std::string* reason = nullptr,
                                                      TTextLimits limits = DataTextLimits);
// Whether lines read as 8-bit text are in fact UTF-16: a byte-order mark, or NUL bytes in
// most lines. Read so, such a file holds nothing its reader looks for.
bool LooksLikeUtf16(const std::vector<std::string>& lines);
// "what is UTF-16 text ...": the refusal of such a file (what names it: "\"path\"").
std::string Utf16Message(const std::string& what);
// A deck's lines for a command, or nothing with error set to "cannot read the deck file
// \"path\": reason".
std::optional<std::vector<std::string>> ReadDeckFileLines(const std::string& path,
                                                          std::string& error);
// Why a file of this many lines and bytes is beyond limits (a sentence naming path), or
// nothing: no file is written that its reader would refuse.
std::string BeyondLimits(const std::string& path, std::size_t lines, std::size_t bytes,
                         TTextLimits limits);
// Every line followed by CR LF, written atomically.
TWriteResult WriteTextLines(const std::string& path, const std::vector<std::string>& lines);
std::string JoinLines(const std::vector<std::string>& lines);

bool FileExists(const std::string& path);
// Whether both paths name one existing file, through links and other spellings alike.
bool SameFile(const std::string& a, const std::string& b);
// The file a path finally names when its last part is a symbolic link (links followed,
// relative ones from their own folder); the path itself otherwise. A write through a link
// replaces the file it points to and keeps the link.
std::string ResolveFileLinks(const std::string& path);
bool DirectoryExists(const std::string& path);
char PathSeparator();
// The folder of a path without its trailing separator ("" for a bare name).
std::string ExtractFileDir(const std::string& path);
// The name of a path without its folder.
std::string ExtractFileName(const std::string& path);
// Folder plus separator, unless it already ends with one.
std::string IncludeTrailingSeparator(const std::string& folder);
// The folder of the running program, without a trailing separator.
std::string ProgramFolder();

} // namespace zandor
