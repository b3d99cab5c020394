/*
 * Carries out the stock side of closing a receipt with its own prepared SQLite statements on the
 * database's handle, as a comparison for the engine. The constructor looks up the SQL names of the
 * receipt header, item, stock, product and ledger tables and prepares nine statements against
 * them. `close` reads the header's date, walks the items in PorCis order and, for each, updates
 * the stock row and the product, inserts a ledger record and marks the item. Then it marks the
 * header. `reopen` reverses these writes so the same receipt can be closed again in the next
 * iteration. `ZapisPrijemkuKUzavreni` writes the supplier, products and open receipt that these
 * calls read.
 */
#pragma once
// The reads and writes of closing a receipt done by raw SQLite, as the benchmarks' baseline:
// for each item its product and stock row read and written, a ledger record (of the kind "X",
// which `reopen` removes again), the item's state; then the header. The statements are prepared
// once; `close` runs in the caller's transaction.
#include "database.h"
#include "decimal.h"
#include "rodina.h"
#include "table.h"
#include "zauctovani.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <sqlite3.h>

namespace brix::bench {

class RawSqliteClosing {
public:
    // The statements use the database's raw handle, so this object must not outlive `db`.
    explicit RawSqliteClosing(Database& db) : h_(db.handle()) {
        const QString hla = db.table(doklad::prijemka().hlavicka).sqlName;
        const QString pol = db.table(doklad::prijemka().polozky).sqlName;
        const QString zas = db.table(QStringLiteral("Sklady\\SklZas")).sqlName;
        const QString vyr = db.table(QStringLiteral("Ciselnik\\Vyrobky")).sqlName;
        const QString den = db.table(QStringLiteral("Sklady\\SklPol")).sqlName;
        hlavicka_ = prepare(
            QStringLiteral("SELECT STAV, Dat_Plneni FROM \"%1\" WHERE CIS_UCTU = ?").arg(hla));
        polozky_ = prepare(QStringLiteral("SELECT PorCis, Cis_Vyr, ObjCis, Cis_Sklad, Mnozstvi, "
                                          "Cena_Skl, Faktor, Cena_ZobrC, Druh_Pol, Stav, rowid "
                                          "FROM \"%1\" WHERE CIS_UCTU = ? ORDER BY PorCis")
                               .arg(pol));
        vyrobek_ = prepare(
            QStringLiteral("SELECT SklZas_Ks, SklZas_Kc, Rezervace FROM \"%1\" WHERE Cis_vyr = ?")
                .arg(vyr));
        zasoba_ = prepare(QStringLiteral("SELECT SklZas_ks, SklZas_kc, Rezervace, rowid FROM "
                                         "\"%1\" WHERE Cis_Vyr = ? AND Cis_Sklad = ?")
                              .arg(zas));
        zasobaZapis_ = prepare(QStringLiteral("UPDATE \"%1\" SET SklZas_ks = ?, SklZas_kc = ?, "
                                              "Rezervace = ?, Posl_Zmena = ? WHERE rowid = ?")
                                   .arg(zas));
        vyrobekZapis_ =
            prepare(QStringLiteral("UPDATE \"%1\" SET SklZas_Ks = ?, SklZas_Kc = ?, Rezervace = "
                                   "?, DisponMn = ?, Posl_Zmena = ? WHERE Cis_vyr = ?")
                        .arg(vyr));
        denik_ = prepare(QStringLiteral("INSERT INTO \"%1\" (Cis_Uctu, PorCis, Druh_Uctu, "
                                        "Dat_Plneni, P_V, Cis_Vyr, Cis_Sklad, Mnozstvi, SklCena, "
                                        "PCena) VALUES (?, ?, 'X', ?, 'P', ?, ?, ?, ?, ?)")
                             .arg(den));
        polozkaZapis_ =
            prepare(QStringLiteral("UPDATE \"%1\" SET Stav = 'V' WHERE rowid = ?").arg(pol));
        hlavickaZapis_ =
            prepare(QStringLiteral("UPDATE \"%1\" SET STAV = '2' WHERE CIS_UCTU = ?").arg(hla));
        // The items and the header open again, as the engine's reversal leaves them: the next
        // closing changes them (an update to the same values would write no page).
        uklid_ = QStringLiteral("DELETE FROM \"%1\" WHERE Druh_Uctu = 'X'; UPDATE \"%2\" SET Stav "
                                "= 'P' WHERE CIS_UCTU = %4; UPDATE \"%3\" SET STAV = 'S' WHERE "
                                "CIS_UCTU = %4")
                     .arg(den, pol, hla);
    }
    // Finalizes all nine prepared statements.
    ~RawSqliteClosing() {
        for (sqlite3_stmt* s : {hlavicka_, polozky_, vyrobek_, zasoba_, zasobaZapis_, vyrobekZapis_,
                                denik_, polozkaZapis_, hlavickaZapis_})
            sqlite3_finalize(s);
    }
    // Copying is deleted because a copy would finalize the same statements a second time.
    RawSqliteClosing(const RawSqliteClosing&) = delete;
    RawSqliteClosing& operator=(const RawSqliteClosing&) = delete;

    void close(int cisUctu) {
        // A fixed change time written to every Posl_Zmena, so no clock read is timed.
        static const char kCas[] = "2026-12-11 12:00:00.000";
        sqlite3_bind_int(hlavicka_, 1, cisUctu);
        sqlite3_step(hlavicka_);
        // The date is copied before the reset, because SQLite's column text pointer stops being
        // valid at reset.
        const QByteArray datum(reinterpret_cast<const char*>(sqlite3_column_text(hlavicka_, 1)));
        sqlite3_reset(hlavicka_);
        sqlite3_bind_int(polozky_, 1, cisUctu);
        while (sqlite3_step(polozky_) == SQLITE_ROW) {
            const qint64 cisVyr = sqlite3_column_int64(polozky_, 1);
            // The copy keeps the warehouse bytes alive for the SQLITE_STATIC bindings made later
            // in this iteration.
            const QByteArray sklad(reinterpret_cast<const char*>(sqlite3_column_text(polozky_, 3)));
            const double q = sqlite3_column_double(polozky_, 4);
            const double f = sqlite3_column_double(polozky_, 6);
            // Value = unit price ÷ factor × quantity, with a factor of 0 treated as 1; for
            // example, 10 ÷ 1 × 5 = 50.
            const double v = sqlite3_column_double(polozky_, 5) / (f != 0 ? f : 1) * q;
            sqlite3_bind_int64(vyrobek_, 1, cisVyr);
            sqlite3_step(vyrobek_);
            const double vks = sqlite3_column_double(vyrobek_, 0);
            const double vkc = sqlite3_column_double(vyrobek_, 1);
            const double vrez = sqlite3_column_double(vyrobek_, 2);
            sqlite3_reset(vyrobek_);
            sqlite3_bind_int64(zasoba_, 1, cisVyr);
            sqlite3_bind_text(zasoba_, 2, sklad.constData(), -1, SQLITE_STATIC);
            sqlite3_step(zasoba_);
            const double ks = sqlite3_column_double(zasoba_, 0);
            const double kc = sqlite3_column_double(zasoba_, 1);
            const double rez = sqlite3_column_double(zasoba_, 2);
            const qint64 radek = sqlite3_column_int64(zasoba_, 3);
            sqlite3_reset(zasoba_);
            // The stock row's pieces and reservation grow by q and its value by v; for example, 40
            // pieces become 45.
            sqlite3_bind_double(zasobaZapis_, 1, ks + q);
            sqlite3_bind_double(zasobaZapis_, 2, kc + v);
            sqlite3_bind_double(zasobaZapis_, 3, rez + q);
            sqlite3_bind_text(zasobaZapis_, 4, kCas, -1, SQLITE_STATIC);
            sqlite3_bind_int64(zasobaZapis_, 5, radek);
            sqlite3_step(zasobaZapis_);
            sqlite3_reset(zasobaZapis_);
            sqlite3_bind_double(vyrobekZapis_, 1, vks + q);
            sqlite3_bind_double(vyrobekZapis_, 2, vkc + v);
            sqlite3_bind_double(vyrobekZapis_, 3, vrez + q);
            // The available quantity comes from the product's values read before this update: old
            // stock minus old reservation.
            sqlite3_bind_double(vyrobekZapis_, 4, vks - vrez);
            sqlite3_bind_text(vyrobekZapis_, 5, kCas, -1, SQLITE_STATIC);
            sqlite3_bind_int64(vyrobekZapis_, 6, cisVyr);
            sqlite3_step(vyrobekZapis_);
            sqlite3_reset(vyrobekZapis_);
            sqlite3_bind_int(denik_, 1, cisUctu);
            // `polozky_` stays on the current item while the other statements run, so its columns
            // can still be read here.
            sqlite3_bind_int(denik_, 2, sqlite3_column_int(polozky_, 0));
            sqlite3_bind_text(denik_, 3, datum.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_int64(denik_, 4, cisVyr);
            sqlite3_bind_text(denik_, 5, sklad.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_double(denik_, 6, q);
            sqlite3_bind_double(denik_, 7, v);
            // The ledger's PCena takes the item's Cena_ZobrC (column 7).
            sqlite3_bind_double(denik_, 8, sqlite3_column_double(polozky_, 7));
            sqlite3_step(denik_);
            sqlite3_reset(denik_);
            // The item is marked through its rowid (column 10).
            sqlite3_bind_int64(polozkaZapis_, 1, sqlite3_column_int64(polozky_, 10));
            sqlite3_step(polozkaZapis_);
            sqlite3_reset(polozkaZapis_);
        }
        // The walk ends with a reset, so the next `close` can rebind the receipt number.
        sqlite3_reset(polozky_);
        sqlite3_bind_int(hlavickaZapis_, 1, cisUctu);
        sqlite3_step(hlavickaZapis_);
        sqlite3_reset(hlavickaZapis_);
    }

    // The closing's ledger records removed, the receipt's items and header open again.
    void reopen(int cisUctu) {
        // The receipt number fills the %4 left in `uklid_`; for example, 7 gives "CIS_UCTU = 7"
        // twice. The DELETE removes every "X" record, not only this receipt's.
        sqlite3_exec(h_, uklid_.arg(cisUctu).toUtf8().constData(), nullptr, nullptr, nullptr);
    }

private:
    // Errors are not checked; on failure the statement pointer stays null.
    sqlite3_stmt* prepare(const QString& sql) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(h_, sql.toUtf8().constData(), -1, &s, nullptr);
        return s;
    }

    sqlite3* h_;
    sqlite3_stmt *hlavicka_, *polozky_, *vyrobek_, *zasoba_, *zasobaZapis_, *vyrobekZapis_, *denik_,
        *polozkaZapis_, *hlavickaZapis_;
    // The reopen script, with %1..%3 already filled by table names and %4 left for the receipt
    // number.
    QString uklid_;
};

// The receipt the closing benchmarks close: a supplier, `polozek` stock products (1..polozek)
// and receipt `cislo` of one item per product, 5 pieces at 10, open; written in the caller's
// transaction.
inline void ZapisPrijemkuKUzavreni(Database& db, int cislo, int polozek) {
    // Supplier 1, which every product refers to through Cis_Firmy.
    Table firmy(db, QStringLiteral("Ciselnik\\Firmy"));
    firmy.open();
    firmy.insert();
    firmy.field(QStringLiteral("Cis_firmy")).setInteger(1);
    firmy.field(QStringLiteral("Zkr_nazev")).setString(QStringLiteral("DODAVATEL"));
    firmy.field(QStringLiteral("Nazev")).setString(QStringLiteral("Dodavatel s.r.o."));
    firmy.field(QStringLiteral("Cis_obor")).setInteger(1);
    firmy.post();
    Table vyr(db, QStringLiteral("Ciselnik\\Vyrobky"));
    vyr.open();
    // Products 1..polozek, each of kind "S" with a purchase price of 10, matching the items'
    // product numbers.
    for (int i = 1; i <= polozek; ++i) {
        vyr.insert();
        vyr.field(QStringLiteral("Cis_vyr")).setInteger(i);
        vyr.field(QStringLiteral("ObjCis")).setString(QStringLiteral("OBJ%1").arg(i));
        vyr.field(QStringLiteral("Nazev")).setString(QStringLiteral("Výrobek %1").arg(i));
        vyr.field(QStringLiteral("Druh_Pol")).setString(QStringLiteral("S"));
        vyr.field(QStringLiteral("DPH")).setFloat(21);
        vyr.field(QStringLiteral("NC_Netto")).setFloat(10);
        vyr.field(QStringLiteral("Faktor_Bal")).setInteger(1);
        vyr.field(QStringLiteral("Cis_Firmy")).setInteger(1);
        vyr.field(QStringLiteral("DruhMn")).setString(QStringLiteral("ks"));
        vyr.post();
    }
    // The header and item tables come from the receipt family's stock part.
    const sklad::RodinaDokladu& r = *doklad::prijemka().sklad;
    Table h(db, r.hlavicka);
    h.open();
    h.insert();
    h.field(QStringLiteral("CIS_UCTU")).setInteger(cislo);
    h.field(QStringLiteral("STAV")).setString(QStringLiteral("0"));
    h.field(QStringLiteral("DRUH")).setString(QStringLiteral("PRI"));
    h.field(QStringLiteral("Druh_Ceny")).setString(QStringLiteral("NC"));
    h.field(QStringLiteral("Cis_Sklad")).setString(QStringLiteral("1"));
    h.field(QStringLiteral("Dat_Plneni")).setDateTime(QDateTime(QDate(2024, 3, 15), {}));
    // Each item is 5 × 10 = 50, so 20 items give 1,000.
    h.field(QStringLiteral("Cena_SklCelk")).setDecimal(Decimal(50 * polozek));
    h.field(QStringLiteral("Cena_ZobrCelk")).setDecimal(Decimal(50 * polozek));
    h.post();
    Table p(db, r.polozky);
    p.open();
    for (int i = 1; i <= polozek; ++i) {
        p.insert();
        p.field(QStringLiteral("CIS_UCTU")).setInteger(cislo);
        p.field(QStringLiteral("PorCis")).setInteger(i);
        p.field(QStringLiteral("Cis_Vyr")).setInteger(i);
        p.field(QStringLiteral("ObjCis")).setString(QStringLiteral("OBJ%1").arg(i));
        p.field(QStringLiteral("Cis_Sklad")).setString(QStringLiteral("1"));
        p.field(QStringLiteral("Mnozstvi")).setDecimal(Decimal(5));
        p.field(QStringLiteral("Cena_Skl")).setDecimal(Decimal(10));
        p.field(QStringLiteral("Cena_SklC")).setDecimal(Decimal(50));
        p.field(QStringLiteral("Cena_Zobr")).setDecimal(Decimal(10));
        p.field(QStringLiteral("Cena_ZobrC")).setDecimal(Decimal(50));
        p.field(QStringLiteral("Faktor")).setDecimal(Decimal(1));
        p.field(QStringLiteral("Druh_Pol")).setString(QStringLiteral("S"));
        // Items start in "P", the state `reopen` writes back.
        p.field(QStringLiteral("Stav")).setString(QStringLiteral("P"));
        p.post();
    }
}

} // namespace brix::bench
