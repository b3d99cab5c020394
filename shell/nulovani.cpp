/*
 * Performs the zeroing. It checks the "C" receipt series, takes the root's exclusive lock (asking
 * again while the callback agrees) and backs up the database. Then, in one transaction, it reads
 * the stock levels, empties the document tables and the levels, zeroes the products' stock
 * figures, and writes one open receipt per warehouse carrying its levels. prijemka builds each
 * receipt's header and lines, takes its number from the series and moves the series on afterwards.
 * The result keeps the backup path, the receipt numbers and the outcome, which zprava turns into
 * the message shown.
 */
#include "nulovani.h"

#include "bulk_insert.h"
#include "number_series.h"
#include "query.h"
#include "rodina.h"
#include "storage_error.h"
#include "table.h"
#include "table_check.h"
#include "util/path_resolver.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace brix {

namespace {

// Turns UTF-8 literals into QString; used for every table, field and message text here.
QString s(const char* t) {
    return QString::fromUtf8(t);
}

// One stock level as read before the tables are emptied: product number, warehouse, order code,
// name, unit kind, quantity (ks) and value (kc).
struct RadekZasoby {
    qint64 cisVyr = 0;
    QString sklad, objCis, nazev, druhMn;
    Decimal ks, kc;
};

// The first document kind of the receipts ("C") in the kinds' order.
QString prvniDruh(Database& db) {
    Query q(db, s("SELECT Druh FROM \"Ciselnik\\Druhy_uctu\" WHERE Typ_Uctu = 'C' ORDER BY "
                  "Druh"));
    q.open();
    // With no kind of type "C" the answer is an empty string, which is then passed to the series
    // functions as the kind.
    if (q.isEmpty()) return {};
    q.first();
    return q.field(0).asString();
}

// Writes one open receipt for the levels of a single warehouse (the caller groups them) and
// appends its number to v.prijemky. `radky` must not be empty, since the warehouse is taken from
// its first entry.
void prijemka(Database& db, sklad::KontextPohybu& kontext, Table& cisUctu, Table& hlavicky,
              Table& polozky, const QString& druh, const QString& uzivatel,
              const QVector<RadekZasoby>& radky, VysledekNulovani& v) {
    const QString sklad = radky.first().sklad;
    const qint64 cislo = VolneCisloUctu(cisUctu, s("C"), druh, &hlavicky);
    // A number of zero or less stops the whole zeroing with a StorageError, which Nuluj reports as
    // ChybaUlozeni.
    if (cislo <= 0) throw StorageError(StorageErrorKind::NotFound, s("Chybí číselná řada C"));
    const QDate dnes = QDate::currentDate();
    Decimal celkem;
    // Both header totals, in stock and in display prices, are the sum of the levels' values.
    for (const RadekZasoby& r : radky)
        celkem += r.kc;
    hlavicky.insert();
    hlavicky[s("CIS_UCTU")].setInteger(cislo);
    hlavicky[s("STAV")].setString(s("0"));
    hlavicky[s("DRUH")].setString(druh);
    hlavicky[s("Vystavil")].setString(uzivatel);
    hlavicky[s("Druh_Ceny")].setString(s("IP"));
    hlavicky[s("Cis_Sklad")].setString(sklad);
    hlavicky[s("Dat_Vystaveni")].setValue(QDateTime(dnes, QTime(0, 0)));
    hlavicky[s("Dat_Plneni")].setValue(QDateTime(dnes, QTime(0, 0)));
    hlavicky[s("Cena_SklCelk")].setDecimal(celkem);
    hlavicky[s("Cena_ZobrCelk")].setDecimal(celkem);
    // The warehouse's address, as a new receipt of the warehouse takes it.
    Table sklady(db, s("Ciselnik\\Sklady"));
    sklady.open();
    // Only address fields that the warehouse table has, and only for a warehouse found by its key,
    // are copied; an unknown warehouse leaves them unset.
    if (sklady.findKey({sklad}))
        for (const char* pole : {"Nazev", "Ulice", "Mesto", "PSC"})
            if (sklady.hasField(s(pole))) hlavicky[s(pole)].setValue(sklady[s(pole)].value());
    hlavicky.post();
    const sklad::RodinaDokladu& rodina = *doklad::prijemka().sklad;
    // Line numbers run from 1 across the whole receipt, value corrections included.
    int porCis = 0;
    // A line of the level's product; `hodnota` its line total.
    auto radek = [&](const RadekZasoby& r, Decimal mnozstvi, Decimal hodnota) {
        polozky.insert();
        polozky[s("CIS_UCTU")].setInteger(cislo);
        polozky[s("PorCis")].setInteger(++porCis);
        polozky[s("Cis_Vyr")].setInteger(r.cisVyr);
        polozky[s("ObjCis")].setString(r.objCis);
        polozky[s("Nazev")].setString(r.nazev);
        polozky[s("DruhMn")].setString(r.druhMn);
        polozky[s("Cis_Sklad")].setString(sklad);
        polozky[s("Mnozstvi")].setDecimal(mnozstvi);
        // A zero quantity leaves the unit prices unset, so nothing is divided by zero; the line
        // totals still carry the value.
        if (!mnozstvi.isZero())
            for (const char* pole : {"Zakl_Cena_Zobr", "Cena_Zobr", "Cena_Skl"})
                polozky[s(pole)].setDecimal(hodnota / mnozstvi);
        polozky[s("Cena_ZobrC")].setDecimal(hodnota);
        polozky[s("Cena_SklC")].setDecimal(hodnota);
        polozky[s("Rabat")].setInteger(0);
        polozky[s("Stav")].setString(s("P"));
        polozky[s("Druh_Pol")].setString(s("S"));
        polozky[s("Faktor")].setInteger(1);
        kontext.ZmenaRezervacePolozky(rodina, polozky, false);
        polozky.post();
    };
    for (const RadekZasoby& r : radky) {
        // A level of no quantity carries its value alone (a line of no quantity).
        radek(r, r.ks, r.kc);
        // The unit price keeps four places: what its product with the quantity misses of the
        // level's value follows as a value correction.
        if (r.ks.isZero()) continue;
        // With 3 pieces worth 10.00, the unit price is 3.3333, which times 3 gives 9.9999, so a
        // correction line of no quantity carries 0.0001.
        const Decimal rozdil = r.kc - (r.kc / r.ks) * r.ks;
        if (!rozdil.isZero()) radek(r, Decimal(), rozdil);
    }
    // The series is moved on past the number used only after every line is posted.
    DalsiCisloUctu(cisUctu, s("C"), druh, cislo);
    v.prijemky << cislo;
}

} // namespace

// The input box's title quotes the zeroing password itself.
QString TitulekHeslaNulovani() {
    return s("Pokud chcete nulovat, zadejte heslo \"") + QString::fromUtf16(kHesloNulovani) +
           QLatin1Char('"');
}

// Nuluj deletes in this order, and its lock question always names the first entry, HlaDL.
const std::vector<NulovanaTabulka>& NulovaneTabulky() {
    static const std::vector<NulovanaTabulka> t = {
        {"Ext_Ucty\\DodListy\\Hla_DL", "HlaDL"},
        {"Ext_Ucty\\PrijZb\\Hla_DLP", "HlaDLP"},
        {"Ext_Ucty\\DodListy\\Pol_DL", "PolDL"},
        {"Ext_Ucty\\DodListy\\Var_DL", "VarPolDL"},
        {"Ext_Ucty\\DodListy\\Komp_DL", "KompPolDL"},
        {"Ext_Ucty\\PrijZb\\Pol_DLP", "PolDLP"},
        {"Ext_Ucty\\PrijZb\\Var_DLP", "VarPolDLP"},
        {"Ext_Ucty\\FaPrij\\Hla_FaP", "HlaFaP"},
        {"Ext_Ucty\\FaPrij\\Pol_FaP", "PolFaP"},
        {"Ext_Ucty\\FaVydane\\Hla_FaV", "HlaFaV"},
        {"Ext_Ucty\\FaVydane\\Pol_Fav", "PolFaV"},
        {"Pokladna\\Obchod\\Stav_Pokl", "Stav kasy"},
        {"Pokladna\\Obchod\\Hla_PokO", "HlaPoklO"},
        {"Pokladna\\Obchod\\Pol_pokO", "PolPoklO"},
        {"Pokladna\\Obchod\\Var_PoklO", "VarPoklO"},
        {"Pokladna\\Obchod\\Hla_PokU", "HlaPoklU"},
        {"Pokladna\\Obchod\\Pol_pokU", "PolPoklU"},
        {"Int_Ucty\\Vydej\\Pol_Vyd", "PolVyd"},
        {"Int_Ucty\\Vydej\\Hla_Vyd", "HlaVyd"},
        {"Int_Ucty\\Vydej\\Var_Vyd", "PolVarVyd"},
        {"Int_Ucty\\Prijem\\Hla_Prij", "HlaPrij"},
        {"Int_Ucty\\Prijem\\Pol_Prij", "PolPrij"},
        {"Int_Ucty\\Prijem\\Var_Prij", "PolVarPrij"},
        {"Sklady\\SklPol", "SklPol"},
        {"Banka\\Banka_Hlav", "Banka_Hlav"},
        {"Banka\\Banka_Pol", "Banka_Pol"},
        // The sub-records of the tables above, which would otherwise be left without them.
        {"Ext_Ucty\\DodListy\\Prir_DL", "Prir_DL"},
        {"Ext_Ucty\\FaVydane\\Prir_FaV", "Prir_FaV"},
        {"Pokladna\\Obchod\\VarVyr_PoklO", "VarVyr_PoklO"}};
    return t;
}

// ChybaZalohy and ChybaUlozeni share their wording: the stored error, then the note that the data
// stayed unchanged.
QString VysledekNulovani::zprava() const {
    switch (stav) {
    case Stav::Provedeno:
        return s("Nulování proběhlo, záloha dat je v souboru ") + zaloha;
    case Stav::Zruseno:
        return {};
    case Stav::ChybiRada:
        return s("Číselná řada příjemek C neexistuje, nulovat nelze.");
    case Stav::ChybaZalohy:
    case Stav::ChybaUlozeni:
        return chyba + s("\nData zůstala beze změny.");
    }
    return {};
}

VysledekNulovani Nuluj(Database& db, RootLock& zamek, const QString& uzivatel,
                       const sklad::NastaveniPohybu& nastaveni,
                       const std::function<bool(const QString&)>& opakovat) {
    VysledekNulovani v;
    Table cisUctu(db, s("Ciselnik\\Cis_uctu"));
    cisUctu.open();
    const QString druh = prvniDruh(db);
    // The series is checked before the lock, so a missing "C" stops at once; a negative answer
    // from DalsiCisloUctu, called with 0, is taken as the series missing.
    if (DalsiCisloUctu(cisUctu, s("C"), druh, 0) < 0) {
        v.stav = VysledekNulovani::Stav::ChybiRada;
        return v;
    }
    // The root alone: another copy would write documents the zeroing takes away.
    while (!zamek.tryExclusive()) {
        if (!opakovat(s("Nelze nulovat ") + QString::fromLatin1(NulovaneTabulky()[0].nazev) +
                      s(" - opakovat?")))
            return v;
    }
    // This guard releases the exclusive lock on every later return: after a failed backup, from
    // the catch, and on success.
    struct Uvolni {
        RootLock& z;
        ~Uvolni() { z.releaseExclusive(); }
    } uvolni{zamek};

    // The backup is named by the current date and time to the second, under Zaloha in the root.
    v.zaloha = resolvedFilePath(
        db.root(), s("Zaloha\\brix-") +
                       QDateTime::currentDateTime().toString(s("yyyyMMdd-HHmmss")) + s(".sqlite"));
    QDir().mkpath(QFileInfo(v.zaloha).absolutePath());
    // Nothing has been changed yet when the backup fails; the error text comes from
    // backupDatabase.
    if (!backupDatabase(db, v.zaloha, &v.chyba)) {
        v.stav = VysledekNulovani::Stav::ChybaZalohy;
        return v;
    }
    try {
        Database::Transaction tr(db);
        QVector<RadekZasoby> zasoby;
        {
            // The join reads only levels whose product exists in the products table. They are
            // ordered by warehouse, so each warehouse's levels lie together for the grouping
            // below.
            Query q(db, s("SELECT D.Cis_Vyr, D.Cis_Sklad, D1.ObjCis, D.SklZas_ks, D.SklZas_kc, "
                          "D1.Nazev, D1.DruhMn FROM \"Sklady\\SklZas\" D, \"Ciselnik\\Vyrobky\" D1 "
                          "WHERE (D1.Cis_vyr = D.Cis_Vyr) ORDER BY D.Cis_Sklad, D.Cis_Vyr"));
            q.open();
            for (q.first(); !q.eof(); q.next()) {
                RadekZasoby r{q.field(0).asInteger(), q.field(1).asString(), q.field(2).asString(),
                              q.field(5).asString(),  q.field(6).asString(), q.field(3).asDecimal(),
                              q.field(4).asDecimal()};
                // A level of neither quantity nor value carries nothing.
                if (!r.ks.isZero() || !r.kc.isZero()) zasoby << r;
            }
        }
        // The document tables are emptied first, then the products' figures are zeroed, and SklZas
        // is emptied last, its rows already held in `zasoby`.
        for (const NulovanaTabulka& t : NulovaneTabulky())
            deleteAllRecords(db, db.table(QString::fromLatin1(t.adresa)));
        Query(db, s("UPDATE \"Ciselnik\\Vyrobky\" SET SklZas_Ks = 0, SklZas_Kc = 0, "
                    "Objednano = 0, Rezervace = 0, DisponMn = 0"))
            .execute();
        deleteAllRecords(db, db.table(s("Sklady\\SklZas")));

        sklad::KontextPohybu kontext(db, nastaveni);
        Table hlavicky(db, s("Int_Ucty\\Prijem\\Hla_Prij"));
        Table polozky(db, s("Int_Ucty\\Prijem\\Pol_Prij"));
        hlavicky.open();
        polozky.open();
        // Consecutive levels of one warehouse form a run i..j-1: warehouses 1, 1, 2 give two
        // receipts, of two lines and one. No levels give no receipt.
        for (qsizetype i = 0; i < zasoby.size();) {
            qsizetype j = i;
            while (j < zasoby.size() && zasoby[j].sklad == zasoby[i].sklad)
                ++j;
            prijemka(db, kontext, cisUctu, hlavicky, polozky, druh, uzivatel, zasoby.mid(i, j - i),
                     v);
            i = j;
        }
        tr.commit();
    } catch (const StorageError& e) {
        v.stav = VysledekNulovani::Stav::ChybaUlozeni;
        v.chyba = e.message();
        v.prijemky.clear();
        return v;
    }
    // Reached only after the commit.
    v.stav = VysledekNulovani::Stav::Provedeno;
    return v;
}

} // namespace brix
