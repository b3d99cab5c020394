#pragma once
// The designer's own settings, one set for every template: sections "EditorSestav" (grid,
// questions, moving outside bands, snapshot capacity, element tree, references by name,
// labels, fonts) and "Oddily" (the properties new elements start with) of the report engine's
// INI file ("SestDLL.ini"). A missing file, key or number takes the default; writing puts
// every key (integers as decimal numbers, flags as 0 or 1) and keeps the file's other lines.

#include <QString>

namespace brix::report::design {

struct EditorSettings {
    // "EditorSestav"
    int rastrX = 8;              // "RastrX": grid step X
    int rastrY = 8;              // "RastrY"
    bool rastrZobrazovat = true; // "RastrZobrazovat": show the grid
    bool rastrZarovnavat = true; // "RastrZarovnavat": snap to the grid
    bool mazaniJedne = false;    // "MazaniJedne": ask before deleting one element
    bool mazaniVice = true;      // "MazaniVice": ask before deleting several
    bool posunMimo = false;      // "PosunMimo": elements may leave their band
    int pocetUndo = 10;          // "PocetUndo": snapshot capacity, at least 1
    bool undoSave = false;       // "UndoSave": the history survives a save
    bool showTree = false;       // "ShowTree": the element tree is shown
    bool sledPodle = false;      // "SledPodle": new fields and functions refer by name
    bool popisyPol = false;      // "PopisyPol": field labels instead of names in lists
    bool pismaAbec = false;      // "PismaAbec": the font list sorted alphabetically
    // "Oddily"
    int implSirka = 200;     // "ImplSirka": width of a new element
    int implVyska = 20;      // "ImplVyska": height of a new element
    int implZarovnani = 0;   // "ImplZarovnani": alignment of new texts
    int implZarovnaniCi = 1; // "ImplZarovnaniCi": alignment of new numbers
    int implBarvaFontu = 0;  // "ImplBarvaFontu": palette index or colour value
    int implVyskaFontu = 10; // "ImplVyskaFontu": points (a negative value is −v × 72 / 100)
    QString implNazevFontu = QStringLiteral("Arial"); // "ImplNazevFontu": at most 32 characters
    int implStylFontu = 0;                            // "ImplStylFontu": style bits
    int implSkriptFontu = 1;                          // "ImplSkriptFontu": character set

    friend bool operator==(const EditorSettings&, const EditorSettings&) = default;
};

EditorSettings loadEditorSettings(const QString& iniPath);
// False with a Czech error text when the file cannot be written.
bool saveEditorSettings(const QString& iniPath, const EditorSettings& settings,
                        QString* error = nullptr);

} // namespace brix::report::design
