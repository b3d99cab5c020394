/*
 * Writes the demo's bank statements from the issued invoices still owing money. A closed statement
 * and an open one go straight into the statement tables, with items made by banka::novaPolozka and
 * saved by banka::ulozPolozku. A third statement is built as a VypisGpc, written as a GPC file
 * under the data root, and its account is mapped to the statement kind "BV" in the GPC import
 * settings. The unpaid invoices are read again after the first statement is closed, so the file's
 * amounts follow the invoice data as it stands then.
 */
#include "demo_banka.h"

#include "codec.h"
#include "demo_zaklad.h"
#include "gpc.h"
#include "import_gpc.h"
#include "table.h"
#include "util/ini_file.h"
#include "util/path_resolver.h"
#include "vypisy.h"

#include <QDir>
#include <QFileInfo>

namespace brix::demo {

namespace {

// One unpaid invoice: its number, the amount still owing, and the partner name copied into
// statement items.
struct Faktura {
    qint64 cislo = 0;
    Decimal zbyva;
    QString nazev;
};

// The unpaid issued invoices, oldest first.
QVector<Faktura> nezaplacene(Database& db) {
    QVector<Faktura> out;
    Table f(db, banka::kFakturyVydane);
    f.open();
    for (f.first(); !f.eof(); f.next()) {
        // Invoices flagged as paid are skipped, and so is any whose total minus the amount paid is
        // zero or less.
        if (f.field(QStringLiteral("PLATBA")).asBoolean()) continue;
        const Decimal zbyva = f.field(QStringLiteral("CENA_CELK")).asDecimal() -
                              f.field(QStringLiteral("ZAPLACENO")).asDecimal();
        if (zbyva <= Decimal()) continue;
        out.push_back({f.field(QStringLiteral("CIS_UCTU")).asInteger(), zbyva,
                       f.field(QStringLiteral("NAZEV")).asString()});
    }
    return out;
}

// Starts a statement with zero credit, debit and status; the items are added to it afterwards by
// polozka.
void hlavicka(Database& db, const banka::KlicVypisu& k, const QDate& datum, const QString& popis) {
    Table h(db, banka::kHlavickyVypisu);
    h.open();
    pridej(h, {{"Druh_Dokl", k.druh},
               {"Cis_Dokl", k.cislo},
               {"Datum", datum},
               {"Datum_Uc", datum},
               {"Popis", popis},
               {"Kredit", 0},
               {"Debet", 0},
               {"Status", 0}});
}

// Adds one item to the statement. With an invoice, both the reference and the variable symbol get
// the invoice number, and the partner name is copied, which ties the payment to that invoice.
void polozka(Database& db, const banka::KlicVypisu& k, const QString& pv, Decimal cena,
             const QString& popis, const Faktura* f = nullptr) {
    banka::PolozkaVypisu p = banka::novaPolozka(db, k);
    p.pv = pv;
    p.cena = cena;
    p.popis = popis;
    if (f) {
        p.odkaz = p.varSymbol = QString::number(f->cislo);
        p.firmaNazev = f->nazev;
    }
    banka::ulozPolozku(db, k, p);
}

// Halves the raw value and cuts it to a whole multiple of 100 raw units, the unit the GPC code
// below passes on as one haléř. Example: raw 1234567 → 617283 → 6172 → 617200.
Decimal polovina(Decimal d) {
    return Decimal::fromRaw((d.raw() / 2 / 100) * 100);
}

} // namespace

void NaplnBanku(Database& db) {
    const QDate dnes = QDate::currentDate();
    QVector<Faktura> f = nezaplacene(db);
    const QString druh = QStringLiteral("BV");

    // A closed statement: the first invoice paid in full, the second half, a fee out, and a
    // payment that names no invoice.
    const banka::KlicVypisu k1{druh, QStringLiteral("%1/001").arg(dnes.year())};
    hlavicka(db, k1, dnes.addDays(-14), QStringLiteral("Výpis č. 1 Komerční banka"));
    // With fewer than one or two unpaid invoices, the invoice payments are left out, but the four
    // other items are still written.
    if (f.size() > 0)
        polozka(db, k1, QStringLiteral("P"), f[0].zbyva, QStringLiteral("Platba fa vydané"), &f[0]);
    if (f.size() > 1)
        polozka(db, k1, QStringLiteral("P"), polovina(f[1].zbyva),
                QStringLiteral("Platba fa vydané"), &f[1]);
    polozka(db, k1, QStringLiteral("P"), Decimal(1500), QStringLiteral("Vrácená záloha"));
    polozka(db, k1, QStringLiteral("V"), Decimal(18000), QStringLiteral("Nájem prodejny"));
    polozka(db, k1, QStringLiteral("V"), Decimal::fromRaw(1850000),
            QStringLiteral("Poplatek za vedení účtu"));
    // Only the first statement is closed; k2 stays open.
    banka::uzavriVypis(db, k1);

    // An open statement.
    const banka::KlicVypisu k2{druh, QStringLiteral("%1/002").arg(dnes.year())};
    hlavicka(db, k2, dnes.addDays(-7), QStringLiteral("Výpis č. 2 Komerční banka"));
    polozka(db, k2, QStringLiteral("V"), Decimal(24590), QStringLiteral("Úhrada fa přijaté 2405"));
    polozka(db, k2, QStringLiteral("P"), Decimal(3200), QStringLiteral("Hotovost vložena"));

    // The bank's file of the third statement: the rest of the second invoice, the third one.
    f = nezaplacene(db);
    banka::VypisGpc v;
    v.ucet = QString::fromLatin1(kUcetDema);
    v.nazev = QStringLiteral("BARVY LAKY KOLÍN");
    v.datumStarehoZustatku = dnes.addDays(-1);
    v.datum = dnes;
    v.cislo = 3;
    v.staryZustatek = 25000000;
    auto pridejGpc = [&](int kod, qint64 halere, const QString& vs, const QString& nazev,
                         const char* protiucet, const char* banka) {
        banka::PolozkaGpc p;
        p.ucet = v.ucet;
        p.cisloProti = QString::fromLatin1(protiucet);
        p.kodBanky = QString::fromLatin1(banka);
        // The transaction id is the item's sequence number padded to 13 digits, e.g.
        // "0000000000001" for the first.
        p.idTransakce = QStringLiteral("%1").arg(v.polozky.size() + 1, 13, 10, QLatin1Char('0'));
        p.castka = halere;
        p.kod = kod;
        p.varSymbol = vs;
        p.konstSymbol = QStringLiteral("0308");
        p.datumValuty = p.datumZauctovani = dnes;
        p.nazev = nazev;
        (p.prijem() ? v.obratKredit : v.obratDebet) += p.castkaSeZnamenkem();
        v.polozky.push_back(p);
    };
    // The file pays at most the first two invoices of the re-read list.
    for (int i = 0; i < f.size() && i < 2; ++i)
        pridejGpc(banka::Kredit, f[i].zbyva.raw() / 100, QString::number(f[i].cislo), f[i].nazev,
                  "2000145399", "0800");
    pridejGpc(banka::Kredit, 605000, QStringLiteral("777"), QStringLiteral("Jan Malý"), "4711",
              "0300");
    pridejGpc(banka::Debet, 1850000, QString(), QStringLiteral("Poplatky"), "0", "0100");
    // The closing balance is derived from the opening balance and both turnovers, so the header
    // agrees with its items.
    v.novyZustatek = v.staryZustatek + v.obratKredit - v.obratDebet;
    const QString soubor = resolvedFilePath(db.root(), u"Banka\\vypis_ukazka.gpc");
    // The file's directory is created first, because writeFileWhole is given a path whose folder
    // may not exist yet.
    QDir().mkpath(QFileInfo(soubor).absolutePath());
    writeFileWhole(soubor, banka::zapisGpc({v}));
    // The account, as banka::bezNul gives it, is written under the section "Ucty" with the kind
    // "BV", the same kind the two statements above use.
    writeIniValue(resolvedFilePath(db.root(), banka::kSouborDruhuGpc), QStringLiteral("Ucty"),
                  banka::bezNul(v.ucet), druh);
}

} // namespace brix::demo
