/*
 * Builds a stock data root for each test and wraps the calls that write, close and cancel stock
 * documents. SkladTest::SetUp prepares the store, opens the database, fills it with pripravKoren,
 * then creates the data module with the document rules installed, the movement context and a
 * Doklady writer over that module, in that order. Tests create a header with Doklady::novy, add
 * items with uloz, close or cancel the document with uzavri or stornuj, and read the outcome back
 * with zasoba, vyrobek, denik and kontrola. The rules read the fixture's `nastaveni` through a
 * lambda, and the context holds its own copy, so setRezervace updates both. TearDown releases the
 * cursors, checker, writer, context and module before the database they were built on.
 */
#pragma once
// A fresh data root for the stock tests: the tables a new root starts with, warehouses 1 to 3,
// products 1 to 5 (5 is not a stock item; 6 does not exist), the data module with the rules of
// the stock documents, a scripted platform, and helpers that write documents the way the entry
// forms do (each item saved in one transaction through the shared cursors, the header's totals
// following).
#include "database.h"
#include "datacis.h"
#include "kontrola_skladu.h"
#include "koren.h"
#include "pravidla_dokladu.h"
#include "rodina.h"
#include "scripted_gtest.h"
#include "storage_fixture.h"
#include "table.h"
#include "util/nastaveni.h"
#include "zauctovani.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace brix::test {

using namespace brix::sklad;

// Parses Latin-1 text such as Dec("12.50") and takes the parsed value directly, so the text has to
// be a valid decimal.
inline Decimal Dec(const char* text) {
    return *Decimal::parse(QString::fromLatin1(text));
}

// Fast writes: the tests do not need every commit on the disk platter.
inline void rychleZapisy(Database& db) {
    db.relaxDurability();
}

// A data root prepared for stock work, for the tests and the child processes.
inline void pripravKoren(Database& db) {
    // The default tables come first, and all later inserts share one transaction committed at the
    // end. Only warehouses 2 and 3 are inserted here.
    NaplnVychoziTabulky(db);
    Database::Transaction tr(db);
    Table sklady(db, QStringLiteral("Ciselnik\\Sklady"));
    sklady.open();
    for (const char* s : {"2", "3"}) {
        sklady.insert();
        sklady.field(QStringLiteral("Cis_Sklad")).setString(QString::fromLatin1(s));
        sklady.field(QStringLiteral("Nazev")).setString(QStringLiteral("Sklad ") + s);
        sklady.post();
    }
    Table vyr(db, QStringLiteral("Ciselnik\\Vyrobky"));
    vyr.open();
    for (int i = 1; i <= 5; ++i) {
        vyr.insert();
        vyr.field(QStringLiteral("Cis_vyr")).setInteger(i);
        vyr.field(QStringLiteral("ObjCis")).setString(QStringLiteral("OBJ%1").arg(i));
        vyr.field(QStringLiteral("Nazev")).setString(QStringLiteral("Výrobek %1").arg(i));
        // Product 5 gets kind "T" and products 1 to 4 get "S". NC_Netto is 10 times the number, so
        // product 3 costs 30.
        vyr.field(QStringLiteral("Druh_Pol")).setString(i == 5 ? "T" : "S");
        vyr.field(QStringLiteral("DPH")).setFloat(21);
        vyr.field(QStringLiteral("Faktor_Bal")).setInteger(1);
        vyr.field(QStringLiteral("Cis_Firmy")).setInteger(1);
        vyr.field(QStringLiteral("NC_Netto")).setFloat(10 * i);
        vyr.field(QStringLiteral("DruhMn")).setString(QStringLiteral("ks"));
        vyr.post();
    }
    Table firmy(db, QStringLiteral("Ciselnik\\Firmy"));
    firmy.open();
    firmy.insert();
    firmy.field(QStringLiteral("Cis_firmy")).setInteger(1);
    firmy.field(QStringLiteral("Zkr_nazev")).setString(QStringLiteral("DODAVATEL"));
    firmy.field(QStringLiteral("Nazev")).setString(QStringLiteral("Dodavatel s.r.o."));
    firmy.field(QStringLiteral("Cis_obor")).setInteger(1);
    firmy.post();
    tr.commit();
}

// What a document item holds.
struct Polozka {
    // The defaults describe one piece of product 1 in warehouse 1 at position 1, with factor 1.
    int porCis = 1;
    qint64 cisVyr = 1;
    QString sklad = QStringLiteral("1");
    Decimal mnozstvi = Decimal(1);
    Decimal cenaSkl;  // receipt and issue: Cena_Skl; goods received: PC_Netto
    Decimal cenaZobr; // Cena_Zobr
    Decimal faktor = Decimal(1);
    QString druhPol; // empty: "S" for products 1 to 4 and 6, "T" for 5
};

// Leaves druhPol empty, so napln chooses the item kind from the product number.
inline Polozka pol(int porCis, qint64 cisVyr, const QString& sklad, Decimal mnozstvi,
                   Decimal cenaSkl, Decimal cenaZobr = {}, Decimal faktor = Decimal(1)) {
    Polozka p;
    p.porCis = porCis;
    p.cisVyr = cisVyr;
    p.sklad = sklad;
    p.mnozstvi = mnozstvi;
    p.cenaSkl = cenaSkl;
    p.cenaZobr = cenaZobr;
    p.faktor = faktor;
    return p;
}

// Writes documents through the data module's shared cursors, as the entry forms do.
class Doklady {
public:
    // Keeps a reference to the data module, which has to outlive this object.
    Doklady(TDataCis& dm) : dm_(dm) {}

    // Returns the module's shared cursor for the family's header or item table, opening it first
    // if it is inactive.
    Table& hlavicky(const RodinaDokladu& r) { return otevrena(*dm_.tabulka(r.hlavicka)); }
    Table& polozky(const RodinaDokladu& r) { return otevrena(*dm_.tabulka(r.polozky)); }

    // A new open header numbered from the series; `prevod` makes an issue a transfer to
    // warehouse `naSklad`, and a cash sale one of money out.
    int novy(const RodinaDokladu& r, bool prevod = false, const QString& naSklad = "2",
             const QString& druhCeny = "NC") {
        Table& rady = otevrena(*dm_.TableCisUctu);
        Table& h = hlavicky(r);
        // One transaction covers both the header insert and the advance of the number series.
        Database::Transaction tr(dm_.database());
        // Starts from the series' next number and skips numbers whose header already exists. If
        // the series says 5 and headers 5 and 6 exist, the document gets 7.
        int cislo = int(DalsiCislo(rady, r.typUctu));
        while (h.findKey({cislo}))
            ++cislo;
        h.insert();
        h.field(QStringLiteral("CIS_UCTU")).setInteger(cislo);
        h.field(QStringLiteral("STAV")).setString(QStringLiteral("0"));
        const char* druh = "DLP";
        // The family's kind picks DRUH. Any other kind, such as 'Z', keeps "DLP".
        switch (r.druhUctu.toLatin1()) {
        case 'P':
            druh = "PRI";
            break;
        case 'V':
            druh = prevod ? "PRE" : "VYD";
            break;
        case 'D':
            druh = "DL";
            break;
        case 'K':
            druh = "KAS";
            break;
        }
        h.field(QStringLiteral("DRUH")).setString(QString::fromLatin1(druh));
        // Every document gets the same fixed fulfilment date, written to the field the family
        // names.
        h.field(r.polePlneni).setDateTime(QDateTime(QDate(2024, 3, 15), {}));
        h.field(QStringLiteral("Druh_Ceny")).setString(druhCeny);
        // Only headers that have a Cis_Sklad field get warehouse 1. fieldIndex is negative when
        // the field is absent.
        const int sklad = h.fieldIndex(QStringLiteral("Cis_Sklad"));
        if (sklad >= 0) h.field(sklad).setString(QStringLiteral("1"));
        if (r.druhUctu == 'V') {
            h.field(QStringLiteral("Druh_Dokl")).setString(prevod ? "P" : "V");
            if (prevod) h.field(QStringLiteral("Na_Sklad")).setString(naSklad);
        }
        if (r.druhUctu == 'Z' || r.druhUctu == 'D' || r.druhUctu == 'K')
            h.field(QStringLiteral("Cis_Firmy")).setInteger(1);
        if (r.druhUctu == 'D' || r.druhUctu == 'K') h.field(QStringLiteral("Kurs")).setInteger(1);
        if (r.druhUctu == 'D') {
            h.field(QStringLiteral("Vystavil")).setString(QStringLiteral("SPRAVCE"));
            h.field(QStringLiteral("Dealer")).setString(QStringLiteral("SPRAVCE"));
            h.field(QStringLiteral("Dat_Vystav")).setDateTime(QDateTime(QDate(2024, 3, 15), {}));
        }
        if (r.druhUctu == 'K') {
            // A cash sale with `prevod` becomes money out ("V"); without it the sale is money in
            // ("P").
            h.field(QStringLiteral("Prij_Vydej")).setString(prevod ? "V" : "P");
            h.field(QStringLiteral("Dat_Vystaveni")).setDateTime(QDateTime(QDate(2024, 3, 15), {}));
        }
        h.post();
        // The series is advanced after the header is posted and before the commit.
        zaznamenej(rady, r.typUctu, cislo);
        tr.commit();
        return cislo;
    }

    // A component of a delivery-note or cash-sale item (product `vyr`, `mnozstvi` at `cena`).
    void komponenta(const RodinaDokladu& r, int cisUctu, int porCis, qint64 vyr, Decimal mnozstvi,
                    Decimal cena) {
        // Delivery notes ('D') write to their component table, and every other family writes to
        // the cash-sale variant table. Cis_Vyr is always 1, and KCena_C is price times quantity,
        // so 3 at 2.50 gives 7.50.
        Table t(dm_.database(), r.druhUctu == 'D' ? QStringLiteral("Ext_Ucty\\DodListy\\Komp_DL")
                                                  : QStringLiteral("Pokladna\\Obchod\\Var_PoklO"));
        t.open();
        t.insert();
        t.field(QStringLiteral("Cis_Uctu")).setInteger(cisUctu);
        t.field(QStringLiteral("PorCis")).setInteger(porCis);
        t.field(QStringLiteral("Cis_Vyr")).setInteger(1);
        t.field(QStringLiteral("KCisVyr")).setInteger(vyr);
        t.field(QStringLiteral("KObjCis")).setString(QStringLiteral("OBJ%1").arg(vyr));
        t.field(QStringLiteral("KMnozstvi")).setDecimal(mnozstvi);
        t.field(QStringLiteral("KCena")).setDecimal(cena);
        t.field(QStringLiteral("KCena_C")).setDecimal(cena * mnozstvi);
        t.post();
    }

    // An excise surcharge of a delivery-note item.
    void prirazka(int cisUctu, int porCis, Decimal mnozstvi) {
        // Always kind "SD", with unit and total price both fixed at 2, whatever the quantity.
        Table t(dm_.database(), QStringLiteral("Ext_Ucty\\DodListy\\Prir_DL"));
        t.open();
        t.insert();
        t.field(QStringLiteral("Cis_Uctu")).setInteger(cisUctu);
        t.field(QStringLiteral("PorCis")).setInteger(porCis);
        t.field(QStringLiteral("Druh_Prir")).setString(QStringLiteral("SD"));
        t.field(QStringLiteral("Mnozstvi")).setDecimal(mnozstvi);
        t.field(QStringLiteral("JCena")).setDecimal(Decimal(2));
        t.field(QStringLiteral("CCena")).setDecimal(Decimal(2));
        t.post();
    }

    // Saves the item (new or changed) in one transaction; the header totals follow.
    void uloz(const RodinaDokladu& r, int cisUctu, const Polozka& p) {
        Table& h = hlavicky(r);
        Table& t = polozky(r);
        Database::Transaction tr(dm_.database());
        // A failed ASSERT inside this helper only returns from the helper. The calling test goes
        // on.
        ASSERT_TRUE(h.findKey({cisUctu}));
        // An item found by (document, position) is edited. Otherwise a new one is inserted with
        // that position and Stav "P".
        if (t.findKey({cisUctu, p.porCis}))
            t.edit();
        else {
            t.insert();
            t.field(QStringLiteral("PorCis")).setInteger(p.porCis);
            t.field(QStringLiteral("Stav")).setString(QStringLiteral("P"));
        }
        napln(r, t, p);
        t.post();
        // The header totals are recomputed inside the same transaction, so the item and the header
        // commit together.
        prepoctiHlavicku(r, cisUctu);
        tr.commit();
    }

    // Changes fields of a stored item the way a user would change its boxes.
    void zmen(const RodinaDokladu& r, int cisUctu, int porCis,
              const std::function<void(Table&)>& zmena) {
        Table& h = hlavicky(r);
        Table& t = polozky(r);
        Database::Transaction tr(dm_.database());
        ASSERT_TRUE(h.findKey({cisUctu}));
        ASSERT_TRUE(t.findKey({cisUctu, porCis}));
        t.edit();
        zmena(t);
        t.post();
        prepoctiHlavicku(r, cisUctu);
        tr.commit();
    }

    // Removes one item and recomputes the header totals in one transaction.
    void smaz(const RodinaDokladu& r, int cisUctu, int porCis) {
        Table& h = hlavicky(r);
        Table& t = polozky(r);
        Database::Transaction tr(dm_.database());
        ASSERT_TRUE(h.findKey({cisUctu}));
        ASSERT_TRUE(t.findKey({cisUctu, porCis}));
        t.remove();
        prepoctiHlavicku(r, cisUctu);
        tr.commit();
    }

    // Removes the header record only; no item is touched here.
    void smazDoklad(const RodinaDokladu& r, int cisUctu) {
        Table& h = hlavicky(r);
        Database::Transaction tr(dm_.database());
        ASSERT_TRUE(h.findKey({cisUctu}));
        h.remove();
        tr.commit();
    }

    // The header's totals from its items, as the entry forms keep them.
    // (The sales documents' base and total, without VAT.)
    void prepoctiHlavicku(const RodinaDokladu& r, int cisUctu) {
        Table& h = hlavicky(r);
        Table& t = polozky(r);
        ASSERT_TRUE(h.findKey({cisUctu}));
        // Each pair names a header field and the item field summed into it. A family without pairs
        // gets Zaklad and Cena_Celk, both summed from PC_NettoC.
        std::vector<Soucet> pole = r.soucty;
        if (pole.empty())
            pole = {{QStringLiteral("Zaklad"), QStringLiteral("PC_NettoC")},
                    {QStringLiteral("Cena_Celk"), QStringLiteral("PC_NettoC")}};
        std::vector<Decimal> soucty(pole.size());
        // Adds up every record the item cursor yields, then overwrites the header fields with the
        // sums.
        for (t.first(); !t.eof() && t.hasRecord(); t.next())
            for (size_t i = 0; i < soucty.size(); ++i)
                soucty[i] += t.field(pole[i].polozka).asDecimal();
        h.edit();
        for (size_t i = 0; i < soucty.size(); ++i)
            h.field(pole[i].hlavicka).setDecimal(soucty[i]);
        h.post();
    }

    // Families Z, D and K price the item in PC_Zakl, PC_Netto and PC_NettoC. The others use
    // Cena_Skl and Cena_Zobr with their line totals. For example, 3 pieces at 12.50 give a line
    // total of 37.50.
    static void napln(const RodinaDokladu& r, Table& t, const Polozka& p) {
        t.field(QStringLiteral("Cis_Vyr")).setInteger(p.cisVyr);
        t.field(QStringLiteral("ObjCis")).setString(QStringLiteral("OBJ%1").arg(p.cisVyr));
        t.field(QStringLiteral("Cis_Sklad")).setString(p.sklad);
        t.field(QStringLiteral("Mnozstvi")).setDecimal(p.mnozstvi);
        t.field(QStringLiteral("Faktor")).setDecimal(p.faktor);
        // An explicit kind wins. Otherwise product 5 is "T" and every other product is "S".
        t.field(QStringLiteral("Druh_Pol"))
            .setString(!p.druhPol.isEmpty() ? p.druhPol
                       : p.cisVyr == 5      ? "T"
                                            : "S");
        if (r.druhUctu == 'Z' || r.druhUctu == 'D' || r.druhUctu == 'K') {
            t.field(QStringLiteral("PC_Zakl")).setDecimal(p.cenaSkl);
            t.field(QStringLiteral("PC_Netto")).setDecimal(p.cenaSkl);
            t.field(QStringLiteral("PC_NettoC")).setDecimal(p.cenaSkl * p.mnozstvi);
        } else {
            t.field(QStringLiteral("Cena_Skl")).setDecimal(p.cenaSkl);
            t.field(QStringLiteral("Cena_SklC")).setDecimal(p.cenaSkl * p.mnozstvi);
            t.field(QStringLiteral("Cena_Zobr")).setDecimal(p.cenaZobr);
            t.field(QStringLiteral("Cena_ZobrC")).setDecimal(p.cenaZobr * p.mnozstvi);
        }
    }

    static qint64 DalsiCislo(Table& rady, const QString& typ) {
        // Refreshes the cursor so a number recorded earlier is seen. A series missing for the type
        // (matched case-insensitively) starts at 1.
        rady.refresh();
        LocateOptions o;
        o.caseInsensitive = true;
        if (!rady.locate(QStringLiteral("Typ_Uctu"), {typ}, o)) return 1;
        return rady.field(QStringLiteral("PrvCis")).asInteger();
    }
    // Raises PrvCis to cislo + 1 only when it is not already past it. PrvCis 4 with number 4
    // becomes 5, and PrvCis 9 stays unchanged through cancel.
    static void zaznamenej(Table& rady, const QString& typ, int cislo) {
        LocateOptions o;
        o.caseInsensitive = true;
        if (!rady.locate(QStringLiteral("Typ_Uctu"), {typ}, o)) return;
        rady.edit();
        if (rady.field(QStringLiteral("PrvCis")).asInteger() <= cislo) {
            rady.field(QStringLiteral("PrvCis")).setInteger(cislo + 1);
            rady.post();
        } else {
            rady.cancel();
        }
    }

private:
    // Opens the cursor only if it is inactive, so repeated calls keep its position and state.
    static Table& otevrena(Table& t) {
        if (!t.active()) t.open();
        return t;
    }
    TDataCis& dm_;
};

class SkladTest : public ::testing::Test {
protected:
    // The store the root's tables are in (SkladNaObou: by the test's parameter).
    virtual Store store() const { return Store::SQLite; }
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(prepareStore(dir.path(), store()));
        db = Database::open(dir.path());
        rychleZapisy(*db);
        pripravKoren(*db);
        // OK-only message boxes are answered automatically, so the rules' notices do not stop a
        // test.
        ui.setOkBoxesAnswered(true);
        // The global program settings are reset here and in TearDown, so one test's changes do not
        // reach the next.
        nastaveniProgramu() = NastaveniProgramu();
        dm = std::make_unique<TDataCis>(*db);
        // The lambda captures `this` and returns `nastaveni` by value on each call, so the rules
        // see later changes to the member.
        doklad::InstalujPravidlaDokladu(*dm, [this] { return nastaveni; });
        kontext = std::make_unique<KontextPohybu>(*db, nastaveni);
        doklady = std::make_unique<Doklady>(*dm);
    }
    void TearDown() override {
        kontrolor.reset();
        kurzory.clear();
        doklady.reset();
        kontext.reset();
        dm.reset();
        db.reset();
        nastaveniProgramu() = NastaveniProgramu();
    }

    // Sets the member the rules read and the context's own copy, which would otherwise keep the
    // old value.
    void setRezervace(bool on) {
        nastaveni.rezervace = on;
        kontext->setNastaveni(nastaveni);
    }

    // Positions the fixture's own header cursor to read the document's status before closing it. A
    // missing header is only an EXPECT failure.
    VysledekPohybu uzavri(const RodinaDokladu& r, int cis) {
        Table& h = kurzor(r.hlavicka);
        EXPECT_TRUE(h.findKey({cis}));
        return Zauctovani(*kontext, r).uzavri(cis, stavHlavicky(h));
    }
    VysledekPohybu stornuj(const RodinaDokladu& r, int cis) {
        return Zauctovani(*kontext, r).stornuj(cis);
    }

    // The checker is built once and reused, but the reservation setting is copied on every call.
    QStringList kontrola() {
        NastaveniKontroly n;
        n.rezervace = nastaveni.rezervace;
        if (!kontrolor) kontrolor = std::make_unique<KontrolorSkladu>(*db, doklad::rodinySkladu());
        return kontrolor->proved(n);
    }

    struct Stav {
        Decimal ks, kc, rezervace;
        // The defaulted comparison compares all three values.
        bool operator==(const Stav&) const = default;
    };
    // The stock of one product in one warehouse as the context computes it: quantity, value and
    // reservation.
    Stav zasoba(qint64 cisVyr, const QString& sklad) {
        Stav s;
        kontext->stavZasoby(cisVyr, sklad, &s.ks, &s.kc, &s.rezervace);
        return s;
    }
    // The totals stored on the product card, so they can be compared with zasoba.
    Stav vyrobek(qint64 cisVyr) {
        Table& v = kurzor(QStringLiteral("Ciselnik\\Vyrobky"));
        EXPECT_TRUE(v.findKey({cisVyr}));
        return {v.field(QStringLiteral("SklZas_Ks")).asDecimal(),
                v.field(QStringLiteral("SklZas_Kc")).asDecimal(),
                v.field(QStringLiteral("Rezervace")).asDecimal()};
    }
    // The ledger records of a document: "P_V sklad množství hodnota" each.
    QStringList denik(QChar druh, int cis) {
        // The CisUctu index with an equal range on (kind, number) limits the cursor to one
        // document. Each line also starts with the item position, for example "1 V 1 2 20".
        Table t(*db, QStringLiteral("Sklady\\SklPol"));
        t.setIndexName(QStringLiteral("CisUctu"));
        t.open();
        t.setRange({QString(druh), cis}, {QString(druh), cis});
        QStringList out;
        for (t.first(); !t.eof() && t.hasRecord(); t.next())
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(t.field(QStringLiteral("PorCis")).asInteger())
                       .arg(t.field(QStringLiteral("P_V")).asString(),
                            t.field(QStringLiteral("Cis_Sklad")).asString(),
                            t.field(QStringLiteral("Mnozstvi")).asDecimal().toShortString(),
                            t.field(QStringLiteral("SklCena")).asDecimal().toShortString());
        return out;
    }
    QString stavPolozky(const RodinaDokladu& r, int cis, int porCis) {
        Table& t = kurzor(r.polozky);
        EXPECT_TRUE(t.findKey({cis, porCis}));
        return t.field(QStringLiteral("Stav")).asString();
    }
    QString stavDokladu(const RodinaDokladu& r, int cis) {
        Table& t = kurzor(r.hlavicka);
        EXPECT_TRUE(t.findKey({cis}));
        return t.field(QStringLiteral("STAV")).asString();
    }
    // Each message becomes "caption: text".
    QStringList texty(const VysledekPohybu& v) {
        QStringList out;
        for (const Zprava& z : v.zpravy)
            out << z.caption + ": " + z.text;
        return out;
    }

    // In memory where the system has a memory file system: the tests write a lot.
    QTemporaryDir dir{QDir(QStringLiteral("/dev/shm")).exists()
                          ? QStringLiteral("/dev/shm/brix-stock-XXXXXX")
                          : QDir::tempPath() + QStringLiteral("/brix-stock-XXXXXX")};
    std::unique_ptr<Database> db;
    TestPlatform ui;
    NastaveniPohybu nastaveni;
    std::unique_ptr<TDataCis> dm;
    std::unique_ptr<KontextPohybu> kontext;
    std::unique_ptr<Doklady> doklady;
    std::unique_ptr<KontrolorSkladu> kontrolor;
    // One cursor per table address, created on first use by kurzor.
    std::map<QString, std::unique_ptr<Table>> kurzory;

    // A cursor of the test's own, kept for the test, in primary order and refreshed.
    Table& kurzor(const QString& adresa) {
        // operator[] creates an empty slot the first time. An empty index name gives primary
        // order, and cancelRange with refresh drops any range and stale data left by an earlier
        // call.
        auto& t = kurzory[adresa];
        if (!t) {
            t = std::make_unique<Table>(*db, adresa);
            t->setIndexName(QString());
        }
        if (!t->active()) t->open();
        t->cancelRange();
        t->refresh();
        return *t;
    }
};

// The same on both stores, by the test's parameter; the test's name ends with the store.
class SkladNaObou : public SkladTest, public ::testing::WithParamInterface<Store> {
protected:
    // The store comes from the test parameter, and naServeru is true only for PostgreSQL.
    Store store() const override { return GetParam(); }
    bool naServeru() const { return GetParam() == Store::PostgreSQL; }
};

} // namespace brix::test
