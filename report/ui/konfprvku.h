#pragma once
// The element dialogs of the designer: the properties dialog of the text kinds
// (`TDlgKonfPrvku`, "Nastavení vlastností prvku") with its pages "Základní vlastnosti" and
// "Písmo prvku", the font page alone (the panel's "Písmo..." and the editor settings' default
// font), and the barcode properties. Each works on a copy of the element and gives it back
// when confirmed; the designer records the change.

#include "designsession.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace brix::report {

// The 16 palette names ("černá" … "bílá") into a chooser; a colour off the palette is shown
// as an empty choice and kept until the user picks one.
void fillPaletteCombo(QComboBox* combo);
void showColor(QComboBox* combo, int color);
// The colour chosen, or `old` when nothing is chosen.
int chosenColor(const QComboBox* combo, int old);
// The character sets "západní" … "default" with their codes.
void fillCharsetCombo(QComboBox* combo);
// The font list: the screen fonts (sorted when asked) followed by the text printers' fonts.
QStringList designerFonts(bool alphabetical);

// A font: name, size in points, colour, style bits, character set.
struct FontChoice {
    QString name;
    int size = 10;
    int color = 0;
    int style = 0;
    int charset = 1;
};

// The page "Písmo prvku": "Typ písma:", "Velikost:", "Barva:", "Skript:", "Tučné", "Kurzíva",
// "Podtržení", "Přeškrtnutí" and the sample "ÁBČĎábčď".
class FontPage : public QWidget {
    Q_OBJECT
public:
    FontPage(bool alphabetical, QWidget* parent = nullptr);
    void setChoice(const FontChoice& f);
    FontChoice choice() const;

    QComboBox* ComboFont = nullptr;
    QSpinBox* EditSize = nullptr;
    QComboBox* ComboColor = nullptr;
    QComboBox* ComboScript = nullptr;
    QCheckBox* CheckBold = nullptr;
    QCheckBox* CheckItalic = nullptr;
    QCheckBox* CheckUnderline = nullptr;
    QCheckBox* CheckStrike = nullptr;
    QLabel* LabelSample = nullptr;

private:
    void showSample();
    int color_ = 0;
};

// The font page as a dialog of its own ("Písmo prvku").
class TDlgPismo : public QDialog {
    Q_OBJECT
public:
    TDlgPismo(const FontChoice& font, bool alphabetical, QWidget* parent = nullptr);
    FontPage* Page = nullptr;
};

// The properties of a text element (kinds 1 to 6). With several elements selected only the
// font page is shown.
class TDlgKonfPrvku : public QDialog {
    Q_OBJECT
public:
    // editFunction opens the user function dialog for a function ("Funkce ...").
    TDlgKonfPrvku(design::DesignSession& session, const TSiReportElement& element, bool fontOnly,
                  std::function<void(int)> editFunction = {}, QWidget* parent = nullptr);
    // The element with the dialog's values.
    TSiReportElement element() const;
    FontChoice font() const { return Font->choice(); }
    bool fontOnly() const { return fontOnly_; }

    QTabWidget* Pages = nullptr;
    QSpinBox* EditLevy = nullptr;
    QSpinBox* EditHorni = nullptr;
    QSpinBox* EditSirka = nullptr;
    QSpinBox* EditVyska = nullptr;
    QComboBox* ComboZarovnani = nullptr;
    QSpinBox* EditRoztec = nullptr;
    QSpinBox* EditSklon = nullptr;
    QComboBox* ComboTyp = nullptr;     // the six text kinds
    QComboBox* ComboPolozka = nullptr; // the referenced item
    QLineEdit* EditText = nullptr;
    QComboBox* ComboSledovat = nullptr; // "Pořadového čísla", "Názvu položky"
    QCheckBox* CheckViceradkovy = nullptr;
    QCheckBox* CheckPromenna = nullptr;
    QCheckBox* CheckBlok = nullptr;
    QCheckBox* CheckRtf = nullptr;
    QCheckBox* CheckPodleOkna = nullptr;
    QCheckBox* CheckPomer = nullptr;
    QPushButton* ButtonFunkce = nullptr;
    QCheckBox* CheckRamy[4] = {};
    FontPage* Font = nullptr;

private:
    void fillItems();
    void kindChanged();
    design::DesignSession& session_;
    TSiReportElement element_;
    bool fontOnly_ = false;
    std::function<void(int)> editFunction_;
};

// The properties of a barcode element: symbology, "Zvětšení", "Vytvářet kontrolní součet",
// "Tisknout text", the angle and "Funkční výraz" (the content's list).
class TDlgCarovyKod : public QDialog {
    Q_OBJECT
public:
    explicit TDlgCarovyKod(const TSiReportElement& element, QWidget* parent = nullptr);
    TSiReportElement element() const;

    QComboBox* ComboTyp = nullptr;
    QComboBox* ComboZvetseni = nullptr;
    QCheckBox* CheckSoucet = nullptr;
    QCheckBox* CheckText = nullptr;
    QSpinBox* EditUhel = nullptr;
    QLineEdit* EditVyraz = nullptr;

private:
    TSiReportElement element_;
};

// The symbology a stored index shows: itself, "EAN 13" outside the table.
int shownSymbology(int stored);

} // namespace brix::report
