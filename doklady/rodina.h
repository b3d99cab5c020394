#pragma once
// A document family described once: its name, its document type, its tables, how it moves
// stock (the posting engine's description, stock/rodiny.h), how its items are priced (the
// pricing engine's description, ceny/popis_dokladu.h, or the stock documents' own rules), how
// its entry form behaves (the entry traits, rizeni_dokladu.h), how the document check walks it
// (kontrola/kontrola_dokladu.h), what its closing holder asks before the posting (uzavreni.h),
// and how a document of it is printed. Each fact is written once, in the family's descriptor
// file (prijemky/popis.cpp, dodaci_listy/popis.cpp, ...); the posting engine, the entry
// controller, the invariant checker, the document check and the command line read it here and
// none of them asks which family it serves.
//
// The registry (rodiny.cpp) lists every family; a further family is one descriptor file, its
// line in the registry and its forms. The extension points are named in doklady/README.md.

#include "kontrola_dokladu.h"
#include "rizeni_dokladu.h"
#include "rodiny.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace brix {
class TDataCis;
class Table;
struct PopisDokladu;
} // namespace brix

namespace brix::sklad {
class UzavreniDokladu;
}

namespace brix::doklad {

struct Rodina;

// What the closing holder asks of the family before the posting engine runs, each hook given
// the holder (its messages, its questions, its context) and the header positioned on the
// document. Empty hooks ask nothing.
struct HakyUzavreni {
    // Before the closing question: false stops the closing (a register of transfers closes
    // transfers only).
    std::function<bool(sklad::UzavreniDokladu&, Table& hlavicka)> predOtazkou;
    // After the question, before the item checks: false stops the closing; a finding that only
    // clears the all-right mark (the closing then asks before it goes on) sets `*nalez`.
    std::function<bool(sklad::UzavreniDokladu&, Table& hlavicka, bool* nalez)> predUzavrenim;
};

// A sub-report of a document's print: the records of `tabulka` whose fields `poleDetailu` equal
// the master's `poleMastera` (";" between several); `master` -1 is the document itself, else
// the index of another detail.
struct DetailTisku {
    QString tabulka;
    QString poleMastera = QStringLiteral("CIS_UCTU");
    QString poleDetailu = QStringLiteral("CIS_UCTU");
    int master = -1;
};

// A parameter of the print from the record another table keeps for the document: when the
// header's `poleOdkazu` names a record of `tabulka` (by its key), that record's `pole` as text;
// no parameter when it names none (an invoice written by hand has no delivery note).
struct ParametrOdkazu {
    QString poleOdkazu;
    QString tabulka;
    QString pole;
};

// How a document of the family is printed by its print command: the template (directory and
// base name; the template suffix, the print variant and ".pts" follow), the table whose record
// is printed (the family's header, or its follow-up's found through `poleCisla` of the header),
// the details, the parameters (the own company's lines by their index in UdajeFirmy::radky(),
// then header fields as text) and where the print variant comes from.
struct PopisTisku {
    QString sablona;   // empty: the family has no document print
    QString tabulka;   // empty: the family's header
    QString poleCisla; // the header field with the printed record's number
    std::vector<DetailTisku> detaily;
    std::vector<int> radkyFirmy = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    QStringList poleParametru;
    std::vector<ParametrOdkazu> parametryOdkazu; // after poleParametru
    // The VAT recapitulation per rate of the items (an invoice's) as the detail after the
    // table details: Sazba, Zaklad, DPH, Celkem in CZK, ZakladCizi, DPHCizi in the currency.
    bool rekapitulaceDph = false;
    // The QR payment's text (QRPlatbaFaktury: empty when nothing remains to pay or the own
    // company has no IBAN) as the printed record's field "QRPlatba", for a barcode element of
    // symbology "QR kód".
    bool qrPlatba = false;
    QString poleVarianty; // the header field of the print variant ("Var_TiskFa")
    // The setting that gives the variant while VARTISKUCTUNASTAV is on (always, for a family
    // without the header field); null: none.
    QString NastaveniProgramu::*nastaveniVarianty = nullptr;
};

struct Rodina {
    QString nazev; // on the command line: "prijemka", "dodaci-list", ...
    QString popis; // as the user knows it: "Příjemka"
    // The document type of its kinds and its number series ("C", "DL", "J", ...).
    QString typUctu;
    QString hlavicka;                                        // header table
    QString polozky;                                         // item table (CIS_UCTU;PorCis)
    QString poleVystaveni = QStringLiteral("Dat_Vystaveni"); // the header's issue date
    QString polePlneni = QStringLiteral("Dat_Plneni");       // ... and date of supply
    // Posting; null for a family that moves no stock (orders, invoices).
    const sklad::RodinaDokladu* sklad = nullptr;
    // Pricing of its items by the pricing engine; null: the stock documents' rules.
    const PopisDokladu* ceny = nullptr;
    VlastnostiDokladu vstup;
    kontrola::PopisKontroly kontrola;
    HakyUzavreni uzavreni;
    PopisTisku tisk;
    // Header fields a new document of the family gets beside its number, kind, state and dates
    // (Kurs 1, the transfer mark, the direction of money).
    std::vector<std::pair<QString, QVariant>> novaHlavicka;
    // The family's documents among the header records (issues and transfers share a table);
    // empty: every record.
    std::function<bool(const RecordSource& hlavicka)> patri;
    // A family that moves no stock whose deleted header takes its items with it (each item its
    // sub-records, vstup.podrizene); the stock families have theirs from their posting rules.
    bool mazatPolozkySHlavickou = false;
};

// ---- the registry

// Every family, in the order of the menu.
const std::vector<const Rodina*>& rodiny();
// The family of the command-line name; null for another.
const Rodina* rodinaPodleNazvu(const QString& nazev);
// The posting descriptions of the families that move stock, each once.
const std::vector<const sklad::RodinaDokladu*>& rodinySkladu();
// The data module's rules of every family's tables (stock/pravidla_dokladu.h), installed once
// per data module; `nastaveni` gives the posting settings at each save or delete.
void InstalujPravidlaDokladu(TDataCis& dm, std::function<sklad::NastaveniPohybu()> nastaveni);

// The families, each from its descriptor file.
const Rodina& prijemka();          // prijemky/popis.cpp
const Rodina& vydejka();           // vydejky/popis.cpp
const Rodina& prevodka();          // vydejky/popis.cpp
const Rodina& dodavka();           // dodavky/popis.cpp
const Rodina& dodaciList();        // dodaci_listy/popis.cpp
const Rodina& faktura();           // faktury/popis.cpp
const Rodina& pokladna();          // pokladna/popis.cpp
const Rodina& objednavkaPrijata(); // objednavky_prijate/popis.cpp
const Rodina& objednavkaVydana();  // objednavky_vydane/popis.cpp

// ---- what several descriptors share

// The partner of the header (Cis_Firmy) whose deliveries are stopped: the message with the
// caption the family words it with, and false.
bool BezZastavenychDodavek(sklad::UzavreniDokladu& uzavreni, Table& hlavicka,
                           const QString& caption);
// The customer of a sales header (the delivery note's, the invoice's): name, address, numbers,
// bank, dealer and class, and the accounting unit; `platbaAMena` adds the payment method, the
// currency and the print variants and says when no accounting unit is found.
VlastnostiDokladu::Odberatel OdberatelProdeje(bool platbaAMena);

} // namespace brix::doklad
