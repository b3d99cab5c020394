#pragma once
// How a document family moves stock, as the posting engine reads it: its letter in the ledger,
// its number series, its tables, the item fields the posting reads, how one item becomes
// movements (one for a receipt or an issue item, two for a transfer item, an item and its
// components for a delivery note or a cash sale), whether a closed document is corrected by
// closing it again or reversed, the follow-up document its closing makes, the step of its own
// that runs inside the closing's and the reversal's transaction, and the rules its tables keep
// while documents are open (the reservations, the cascades of a delete).
//
// The engine defines no family: each is described once, in its descriptor under doklady/, and
// the posting engine (zauctovani.h), the reservations (zasoby.h), the rules of the tables
// (pravidla_dokladu.h) and the invariant checker (kontrola_skladu.h) are handed the families and
// read only these descriptions. A further family is a further description, never a copy of the
// posting code. The extension points are the family's `pohyby`, its two steps `poUzavreni` and
// `poStornu`, and its invariant `kontrolaRodiny`; everything else is data.

#include "decimal.h"
#include "field.h"
#include "table_rules.h"
#include "zpravy_pohybu.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace brix {
class Database;
class Table;
} // namespace brix

namespace brix::sklad {

class KontextPohybu;

// P_V of a ledger record: goods in ("P") or out ("V").
enum class Smer { Prijem, Vydej };
QString textSmeru(Smer smer);
int znamenko(Smer smer); // +1 in, -1 out
// The direction of a ledger record: out for "V" (any case), in otherwise.
Smer smerZaznamu(const RecordSource& zaznam);

// How the stock value of a movement is found when it is posted.
enum class Oceneni {
    Pevne,   // the value given (receipt: stock unit price x quantity; transfer target)
    Vydej,   // the value given rounded to the stock-card step; the whole stock value when the
             // movement takes exactly the quantity in stock
    Dodavka, // goods received: the line value, with stock below zero taken out at its average
    Prumer   // sales: the stock level's average value x quantity (the product's purchase unit
             // price when the level holds nothing), rounded to the stock-card step; the whole
             // stock value when the movement takes exactly the quantity in stock
};

// The unit value an average valuation takes when the stock level holds no positive quantity.
enum class NahradniCena {
    Nakupni,        // NC_Netto / Faktor_Bal of the product (0 for a factor of 0)
    NakupniZaCenuZa // the same divided by the product's CenaZa (0 for a CenaZa of 0)
};

// One movement of an item: what it does to the stock level of (product, warehouse) and the
// ledger record it leaves.
struct Pohyb {
    qint64 cisVyr = 0;
    QString objCis; // for a stock level the movement creates
    QString sklad;
    Smer smer = Smer::Prijem;
    Decimal mnozstvi;
    Oceneni oceneni = Oceneni::Pevne;
    NahradniCena nahradni = NahradniCena::Nakupni; // for Oceneni::Prumer
    Decimal hodnota;           // by oceneni: the value, the issue value, the line value
    Decimal jednotkovaHodnota; // the unit value a correction takes when the old record has none
    Decimal pCena;             // PCena: the line total at the document's own price
    Decimal rezervace;         // what the item reserves here while it is open, signed
    // Posted only when its product is a stock item (a component names its product alone).
    bool jenSkladovyVyrobek = false;
};

// The settings a posting reads.
struct NastaveniPohybu {
    bool rezervace = true;                           // REZERVACE of "Nast_Pr.DB"
    Decimal krokSkladKarty = Decimal::fromRaw(100);  // Zaokr_SklKar
    bool kontrolaSkladu = true;                      // OkKontrolaSkladu: the item check runs
    QString klicVyrobku = QStringLiteral("CIS_VYR"); // _HlKlicVyr: the product key field
};

// The records of an item in a sub-table of its family (its components), for `pohyby`.
class PodrizeneZaznamy {
public:
    virtual ~PodrizeneZaznamy() = default;
    // Calls `f` for every record of `tabulka` whose Cis_Uctu and PorCis are the item's.
    virtual void prochazej(const QString& tabulka, qint64 cisUctu, qint64 porCis,
                           const std::function<void(const RecordSource&)>& f) = 0;
};

// What a family's `pohyby` reads: the header (null for a header not saved yet: what depends on
// it then takes its defaults), the item, the settings, where the closing's messages go (null:
// nothing is said) and the item's sub-records (null while only the item's reservation is asked
// for: sub-records reserve nothing).
struct PolozkaKUctovani {
    const RecordSource* hlavicka = nullptr;
    const RecordSource& polozka;
    const NastaveniPohybu& nastaveni;
    std::vector<Zprava>* zpravy = nullptr;
    PodrizeneZaznamy* podrizene = nullptr;
};

// A header total and the item field whose sum it is.
struct Soucet {
    QString hlavicka;
    QString polozka;
};

// The follow-up document a closing makes by copying the header and every item field by field,
// by equal field names (a delivery note's issued invoice, goods received's received invoice, a
// cash sale's closed document).
struct Navaznost {
    QString hlavicka;       // "Ext_Ucty\FaPrij\Hla_FaP"
    QString polozky;        // "Ext_Ucty\FaPrij\Pol_FaP"
    QString typUctu;        // its number series and the type of its kinds ("4")
    QString poleOdkazu;     // the header field that keeps its number ("Cis_Doklad")
    QString poleZnacky;     // a logical header field set once it exists ("Faktura"); may be empty
    QString poleOdkazuZpet; // its field that keeps the document's number ("CIS_Doklad")
    // Fields of its header a re-closing keeps as they are (what the bank wrote: "PLATBA").
    QStringList zachovat;
    // Fields of its header set to a value ("DruhFa" "FV").
    std::vector<std::pair<QString, QVariant>> nastavit;
    // Fields of its header taken from a header field of another name ("Hmotnost" from
    // "Hmotnost_Celk").
    std::vector<std::pair<QString, QString>> zPole;
    // Sub-tables of the items copied with them, "Cis_Uctu;PorCis" of each naming its item
    // (the document's table, the follow-up's).
    std::vector<std::pair<QString, QString>> podrizene;
    // Whether the items are copied for this header (empty: always).
    std::function<bool(const RecordSource& hlavicka)> sPolozkami;
    // Its texts: a number stepped over, a reused one missing on closing and on reversal.
    ZpravaPohybu obsazene = ZpravaPohybu::ObsazenaFaktura;
    ZpravaPohybu nenalezenPriUzavreni = ZpravaPohybu::NenalezenaFaktura;
    ZpravaPohybu nenalezenPriStornu = ZpravaPohybu::NenalezenaFakturaStorno;
};

// How the item check before closing (KontrolaPolozky) treats the family's items.
struct KontrolaRodiny {
    bool podleKlice = true; // the product is found by the main product key (else by CIS_VYR)
    enum class Neshoda {
        OpravitCislo,       // a product number that differs is offered for correction
        HlasitCislo,        // ... only reported, worded as for the order code
        HlasitCisloVyrobku, // ... only reported, worded as for the product number
        HlasitObjCis        // the order code that differs is reported
    } neshoda = Neshoda::OpravitCislo;
    const QString* caption = nullptr; // of its messages; null: the message's own ("Varování")
    // The warehouse whose stock is checked: the item's, or this header field's.
    QString poleSkladuHlavicky;
};

// A family's step inside the transaction of a closing or a reversal: after the items, the
// follow-up and the header are written. It writes through the context's cursors; a storage
// error rolls the whole operation back.
struct KrokRodiny {
    KontextPohybu& kontext;
    Table& hlavicka;        // positioned on the document, browsed
    int cisloNavazneho = 0; // the follow-up's number (0: none)
    std::vector<Zprava>& zpravy;
};

// A sub-table whose records belong to an item (by "CIS_UCTU;PorCis" of the item): deleted with
// the item.
struct PodrizenaTabulka {
    QString tabulka;
    QString pole = QStringLiteral("Cis_Uctu;PorCis");
};

struct RodinaDokladu {
    QChar druhUctu;           // Druh_Uctu of its ledger records: 'P', 'V', 'Z', 'D', 'K'
    Smer smer = Smer::Prijem; // the direction of its ordinary items
    QString typUctu;          // Typ_Uctu of its number series
    QString hlavicka;         // header table
    QString polozky;          // item table (CIS_UCTU;PorCis)
    QString varianty;         // variant lines of an item (Cis_Uctu;PorCis); may be empty
    QString polePlneni = QStringLiteral("Dat_Plneni"); // the header's date the ledger takes
    QString poleCeny; // the item's line total at the document's own price, into PCena
    // The header totals that are the sums of item fields, exactly (the entry form keeps them,
    // the checker checks them). A family whose totals the pricing engine keeps leaves it empty.
    std::vector<Soucet> soucty;
    // The sums the closing checks against the header (within kToleranceUzavreni); empty: soucty.
    std::function<std::vector<Soucet>(const RecordSource& hlavicka)> souctyUzavreni;
    bool oprava = false; // closing a closed document corrects it
    bool storno = false; // a closed document can be reversed
    // The movements of an item (empty for an item that moves no stock: text lines, items that
    // are not stock items). What the closing has to say goes into `x.zpravy` (a packing factor
    // of zero).
    std::function<std::vector<Pohyb>(const PolozkaKUctovani& x)> pohyby;
    std::optional<Navaznost> navaznost;
    KontrolaRodiny kontrola;
    // The family's steps inside the transaction of a closing (also when it corrects) and of a
    // reversal; may be empty.
    std::function<void(KrokRodiny&)> poUzavreni;
    std::function<void(KrokRodiny&)> poStornu;
    // An invariant of the family's own (the cash balance), checked with the others: the
    // differences found, one Czech line each. May be empty.
    std::function<QStringList(Database&)> kontrolaRodiny;
    // What the closing says of an item whose product is missing, and of a closed document it is
    // asked to close again when the family does not correct.
    ZpravaPohybu chybiVyrobek = ZpravaPohybu::NenalezenVyrobek;
    ZpravaPohybu jizUzavren = ZpravaPohybu::JizUzavren;

    // The rules of its tables while documents are open (pravidla_dokladu.h): how a header's
    // items go with it, the line totals zeroed on an item's delete (so that the entry form takes
    // it out of the header's totals; `nulovatVzdy`: also when the item is only browsed), and
    // the sub-tables deleted with an item.
    ZpusobMazaniPolozek mazaniPolozek = ZpusobMazaniPolozek::Smazat;
    QStringList nulovatPriSmazani;
    bool nulovatVzdy = false;
    std::vector<PodrizenaTabulka> podrizene;
};

// ---- reading the records the families share

QString textPole(const RecordSource& r, const QString& pole);   // blank and missing: ""
Decimal castkaPole(const RecordSource& r, const QString& pole); // blank and missing: 0
qint64 cisloPole(const RecordSource& r, const QString& pole);   // blank and missing: 0
// The item has not been posted yet (Stav "P").
bool neuctovana(const RecordSource& polozka);
// The item is a stock item (Druh_Pol "S").
bool skladova(const RecordSource& polozka);

// ---- the header's totals against its items

// The differences the header's totals may show against the sums of its items, each where it is
// asked: entry keeps them exact, the closing asks only above 1.00, the document check reports
// above 0.10, the invariant checker takes them exact.
inline const Decimal kToleranceVstupu;                            // 0
inline const Decimal kToleranceUzavreni = Decimal(1);             // 1.00
inline const Decimal kToleranceKontroly = Decimal::fromRaw(1000); // 0.10
inline const Decimal kToleranceKontroloru;                        // 0

// The sums of the item fields of `soucty`, item by item: the one sum of a header's totals.
class SouctyPolozek {
public:
    explicit SouctyPolozek(const std::vector<Soucet>& soucty)
        : soucty_(&soucty), sumy_(soucty.size()) {}
    void pridej(const RecordSource& polozka);
    Decimal suma(size_t i) const { return sumy_[i]; }
    // The first total of the header that differs from its sum by more than the tolerance;
    // -1 when none does.
    int rozdil(const RecordSource& hlavicka, Decimal tolerance) const;

private:
    const std::vector<Soucet>* soucty_;
    std::vector<Decimal> sumy_;
};

} // namespace brix::sklad
