#pragma once
// The entry controller of a document: everything an entry form does with its header and items,
// without widgets. The form gathers what the user typed, calls the controller and shows what
// it answers; every question and message goes through the platform layer.
//
// One controller for every family, configured by the family's descriptor (rodina.h): its
// tables, document type and number series, and its entry traits (VlastnostiDokladu): how an
// item is priced from its product, how a box the user leaves recomputes the item, how the
// header's totals follow the items and how they are checked (CeneniDokladu: the stock
// documents' rules, or the pricing engine's for sales and purchases), which product fields an
// item takes, which warehouse fields the header takes. The controller writes no field of one
// family only; the traits do.
//
// Promises:
// - An item saved or deleted is one transaction with its reservation (the data module's rules
//   of the item table), its variant lines and the header's totals.
// - The header's totals move by the item's change only (its share as it entered edit), and the
//   header check (KontrolaHlavicky) finds them equal to what the items give; a second check
//   finds nothing.
// - A new header's number is checked against the stored headers and the items under it inside
//   the write transaction that saves it and records it in the number series: a number another
//   workstation took meanwhile is stepped over, never refused.
// - Leaving the quantity box only shows the available quantity; the reservation follows the
//   item when it is saved.

#include "rodiny.h"
#include "util/nastaveni.h"
#include "vyber_vyrobku.h"
#include "zasoby.h"

#include <QMap>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace brix {

class CenyDataCis;
struct PopisDokladu;
class TDataCis;
class Table;

namespace doklad {

class RizeniDokladu;
struct Rodina;

// The item boxes as the user typed them, by the item field each box edits ("Mnozstvi",
// "Cena_Zobr", "PC_Zakl", ...); an empty or unreadable text counts 0.
class PoleVstupu {
public:
    PoleVstupu() = default;
    PoleVstupu(std::initializer_list<std::pair<const QString, QString>> texty) : texty_(texty) {}
    QString text(const QString& pole) const { return texty_.value(pole); }
    Decimal hodnota(const QString& pole) const;
    void nastav(const QString& pole, const QString& text) { texty_[pole] = text; }
    bool ma(const QString& pole) const { return texty_.contains(pole); }

private:
    QMap<QString, QString> texty_;
};

// How a family's entry prices its items and keeps its header's totals: the one override point
// of the entry traits. The stock documents' rules (CeneniSkladu) and the pricing engine's
// (CeneniProdeje, over CenyDataCis and the family's PopisDokladu) implement it; a family picks
// one and configures it with data.
class CeneniDokladu {
public:
    virtual ~CeneniDokladu();
    // The item fields a box edits, in the order the form shows them; the first is the quantity.
    virtual QStringList poleVstupu() const = 0;
    // The boxes a unit price typed for the item goes into (a document imported with prices).
    virtual QStringList polaCeny() const = 0;
    // The rounding steps of the header's kind (an empty price type takes the kind's); false
    // (steps 0.1 and the message) without the kind.
    virtual bool nastavZaokrouhleni(RizeniDokladu& r) = 0;
    // The product current in TableVyr into the item in edit: its fields, prices and lines.
    virtual void nactiVyrobek(RizeniDokladu& r) = 0;
    // A box left by the user (by the field it edits): its rule, then the line totals. The
    // quantity as its box was entered is r.puvodniMnozstvi().
    virtual void opusteno(RizeniDokladu& r, const QString& pole, const PoleVstupu& vstup) = 0;
    // The line totals of the item in edit from the boxes.
    virtual void prepocetPolozky(RizeniDokladu& r, const PoleVstupu& vstup) = 0;
    // The item is about to be saved: the family's last adjustments and the line totals.
    virtual void predUlozenim(RizeniDokladu& r, const PoleVstupu& vstup) = 0;
    // The item's share of the header remembered as it enters edit (zero for a new item).
    virtual void pamatujPolozku(RizeniDokladu& r, bool nova) = 0;
    // The header's totals moved by the item's change since it was remembered; `odebrat`: the
    // item leaves the document (deleted, or a new one cancelled).
    virtual void prepocetHlavicky(RizeniDokladu& r, bool odebrat) = 0;
    // The header's totals against its items; a difference is repaired (after the question where
    // the family asks). True when they agree afterwards.
    virtual bool kontrolaHlavicky(RizeniDokladu& r) = 0;
    // The header's totals written from all items, nothing asked (the header in edit).
    virtual void souctyZPolozek(RizeniDokladu& r) = 0;
    // Inside the item save's transaction, after the item is posted (its surcharges follow it).
    virtual void poUlozeniPolozky(RizeniDokladu& r);
    // What it keeps of the document is forgotten (a save rolled back, another document).
    virtual void zapomen();
    // The boxes as the current item shows them.
    virtual PoleVstupu poleZPolozky(const RizeniDokladu& r) const = 0;
    // The item's display price lowered by the rebate of the header's branch (a warehouse of
    // another branch); false when the family has no such rebate.
    virtual bool precenPodleOboru(RizeniDokladu& r, PoleVstupu& vstup);
    // The item's prices raised by its product's VAT rate (`koeficient` 1 + rate / 100).
    virtual void pridejDPH(RizeniDokladu& r, Table& polozka, Decimal koeficient);
};

// Makes a family's pricing for one controller (it keeps what it knows of the open document).
using TvorbaCeneni = std::function<std::unique_ptr<CeneniDokladu>()>;

// How a purchase document takes its supplier and currency (dodavatel.h): the header field of
// the currency, whether the partner's currency is copied only with foreign currencies on, and
// whether the header's Kurs is the currency's rate at the date of supply (else it stays 1).
struct PrenosDodavatele {
    QString poleMeny = QStringLiteral("Kod_Meny");
    bool menaJenSeZahrMenami = true;
    bool kursZMeny = true;
};

// What makes a family's documents their own in the entry form.
struct VlastnostiDokladu {
    TvorbaCeneni ceneni;
    // The item fields a product fills in beside what its pricing fills, field of the item and
    // field of the product.
    std::vector<std::pair<QString, QString>> poleVyrobku;
    // The header fields a warehouse fills in when the header takes it, field of the header and
    // field of "Sklady" (PrenosSkladu); empty: the header takes no warehouse's address.
    std::vector<std::pair<QString, QString>> poleSkladu;
    // The header's warehouse field ("Cis_Sklad", the cash sale's "Cis_SKlad").
    QString poleSkladuHlavicky = QStringLiteral("Cis_Sklad");
    // The item's sub-tables ("Cis_Uctu;PorCis" naming the item) renumbered with it.
    QStringList podrizene;
    // The header's second warehouse (a transfer's target): its field and the header fields the
    // warehouse fills, as poleSkladu; empty `pole`: the family has none.
    struct DruhySklad {
        QString pole;
        std::vector<std::pair<QString, QString>> poleSkladu;
    } cilovySklad;
    // The warehouse whose price type (and branch) the header takes: the second one where true.
    bool cenyPodleCiloveho = false;
    // The header takes the warehouse's price type and branch; a purchase document keeps the
    // price type of its kind.
    bool cenyZeSkladu = true;
    // A kind chosen gives the header the kind's price type, saying so when it had another.
    bool druhCenyZDruhu = false;
    // A price type chosen on the header asks whether to price every item again.
    bool otazkaDruhuCeny = false;
    // The header takes a supplier from the partners (ExitFirma); null: the family has none.
    std::optional<PrenosDodavatele> dodavatel;
    // A closed document ("2") still edits the price and quantity of its items (price-only
    // mode): no item is deleted or renumbered.
    bool uzavrenyJenCeny = false;
    // The available quantity shown for an item sums every warehouse of its product.
    bool disponibilniVsechSkladu = false;
    // The customer a sales header takes from the partner list (PrevezmiOdberatele): the
    // header's fields with the partner's, and the accounting unit's (its number first) with the
    // unit's; `hlasitBezJednotky`: a customer without a unit is said so. Empty `pole`: the
    // family's header has no customer.
    struct Odberatel {
        std::vector<std::pair<QString, QString>> pole;
        std::vector<std::pair<QString, QString>> jednotka;
        bool hlasitBezJednotky = true;
        QString poleSplatnosti = QStringLiteral("Dat_Splatn"); // the header's due date
    } odberatel;
    // The item's variant lines (their document number kept as text), which move with the item
    // when it is renumbered; empty: the family's items have none.
    QString varianty;
};

// The texts of the controller, shown through the platform layer.
namespace texty {
inline const QString UcetExistuje = QStringLiteral("Účet již existuje, zvyšuji číslo");
inline const QString NelzeUlozit = QStringLiteral("Nejsou splněny podmínky pro uložení dokladu");
inline const QString MaPolozky = QStringLiteral("Tento účet má položky, nelze vytvořit nový účet");
inline const QString PorCisKladne = QStringLiteral("Poř.číslo musí být >0");
inline const QString SmazatPolozku = QStringLiteral("Chceš opravdu smazat položku");
inline const QString SkoncitBezZaznamu = QStringLiteral("Chceš opravdu skončit bez záznamu");
inline const QString Precislovat = QStringLiteral("Opravdu chceš přečíslovat položky");
inline const QString UzavrenyUcet =
    QStringLiteral("Uzavřený účet nelze editovat, použijte funkci \"Storno pohybů\"");
inline const QString OdberatelNenalezen = QStringLiteral("Odběratel nenalezen");
inline const QString BezJednotky =
    QStringLiteral("Firma není účetní jednotkou ani neexistuje adresa účetní jednotky");
inline const QString NenalezenaSplatnost =
    QStringLiteral("Nenalezena splatnost, bude nahrazena prvni");
inline const QString JenUlozenePolozky =
    QStringLiteral("Funkce je použitelná jen, pokud jsou všechny položky uložené");
inline const QString ZmenaDruhuCeny =
    QStringLiteral("Změna druhu ceny. Chcete přepočítat ceny všech položek podle nového oboru ?");
inline const QString JinyObor =
    QStringLiteral("Přenášený sklad má jiný obor, než byl dosud zadán. Chcete přepočítat ceny "
                   "všech položek podle nového oboru ?");
} // namespace texty

class RizeniDokladu {
public:
    // `dm` owns the header and item cursors the form shows; `ceny` prices by type; `vyber`
    // brings products; `nastaveni` are the program settings (ZaokrCen, Zaokr_SklKar,
    // AutPrecislPol, _HlKlicVyr) and `posilani` the stock settings.
    RizeniDokladu(TDataCis& dm, const Rodina& rodina, CenyDataCis& ceny, VyberVyrobku& vyber,
                  const NastaveniProgramu& nastaveni, const sklad::NastaveniPohybu& posilani);
    ~RizeniDokladu();
    RizeniDokladu(const RizeniDokladu&) = delete;
    RizeniDokladu& operator=(const RizeniDokladu&) = delete;

    TDataCis& dm() const { return dm_; }
    const Rodina& rodina() const { return rodina_; }
    const VlastnostiDokladu& vlastnosti() const;
    const NastaveniProgramu& nastaveni() const { return n_; }
    const sklad::NastaveniPohybu& posilani() const { return posilani_; }
    CenyDataCis& ceny() const { return ceny_; }
    Table& hlavicka() const { return *h_; }
    Table& polozky() const { return *p_; }
    // A private cursor of a table, open, primary order, no range.
    Table& soukroma(const QString& adresa) const;

    // ---- header
    // The document type of the numbers and kinds: the family's, or another one of its types
    // while a register says so (the advance invoice "FZ" of the invoices); empty: the family's.
    void setTypUctu(const QString& typ) { typUctu_ = typ; }
    const QString& typUctu() const;
    // The kind of new documents (the first kind of the family's type, set by the register).
    void setVychoziDruh(const QString& druh) { vychoziDruh_ = druh; }
    const QString& vychoziDruh() const { return vychoziDruh_; }
    // The first kind of the family's type; empty when there is none.
    QString prvniDruh() const;
    // "&Nový" of the register: a new header in insert with the next number of the series (when
    // it has one), the issuer, state "0", today's dates and what the family's new headers get
    // (under another type its type field says that type); its number stays editable.
    void ZalozHlavicku(const QString& vystavil);
    bool cisloEditovatelne() const { return cisloEditovatelne_; }
    void setCisloEditovatelne(bool on) { cisloEditovatelne_ = on; }
    // The number typed into the header in insert: a taken number steps on (one message each), a
    // gap below it is reported, the header is made again with the kind kept (the default kind
    // when none was entered). False when items of another document hold the number.
    bool NovaHlavicka();
    // The rounding steps of the header's kind; false (steps 0.1, message) without the kind.
    bool NastavZaokrouhleni();
    Decimal krokPolozky() const { return krokPolozky_; }
    Decimal krokHlavicky() const { return krokHlavicky_; }
    void setKroky(Decimal polozky, Decimal hlavicky) {
        krokPolozky_ = polozky;
        krokHlavicky_ = hlavicky;
    }
    // Saves the document: the new-header step while the number is editable, an item in edit
    // (cancelled while it has no product yet), the header, the number recorded in the series.
    bool UlozDoklad();
    // The header's totals against the items; on Yes to the question (where the family asks)
    // the header takes them. True when they agree afterwards.
    bool KontrolaHlavicky();
    // The form is closed: with Cancel and an item in edit the question, then the item
    // cancelled and the header saved when its totals changed (else cancelled); the header
    // check. False when the user stays.
    bool FormDeactivate(bool zrusit);
    bool hlavickaZmenena() const { return hlavickaZmenena_; }
    void setHlavickaZmenena() { hlavickaZmenena_ = true; }
    // The document is closed ("2").
    bool uzavren() const;
    // A closed document whose items still take their prices and quantities.
    bool jenCeny() const;
    // The warehouse typed into the header's box (PrenosSkladu): found (case ignored), its
    // fields go into the header; when the price type changed and the document has items the
    // question, and Yes prices every item again from its product; for "VO" and "MO" the
    // header's branch becomes the warehouse's, and when it changed the question, and Yes lowers
    // every item's price by the new branch's rebate. False when no warehouse has the code (the
    // form opens the warehouse chooser). `cilovy`: the family's second warehouse box (its fields
    // go into cilovySklad's); the price logic runs for the box the family prices by.
    bool PrenosSkladu(const QString& kod, bool cilovy = false);
    // The kind chosen on the header: its rounding (NastavZaokrouhleni), and where the family
    // takes the kind's price type, the header's becomes it (a different one said so, "Info").
    bool ZvolenDruh();
    // The price type chosen on the header: where the family asks, the question and on Yes every
    // item looked up again from its product. True when the items were priced again.
    bool ZmenaDruhuCeny();

    // ---- the customer and payment terms of a sales header (odberatel_dokladu.cpp)
    // Positions TableFir on the partner of the short name (case ignored); false when none has
    // it (the form then opens the partner chooser).
    bool NajdiOdberatele(const QString& zkrNazev);
    // The partner current in TableFir into the header in edit: the family's fields, its payment
    // terms (a code "Skonto" has gives the code, the days, the early-payment terms and the due
    // date; another leaves no code), and its accounting unit (itself when it is one, else the
    // first partner of its ICO that is; none found is said where the family says it).
    void PrevezmiOdberatele();
    // The issue date or the days left: the due date is the issue date plus the days.
    void ZmenaSplatnosti();
    // The due date left: the days are the due date less the issue date.
    void ZmenaDataSplatnosti();
    // The terms code chosen: days, early-payment terms and payment method from "Skonto", the
    // due date with them; false when no row has the code.
    bool PrevezmiSplatnost();
    // The terms box entered with a code "Skonto" does not have: said so, the first code taken.
    void KontrolaKoduSplatnosti();

    // ---- items
    enum class Rezim { Prohlizeni, Nova, Oprava };
    Rezim rezim() const { return rezim_; }
    // Last item number + 1.
    int dalsiPorCis() const;
    enum class PorCisVysledek { Chyba, Oprava, Nova };
    // Enter in the item number box: an existing item goes into edit, another number starts a
    // new item; 0 or less is refused.
    PorCisVysledek KeyPressPorCis(int porCis);
    // A new item with the number (an item in edit is saved first).
    void VlozPolozku(int porCis);
    // Puts the current item into edit.
    bool OpravPolozku();
    // The product of the text into the current item, priced; false when none was chosen.
    bool NactiVyrobek(const QString& text, bool poKlici);
    void PrepocetPolozky(const PoleVstupu& pole);
    // Moves the header's totals by the item's change since it was remembered.
    void PrepocetHlavicky();
    // The quantity box entered: its quantity is remembered.
    void vstupDoMnozstvi();
    Decimal puvodniMnozstvi() const { return puvodniMnozstvi_; }
    // A box left (by the item field it edits): its rule, the line totals, the header's totals.
    void opustenoPole(const QString& pole, const PoleVstupu& vstup);
    // "U&ložit": the item with its reservation and the header's totals, one transaction.
    bool ClickUlozPol(const PoleVstupu& pole);
    // "&Smazat" after its question; an item being inserted is cancelled.
    bool ClickSmazatPol();
    // "&Zruš": the item as it was stored (a new one dropped) and the totals with it.
    void ZrusPolozku();
    // SklZas_ks - Rezervace of the item's product in the item's warehouse, 0 without a row.
    Decimal SpoctiDisponMn();
    // "&Přečíslování"; false when nothing was done.
    bool ButtonPrecislujClick();
    // "Vlož pol.": every item from the last back to the current one moves up by one with its
    // sub-records (one transaction), and a new item takes the freed number. Refused on a closed
    // document and while an item is in edit. False when no item was started.
    bool VlozPredPolozku();
    // The current item re-priced by the rebate of the header's branch: its product found by
    // the item's main product key, the price lowered by the rebate at the item step, the item
    // saved with the header's totals. False when the product is not found (said so) or nothing
    // was saved.
    bool PrecenPodleOboru();
    // "Přidat k ceně DPH" of the current document: every item's prices by its product's VAT
    // rate, line totals and header totals with them, one transaction. False on a closed one.
    bool PridejDPH();
    // The boxes as the current item shows them.
    PoleVstupu poleZPolozky() const;
    // The boxes a typed unit price goes into.
    QStringList polaCeny() const;

private:
    void pamatujPolozku();
    bool ulozPolozkuAHlavicku();
    void prvniUlozeniHlavicky(QStringList& zpravy);
    int prvniVolneCislo(int od, QStringList* zpravy) const;
    bool existujeDoklad(int cislo) const;
    bool maPolozky(int cislo) const;
    bool smazNovouHlavicku();
    void kazdaPolozka(const std::function<bool()>& krok);
    void precenVse();
    // Moves the sub-records (and variant lines) of item `z` to item `na`; inside a transaction.
    void posunPodrizene(qint64 cislo, int z, int na);
    void vratVariantyNove();
    bool presunPolozky(const std::vector<std::pair<int, int>>& presuny);

    TDataCis& dm_;
    const Rodina& rodina_;
    CenyDataCis& ceny_;
    VyberVyrobku& vyber_;
    const NastaveniProgramu& n_;
    sklad::NastaveniPohybu posilani_;
    Table* h_ = nullptr;
    Table* p_ = nullptr;
    Decimal krokPolozky_ = Decimal::fromRaw(1000);
    Decimal krokHlavicky_ = Decimal::fromRaw(1000);
    QString vychoziDruh_;
    QString typUctu_;
    bool cisloEditovatelne_ = false;
    bool hlavickaZmenena_ = false;
    bool novaUlozena_ = false; // NovaHlavicka saved the header; nothing else was saved since
    Rezim rezim_ = Rezim::Prohlizeni;
    Decimal puvodniMnozstvi_;
    std::unique_ptr<CeneniDokladu> ceneni_;
    std::unique_ptr<sklad::KontextPohybu> kontext_;
    mutable std::map<QString, std::unique_ptr<Table>> soukrome_;
};

// ---- the stock documents' pricing (receipts, issues and transfers)

// How a stock document's items are priced: the base price of the header's price type into
// `zaklad`, the rebate of the product's group for "VO" and "MO", the display price after it;
// the stock price is the display price, or (`prumernaSkladova`) the average stock price of the
// item's warehouse. The line totals divide by the factor for "MO", "VO" and "NC" (`krokDeleni`
// ZaokrCen or the item step), the stock line rounded at the item step too where
// `zaokrouhlitSklad`. The header's totals are the sums `soucty`.
struct PravidlaSkladu {
    std::vector<sklad::Soucet> soucty;
    bool prumernaSkladova = false;
    bool deleniZaokrCen = false;
    bool zaokrouhlitSklad = false;
};
TvorbaCeneni CeneniSkladu(PravidlaSkladu pravidla);
// The entry traits of a stock document: its pricing and the product fields its items take.
VlastnostiDokladu VlastnostiSkladu(PravidlaSkladu pravidla);

// The lines of a stock document's item at quantity q: the display price at the item step, both
// lines by the quantity; for "MO", "VO" and "NC" divided by the price factor at `krokDeleni` (0
// makes both lines 0), "IP" prices per unit; the display line at the item step, the stock line
// too where `zaokrouhlitSklad`. Entry writes them (PrepocetPolozkySkladu), the document check
// expects them.
struct RadkySkladu {
    Decimal cenaZobr, zobrC, sklC;
};
RadkySkladu RadkyPolozkySkladu(Decimal q, Decimal cenaZobr, Decimal cenaSkl, Decimal faktor,
                               const QString& druhCeny, Decimal krokPolozky, Decimal krokDeleni,
                               bool zaokrouhlitSklad);
// The line totals of a stock document's item from its boxes: the display price at the item
// step, both lines by the quantity; for "MO", "VO" and "NC" divided by the price factor (0 makes
// both lines 0), "IP" prices per unit; the display line at the item step.
void PrepocetPolozkySkladu(Table& polozka, const PoleVstupu& pole, const QString& druhCeny,
                           Decimal krokPolozky, Decimal krokDeleni, bool zaokrouhlitSklad);

// ---- the pricing engine's pricing (sales and purchase documents)

TvorbaCeneni CeneniProdeje(const PopisDokladu& popis);
// The entry traits of a priced document: the pricing engine fills the item from its product.
VlastnostiDokladu VlastnostiProdeje(const PopisDokladu& popis);

} // namespace doklad
} // namespace brix
