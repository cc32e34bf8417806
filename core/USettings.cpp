/*
 * Moves the program options between the settings file and TProgramOptions: LoadOptions reads each
 * field from its section and key with a default, and SaveOptions writes the same keys back,
 * attempting each even after one fails. Only Bleed is range-checked on load.
 */
#include "core/USettings.h"

namespace zandor {

TProgramOptions LoadOptions(const TIniFile& settings) {
    TProgramOptions options;
    options.UseTempPic = settings.ReadBool(ini::Print, ini::UseTempPic, true);
    options.UseOsn = settings.ReadBool(ini::Print, ini::UseOsn, false);
    options.UseBord = settings.ReadBool(ini::Print, ini::UseBord, false);
    options.Use5MM = settings.ReadBool(ini::Print, ini::Use5MM, false);
    options.UseCutMarks = settings.ReadBool(ini::Print, ini::CutMarks, false);
    const int bleed = settings.ReadInteger(ini::Print, ini::Bleed, 0);
    // Clamped before narrowing, so 7 is stored as 3 and -2 as 0 instead of wrapping in the
    // eight-bit field.
    options.Bleed = static_cast<std::uint8_t>(bleed < 0 ? 0 : bleed > 3 ? 3 : bleed);
    options.UseAnim = settings.ReadBool(ini::ViewCard, ini::UseAnim, false);
    options.UseCopy = settings.ReadBool(ini::ViewCard, ini::UseCopy, false);
    options.Stretch = static_cast<std::uint8_t>(settings.ReadInteger(ini::Stretch, ini::Key, 0));
    return options;
}

TWriteResult SaveOptions(TIniFile& settings, const TProgramOptions& options) {
    // Every key is attempted; the first failure is the one reported.
    TWriteResult result;
    auto keep = [&result](TWriteResult r) {
        // A default TWriteResult is Ok, so the first failed write replaces it; after that
        // result.Ok is false and later failures leave it unchanged.
        if (result.Ok && !r.Ok)
            result = r;
    };
    keep(settings.WriteBool(ini::Print, ini::UseTempPic, options.UseTempPic));
    keep(settings.WriteBool(ini::Print, ini::UseOsn, options.UseOsn));
    keep(settings.WriteBool(ini::Print, ini::UseBord, options.UseBord));
    keep(settings.WriteBool(ini::Print, ini::Use5MM, options.Use5MM));
    keep(settings.WriteBool(ini::Print, ini::CutMarks, options.UseCutMarks));
    keep(settings.WriteInteger(ini::Print, ini::Bleed, options.Bleed));
    keep(settings.WriteInteger(ini::Stretch, ini::Key, options.Stretch));
    keep(settings.WriteBool(ini::ViewCard, ini::UseAnim, options.UseAnim));
    keep(settings.WriteBool(ini::ViewCard, ini::UseCopy, options.UseCopy));
    return result;
}

} // namespace zandor
