/*
 * Loads and saves EditorSettings through two tables of member pointers, one for integers and one
 * for flags, so reading and writing walk the same keys in the same order. Loading starts from the
 * struct's defaults and overwrites a member only when its key exists and parses as an integer.
 * Saving reads the existing file first, sets every key in it, and writes the lines back.
 */
#include "editorsettings.h"

#include "codec.h"
#include "util/ini_file.h"

#include <QFileInfo>

#include <algorithm>

namespace brix::report::design {

namespace {

// Both section names are defined above the key tables that hold references to them, so within this
// file they are constructed first.
const QString kEditor = QStringLiteral("EditorSestav");
const QString kBands = QStringLiteral("Oddily");

// Every key once: its section, its name and the setting it keeps.
struct IntKey {
    const QString& section;
    const char* key;
    // Pointer to the member this key reads and writes, applied as s.*value.
    int EditorSettings::*value;
};
struct FlagKey {
    const QString& section;
    const char* key;
    bool EditorSettings::*value;
};

const IntKey kIntKeys[] = {
    {kEditor, "RastrX", &EditorSettings::rastrX},
    {kEditor, "RastrY", &EditorSettings::rastrY},
    {kEditor, "PocetUndo", &EditorSettings::pocetUndo},
    {kBands, "ImplSirka", &EditorSettings::implSirka},
    {kBands, "ImplVyska", &EditorSettings::implVyska},
    {kBands, "ImplZarovnani", &EditorSettings::implZarovnani},
    {kBands, "ImplZarovnaniCi", &EditorSettings::implZarovnaniCi},
    {kBands, "ImplBarvaFontu", &EditorSettings::implBarvaFontu},
    {kBands, "ImplVyskaFontu", &EditorSettings::implVyskaFontu},
    {kBands, "ImplStylFontu", &EditorSettings::implStylFontu},
    {kBands, "ImplSkriptFontu", &EditorSettings::implSkriptFontu},
};
const FlagKey kFlagKeys[] = {
    {kEditor, "RastrZobrazovat", &EditorSettings::rastrZobrazovat},
    {kEditor, "RastrZarovnavat", &EditorSettings::rastrZarovnavat},
    {kEditor, "MazaniJedne", &EditorSettings::mazaniJedne},
    {kEditor, "MazaniVice", &EditorSettings::mazaniVice},
    {kEditor, "PosunMimo", &EditorSettings::posunMimo},
    {kEditor, "UndoSave", &EditorSettings::undoSave},
    {kEditor, "ShowTree", &EditorSettings::showTree},
    {kEditor, "SledPodle", &EditorSettings::sledPodle},
    {kEditor, "PopisyPol", &EditorSettings::popisyPol},
    {kEditor, "PismaAbec", &EditorSettings::pismaAbec},
};
// Font names are cut to 32 characters both on reading and on writing.
constexpr int kFontNameLength = 32;

} // namespace

EditorSettings loadEditorSettings(const QString& iniPath) {
    EditorSettings s;
    QStringList lines;
    // An empty path, a missing file or a failed read all give the defaults.
    if (iniPath.isEmpty() || !QFileInfo(iniPath).isFile() || !readTextLines(iniPath, &lines))
        return s;
    auto number = [&](const QString& section, const char* key) -> std::optional<int> {
        const auto v = iniValue(lines, section, QString::fromLatin1(key));
        if (!v) return std::nullopt;
        bool ok = false;
        // Surrounding whitespace is ignored; text such as "8px" fails toInt and leaves the
        // default.
        const int n = v->trimmed().toInt(&ok);
        return ok ? std::optional<int>(n) : std::nullopt;
    };
    for (const IntKey& k : kIntKeys)
        if (const auto n = number(k.section, k.key)) s.*k.value = *n;
    for (const FlagKey& k : kFlagKeys)
        if (const auto n = number(k.section, k.key)) s.*k.value = *n != 0;
    // A negative font height is converted, e.g. −13 gives 13 × 72 / 100 = 9 with integer division.
    if (s.implVyskaFontu < 0) s.implVyskaFontu = -s.implVyskaFontu * 72 / 100;
    // Values of 0 or less become 1, so the history always has room for a snapshot.
    s.pocetUndo = std::max(1, s.pocetUndo);
    if (const auto name = iniValue(lines, kBands, QStringLiteral("ImplNazevFontu")))
        s.implNazevFontu = name->left(kFontNameLength);
    return s;
}

bool saveEditorSettings(const QString& iniPath, const EditorSettings& s, QString* error) {
    QStringList lines;
    // An existing file that cannot be read fails the save before anything is written; a missing
    // file starts from no lines.
    if (QFileInfo(iniPath).isFile() && !readTextLines(iniPath, &lines, error)) return false;
    for (const IntKey& k : kIntKeys)
        setIniValue(lines, k.section, QString::fromLatin1(k.key), QString::number(s.*k.value));
    for (const FlagKey& k : kFlagKeys)
        setIniValue(lines, k.section, QString::fromLatin1(k.key),
                    s.*k.value ? QStringLiteral("1") : QStringLiteral("0"));
    setIniValue(lines, kBands, QStringLiteral("ImplNazevFontu"),
                s.implNazevFontu.left(kFontNameLength));
    return writeTextLines(iniPath, lines, error);
}

} // namespace brix::report::design
