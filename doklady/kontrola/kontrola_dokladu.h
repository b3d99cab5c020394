#pragma once
// The document check of a register, without widgets: it walks the documents the register's
// header cursor shows, checks each header, its items and the records its closing wrote into the
// stock ledger and the follow-up items, writes one record per finding into the check table
// "Ciselnik\Kontrola" and, when asked, repairs the ledger and the follow-up items.
//
// One engine for every register, configured by a description (PopisKontroly): the tables, the
// names of the date fields, the type code of the document kinds, the ledger letter, the
// follow-up items, the item fields that hold the prices and how the header totals its items.
//
// Promises:
// - Each document is one transaction: its findings and its repairs commit together (other
//   workstations wait for one document, not for the run); a storage failure leaves that
//   document's records as they were, keeps what earlier documents committed, and the run
//   reports the storage message. A run cancelled by its progress callback keeps what it found
//   and repaired so far.
// - The VAT rates an item may carry are the setting SazbyDPH. The header totals expected of a
//   document are the ones the system's own header computation gives (SoucetDokladu of the
//   pricing engine for the families with VAT buckets, the family's item sums for the stock
//   documents), so that a document the system saved passes and a changed one is found.
// - A repair keeps the stock invariants (stock/kontrola_skladu.h): a ledger record appended for
//   a posted item is the movement its closing wrote, which the stock level already holds; a
//   ledger quantity set to the item's moves the stock level and the product's totals with it.
// - The header cursor is back on its record after the run; the check reads everything else
//   through cursors of its own.

#include "decimal.h"
#include "rizeni_dokladu.h"
#include "rodiny.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace brix {

class TDataCis;
class Table;
struct NastaveniProgramu;
struct PopisDokladu;

namespace kontrola {

// What a register hands the check.
struct PopisKontroly {
    QString hlavicka;       // the header table's address
    QString polozky;        // the item table's address (CIS_UCTU;PorCis)
    QString datVystaveni;   // the header's issue-date field
    QString datPlneni;      // the header's taxable-supply date field
    QString typUctu;        // Typ_Uctu of the document kinds
    bool splatnost = false; // the box "Splatnost" is shown
    // The family's posting: the ledger records of its letter are compared with the items, and a
    // repaired record is its movement, valued and written by the posting engine. Null: the
    // family moves no stock and the ledger is not compared.
    const sklad::RodinaDokladu* rodina = nullptr;
    // The follow-up items (empty: none) and the message of one not found.
    QString navazujiciPolozky;
    const QString* nenalezenaNavazujici = nullptr;

    // Item fields: the base price, the net unit price and the line total.
    QString poleZakl = QStringLiteral("PC_Zakl");
    QString poleNetto = QStringLiteral("PC_Netto");
    QString poleNettoC = QStringLiteral("PC_NettoC");
    // A stock document's pricing rules (the same its entry traits price with); without them the
    // items are priced by the pricing engine's description `ceny`. The expected base price and
    // line total are the ones these give, never formulas of the check's own.
    std::optional<doklad::PravidlaSkladu> skladu;
    // Header fields; empty: the header has none.
    QString poleFirmy = QStringLiteral("Cis_Firmy");
    QString poleMeny = QStringLiteral("Kod_Meny");
    QString poleSkonta = QStringLiteral("PC_Skonto");
    QString poleSplatnosti = QStringLiteral("Dat_Splatn");
    QString poleDokladu = QStringLiteral("Cis_Doklad");
    // The family's header with VAT buckets (the pricing engine's description); null: the header
    // totals are the sums `soucty` (header field, item field).
    const PopisDokladu* ceny = nullptr;
    std::vector<sklad::Soucet> soucty;
};

// The description of a stock document's check (receipts, issues): its item fields and sums
// from its posting, the ledger letter its closing writes.
PopisKontroly KontrolaSkladovehoDokladu(const sklad::RodinaDokladu& rodina, const QString& typ,
                                        doklad::PravidlaSkladu pravidla = {});
// The description of a priced document's check: its tables and fields from its pricing, the
// ledger letter of its posting (none without one), its follow-up items and the message of one
// that is missing.
PopisKontroly KontrolaOcenenehoDokladu(const PopisDokladu& ceny, const QString& typ, bool splatnost,
                                       const sklad::RodinaDokladu* rodina,
                                       const QString& navazujici = {},
                                       const QString* nenalezena = nullptr);

// The boxes of the check.
struct VolbyKontroly {
    bool CBCisRada = false;
    bool CBFirma = true;
    bool CBSplatnost = false;
    bool CBCisVyr = true;
    bool CBSklad = true;
    bool CBCisUctu = true;
    bool CBCisPol = true;
    bool CBDatum = true;
    bool CBKontrolaPol = true;
    bool CBOprSklPol = false;
    // Not kept in the file.
    bool skladovychPolozek = true;
    bool polozekFaktury = true;
    QDate od, do_; // the issue-date bounds; a null date does not limit

    // The ten boxes kept in the file, in its order, with their keys.
    std::vector<std::pair<QString, bool*>> ulozene();
    friend bool operator==(const VolbyKontroly&, const VolbyKontroly&) = default;
};

// The settings file of the check, under the data root.
inline constexpr char16_t kSouborVolbyKontroly[] = u"ext_Ucty\\dodlisty\\kontrdl.txt";

// Reads the boxes from the file's lines: a key of the table checks its box when its value (blanks
// cut on the right) is "T" and clears it otherwise; a box without a line keeps its default. A
// line without "=" is passed to `bezHodnoty` with the message it gets. A missing file changes
// nothing.
VolbyKontroly CtiVolbyKontroly(const QString& datovyKoren,
                               const std::function<void(const QString& zprava)>& bezHodnoty = {});
// The message of a line without "=".
QString TextBezHodnoty(const QString& radek);
// Writes the ten keys: each over its line where the file has one, the others after the file's
// lines in the table's order; every other line of the file stays. False with `chyba` when the
// file cannot be written.
bool ZapisVolbyKontroly(const QString& datovyKoren, const VolbyKontroly& n,
                        QString* chyba = nullptr);

// The findings' texts.
namespace texty {
inline const QString Filtr = QStringLiteral("Filtr=");
inline const QString DruhUctu = QStringLiteral("neexistující druh účtu ");
inline const QString DruhCenyA = QStringLiteral("neexistující druh ceny ");
inline const QString DruhCeny = QStringLiteral("neexistující druh ceny");
inline const QString Firma = QStringLiteral("neexistující číslo firmy");
inline const QString Skonto = QStringLiteral("neexistující údaj splatnosti(skonto) ");
inline const QString CisloUctu = QStringLiteral("předchozí číslo účtu ");
inline const QString DatumSplatnosti = QStringLiteral("nesprávný údaj data splatnosti ");
inline const QString DatumPlneni = QStringLiteral("nesprávný údaj data uskutečnění zdan.plnění ");
inline const QString PlneniPoVystaveni =
    QStringLiteral("datum uskutečnění zdan.plnění je pozdější než datum vystavení");
inline const QString VystaveniPoSplatnosti =
    QStringLiteral("datum vystavení je pozdější než datum splatnosti");
inline const QString CisloPolozky = QStringLiteral("přerušená číselná řada položky ");
inline const QString SkladVyrobek = QStringLiteral("Skladová položka nemá správné číslo výrobku");
inline const QString SkladMnozstvi = QStringLiteral("Skladová položka nemá správné množství");
inline const QString SkladCena = QStringLiteral("Skladová položka nemá správnou cenu");
inline const QString SkladNenalezena = QStringLiteral("Nenalezena skladová položka");
inline const QString FakturaVyrobek = QStringLiteral("Položka faktury nemá správné číslo výrobku");
inline const QString FakturaMnozstvi = QStringLiteral("Položka faktury nemá správné množství");
inline const QString FakturaCena = QStringLiteral("Položka faktury nemá správnou cenu");
inline const QString NenalezenaUzavreneho = QStringLiteral("Nenalezena položka uzavřeného účtu");
inline const QString NenalezenaFaktury = QStringLiteral("Nenalezena položka faktury vydané");
inline const QString Vyrobek = QStringLiteral("neexistující výrobek ");
inline const QString CenaVyrobku = QStringLiteral("nesprávná cena (správně výrobky");
inline const QString CelkovaCena = QStringLiteral("nesprávný výpočet celkové ceny bez DPH ");
inline const QString SoucetZakladu = QStringLiteral("nesprávný součet položek - cen bez DPH ");
inline const QString SoucetDPH = QStringLiteral("nesprávný součet položek - DPH celkem");
inline const QString SoucetZakladu0 =
    QStringLiteral("nesprávný součet položek - cen bez DPH pro nulovou sazbu DPH");
inline const QString SoucetZakladu1 =
    QStringLiteral("nesprávný součet položek - cen bez DPH pro sníženou sazbu DPH");
inline const QString SoucetZakladu2 =
    QStringLiteral("nesprávný součet položek - cen bez DPH pro plnou sazbu DPH");
inline const QString SoucetDPH1 =
    QStringLiteral("nesprávný součet položek - DPH se sníženou sazbou");
inline const QString SoucetDPH2 = QStringLiteral("nesprávný součet položek - DPH s plnou sazbou");
// "sazba DPH neodpovídá legislativě " followed by the valid rates ("0,12,21 ").
QString SazbaDPH(const QVector<Decimal>& sazby);
} // namespace texty

// One record of the check table.
struct Nalez {
    QString HlKlicVyr, Popis_Chyby, Spat_Hodn, Spr_Hodn;
    friend bool operator==(const Nalez&, const Nalez&) = default;
};

struct VysledekBehu {
    int dokladu = 0;        // documents checked
    int nalezu = 0;         // findings written (without the filter record)
    int oprav = 0;          // records repaired or appended
    bool preruseno = false; // the progress callback asked to stop
    QString chyba;          // the storage message of a failed document (earlier ones kept)
    bool ok() const { return chyba.isEmpty(); }
};

// The run ("&Ok"). `hlavicky` is the register's header cursor with its filter and range;
// `prubeh`, when given, is called after each document with the number checked so far and stops
// the run by answering false.
VysledekBehu SpustKontrolu(TDataCis& dm, Table& hlavicky, const PopisKontroly& popis,
                           const VolbyKontroly& nastaveni, const NastaveniProgramu& program,
                           const sklad::NastaveniPohybu& pohyby,
                           const std::function<bool(int)>& prubeh = {});

// The records of the check table in their order.
std::vector<Nalez> NalezyKontroly(TDataCis& dm);

} // namespace kontrola
} // namespace brix
