#pragma once
// The register of a stock document family (receipts, issues, transfers): the common register
// over the family's shared header cursor with the commands every such register has (new, edit,
// items, delete, closing, the ranges by number, date and issuer, the document, list and item
// prints, the document check, export, import), and the family's entry form TFormulSkladVstup
// it opens modally. What is the family's comes from its descriptor (rodina.h) and the register's
// description below; the rules live in the entry controller (rizeni_dokladu.h), the closing
// holder (uzavreni.h) and import_dokladu.h; the register asks, calls and shows.

#include "formul_sklad_vstup.h"
#include "register.h"

#include <functional>
#include <memory>
#include <optional>

namespace brix {

class CenyDataCis;
class TDataCis;
class VyberVyrobku;

namespace sklad {
class UzavreniDokladu;
}

class TFormulSkladGrid;

// What one family's register shows beside its descriptor.
struct PopisRegistru {
    QString jmeno;          // the object name ("TFormulIPrijGrid")
    RegisterConfig registr; // caption, columns, searches, sorts, print manager
    PopisVstupu vstup;      // its entry form
    // A family with an entry form of its own (delivery notes, invoices): the register opens it
    // on the header put into insert or edit (or a closed one to look at) instead of the stock
    // documents' form, and shows the register again when it returns. Empty: TFormulSkladVstup.
    std::function<void(TFormulSkladGrid&, TFormulSkladVstup::Stranka)> otevriVstup;
    QString menuUzavreni = QStringLiteral("&Uzavři");
    // The ranges by the date of issue and by the issuer; empty: no such item.
    QString menuRozsahDatum = QStringLiteral("&Datum_Vystav");
    QString menuRozsahVystavil = QStringLiteral("&Vystavil - filtr");
    // How "&Oprava" and "&Smazat" refuse a closed document.
    QString textOpravyUzavreneho; // empty: doklad::texty::UzavrenyUcet
    QString titulekUzavreneho = QStringLiteral("Varování");
    QString menuFunkce = QStringLiteral("F&unkce");
    // "&Tisk": the document, the list, the item report, the check, in this order unless
    // `kontrolaPredPolozkami`.
    QString menuTiskDokladu, menuTiskSeznamu, menuTiskPolozek, menuKontrola;
    bool kontrolaPredPolozkami = false;
    QString sablonaSeznamu;
    QString sablonaPolozek;
    // The data sources of the document check, as its settings name them.
    QString zdrojHlavicky, zdrojPolozek;
    // The item report's rows carry the header's name (NazevFi); else it is blank and the
    // quantity is money.
    bool nazevFiPolozek = true;
};

// The register of a stock document as every family starts it: the header's columns headed by
// the entry form's captions (the state's code saying its word in its tooltip), two locked, the
// searches and sorts by number, total and date, documents in use not refused. A family adds its
// own columns and texts.
PopisRegistru PopisSkladovehoRegistru(const QString& jmeno, const QString& titulek);

class TFormulSkladGrid : public RegisterForm {
    Q_OBJECT
public:
    // `rodina`: the family the register enters (its mode); `uzavreni`: its closing holder;
    // `vyber`: the product chooser of the items; `uzivatel`: the logged-in employee's surname
    // when a document is made.
    TFormulSkladGrid(TDataCis& dm, const doklad::Rodina& rodina, PopisRegistru popis,
                     std::unique_ptr<sklad::UzavreniDokladu> uzavreni, VyberVyrobku& vyber,
                     std::function<QString()> uzivatel, QWidget* parent = nullptr);
    ~TFormulSkladGrid() override;

    TDataCis& dm() const { return dm_; }
    const doklad::Rodina& rodina() const { return rizeni_->rodina(); }
    doklad::RizeniDokladu& rizeni() { return *rizeni_; }
    // The stock documents' entry form (none when the family opens its own).
    TFormulSkladVstup& vstup() { return *vstup_; }
    void setVybery(TFormulSkladVstup::Vybery v) {
        if (vstup_) vstup_->setVybery(std::move(v));
    }

    void openRegister() override;
    void closeRegister() override;

    // ---- commands
    void ClickNovyZaznam();
    virtual void Oprava1Click();
    virtual void MenuClickPolozky();
    void Smazat1Click();
    void MenuUzavreniClick();
    void MenuClickRozsahCisUctu();
    void MenuRozsahDatVystClick();
    void MenuRozsahVystavil1Click();
    virtual void Dodaclist1Click();
    void SeznamDL1Click();
    void MenuTiskPolozekClick();
    void MenuKontrolaClick();
    void Export1Click();
    virtual void Import1Click();
    // The reversal of the current document after its question, through the family's closing
    // holder; a document not closed is refused.
    void MenuStornoClick();

    void NovyClick() override { ClickNovyZaznam(); }
    void OpravaClick() override { Oprava1Click(); }
    void SmazatClick() override { Smazat1Click(); }
    void exportClick() override { Export1Click(); }

    QAction* MenuPolozky = nullptr;
    QAction* MenuUzavri = nullptr;
    QAction* MenuRozsahCisUctu = nullptr;
    QAction* MenuRozsahDatum = nullptr;
    QAction* MenuRozsahVystavil = nullptr;
    QAction* MenuTiskDokladu = nullptr;
    QAction* MenuTiskSeznam = nullptr;
    QAction* MenuTiskPolozky = nullptr;
    QAction* MenuKontrola = nullptr;
    QAction* MenuImport = nullptr;

protected:
    // Closes the document of the number through the family's closing holder.
    virtual bool uzavri(int cisUctu);
    // The current document belongs to the register's mode; otherwise the warning `text` +
    // the family's name ("Varování") and false.
    bool vlastniDoklad(const QString& text);
    void obnov();
    Table& polozky() const;
    // The ranges of a family's own items, each removing the previous filter first and showing
    // the filter's state: the field in the period the user gives, within the amounts he gives,
    // or starting with the text he answers to `otazka` (ignoring case). The values are literals
    // of the filter, never its text.
    void rozsahObdobi(const QString& pole);
    void rozsahCastky(const QString& pole);
    void rozsahZacatek(const QString& pole, const QString& otazka);
    // "&Hledej" by a header field: the question ("Hledání"), the first header whose field
    // equals the answer read as the field's value.
    void hledejPole(const QString& pole, const QString& otazka);
    // Prints `tabulka` with the template (+ the character-printing suffix); `detail`, when
    // given, is the item detail of every record; `jeden` prints only the current one.
    void tiskni(Table& tabulka, const QString& sablona, Table* detail, bool jeden);
    // Prints document `cislo` of the family as its print command does (tisk_dokladu.h), with
    // another template when given and the variant when given: `kopie` copies, in the preview
    // or on the settings' printer; what stops it is shown.
    void tiskniDoklad(const doklad::Rodina& rodina, int cislo, const QString& sablona,
                      std::optional<QString> varianta, int kopie, bool nahled);
    sklad::UzavreniDokladu& uzavreniDokladu() { return *uzavreni_; }

    // Opens the entry form on the page (the family's opener, else the stock documents' form)
    // and shows the register again as stored.
    void otevriVstup(TFormulSkladVstup::Stranka stranka);
    const PopisRegistru& popis() const { return popis_; }

private:
    TDataCis& dm_;
    PopisRegistru popis_;
    std::function<QString()> uzivatel_;
    std::unique_ptr<CenyDataCis> ceny_;
    std::unique_ptr<doklad::RizeniDokladu> rizeni_;
    std::unique_ptr<sklad::UzavreniDokladu> uzavreni_;
    std::unique_ptr<TFormulSkladVstup> vstup_;
};

} // namespace brix
