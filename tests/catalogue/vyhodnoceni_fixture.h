/*
 * Builds a small fixed catalogue and ledger on top of the CiselnikyTest database for the
 * evaluation tests. SetUp runs the parent setup first, then naplnData, which writes every row
 * through vloz. vloz opens a Table on db by name and adds one record. vyrobek and pohyb build
 * product and ledger rows from defaults, so each call lists only what differs. unor gives the
 * February 2024 parameters, and pracovnichTabulek counts the leftover work tables straight from
 * sqlite_master.
 */
#pragma once
// A small fixed data root for the evaluations: five products with their supplier, tariff, rebate
// and revenue groups, a ledger around February 2024 and a few sales documents. Every figure the
// golden work tables show follows from these rows by hand.
#include "ciselniky_fixture.h"
#include "pracovni_tabulka.h"
#include "query.h"
#include "table.h"
#include "vyhodnoceni.h"

namespace brix::test {

class VyhodnoceniTest : public CiselnikyTest {
protected:
    // The parent's setup has to run first, because naplnData writes through db.
    void SetUp() override {
        CiselnikyTest::SetUp();
        naplnData();
    }

    using Hodnoty = QList<std::pair<const char*, QVariant>>;

    // The name is read as Latin-1, so a table name must be plain ASCII. The doubled backslash in
    // the callers' literals is a single backslash in the name.
    void vloz(const char* tabulka, const Hodnoty& h) {
        Table t(*db, QString::fromLatin1(tabulka));
        add(t, h);
    }
    // A product row starts from nine defaults, and the pairs in dalsi replace or extend them.
    void vyrobek(int cislo, const char* objCis, const char* nazev, Hodnoty dalsi = {}) {
        Hodnoty h = {{"Cis_vyr", cislo}, {"ObjCis", objCis}, {"Nazev", QString::fromUtf8(nazev)},
                     {"Druh_Pol", "S"},  {"DPH", 21},        {"Faktor_Bal", 1},
                     {"Cis_Firmy", 1},   {"CenaZa", 1},      {"DruhMn", "ks"}};
        // Each extra pair replaces every default whose name matches ignoring case, and is
        // otherwise appended. For product 1, "Cis_Firmy" 2 replaces the default 1, while
        // "Sleva_EUR" has no default and is added.
        for (const auto& d : dalsi) {
            bool nahrazeno = false;
            for (auto& x : h)
                if (QString::fromLatin1(x.first).compare(QString::fromLatin1(d.first),
                                                         Qt::CaseInsensitive) == 0) {
                    x.second = d.second;
                    nahrazeno = true;
                }
            if (!nahrazeno) h << d;
        }
        vloz("Ciselnik\\Vyrobky", h);
    }
    // PorCis is always 1, so each ledger row differs from the others by its Cis_Uctu. By default
    // that is account 1 in store "1".
    void pohyb(int cisVyr, const QDate& datum, const char* druh, const char* pv, double mn,
               double sklCena, double pCena, int cisUctu = 1, const char* sklad = "1") {
        vloz("Sklady\\SklPol", {{"Cis_Uctu", cisUctu},
                                {"PorCis", 1},
                                {"Druh_Uctu", druh},
                                {"Dat_Plneni", datum},
                                {"P_V", pv},
                                {"Cis_Vyr", cisVyr},
                                {"Cis_Sklad", sklad},
                                {"Mnozstvi", mn},
                                {"SklCena", sklCena},
                                {"PCena", pCena}});
    }

    void naplnData() {
        vloz("Ciselnik\\Firmy", {{"Cis_firmy", 1},
                                 {"Zkr_nazev", "DOMA"},
                                 {"Cis_obor", 1},
                                 {"Nazev", "Domácí dodavatel"}});
        vloz("Ciselnik\\Firmy", {{"Cis_firmy", 2},
                                 {"Zkr_nazev", "CIZI"},
                                 {"Cis_obor", 1},
                                 {"Nazev", "Lacke GmbH"},
                                 {"Kod_Meny", "EUR"}});
        vloz("Ciselnik\\Clo",
             {{"Cis_celsaz", "3208"}, {"Clo", 5}, {"Sleva_Eur", true}, {"Sazba_EUR", 40}});
        vloz("Ciselnik\\Clo", {{"Cis_celsaz", "3814"}, {"Clo", 10}, {"Sleva_Eur", false}});
        vloz("Ciselnik\\VynSkup", {{"PC_VynSkup", 10}, {"Popis", "Barvy"}});
        vloz("Ciselnik\\VynSkup", {{"PC_VynSkup", 20}, {"Popis", "Ředidla a nářadí"}});
        Hodnoty rabaty = {{"Cis_RabSkup", 1}, {"Nazev", "Velkoobchod"}};
        // Rebate class n takes r[n - 1]: classes 1, 2 and 3 get 5, 10 and 3, class 20 gets 12, and
        // all the others get 0.
        static const double r[20] = {5, 10, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12};
        // The pairs keep raw const char* pointers into these arrays, so the arrays must outlive
        // rabaty; static does that. They are cleared because SetUp runs once per test. All twenty
        // names are built before the next loop takes any pointer.
        static QList<QByteArray> jmena;
        jmena.clear();
        for (int i = 1; i <= 20; ++i)
            jmena << QStringLiteral("Rabat%1").arg(i).toLatin1();
        for (int i = 0; i < 20; ++i)
            rabaty << std::pair<const char*, QVariant>{jmena[i].constData(), r[i]};
        vloz("Ciselnik\\RabSkup", rabaty);

        vyrobek(1, "B-100", "Barva bílá 1l",
                {{"PC_Vynskup", 10},
                 {"SklZas_Ks", 10},
                 {"SklZas_Kc", 1000},
                 {"Cis_Firmy", 2},
                 {"Cis_CelSaz", "3208"},
                 {"Sleva_EUR", true},
                 {"MinZas", 4},
                 {"Kod_Ozn1", "BAR"},
                 {"PC_Zakl", 150},
                 {"NC_Netto", 100},
                 {"Cis_RabSkp", 1},
                 {"PC_MnRab1", 10},
                 {"PC_Rab1", 2},
                 {"Kod_Meny", "EUR"},
                 {"NC_Zahr", 4}});
        vyrobek(2, "B-200", "Barva modrá 1l",
                {{"PC_Vynskup", 10}, {"Kod_Ozn1", "BAR"}, {"PC_Zakl", 80}, {"NC_Netto", 0}});
        vyrobek(3, "R-300", "Ředidlo 5l",
                {{"PC_Vynskup", 20},
                 {"SklZas_Ks", 5},
                 {"SklZas_Kc", 250},
                 {"Cis_Firmy", 2},
                 {"Cis_CelSaz", "3814"},
                 {"Kod_Ozn1", "RED"},
                 {"PC_Zakl", 99.9},
                 {"NC_Netto", 50},
                 {"Faktor_Bal", 2},
                 {"CenaZa", 1}});
        vyrobek(4, "S-400", "Štětec", {{"PC_Vynskup", 20}, {"Kod_Ozn1", "NAR"}, {"PC_Zakl", 35}});
        // Product 5 is the only one whose Druh_Pol is not the default "S".
        vyrobek(5, "X-500", "Lak zbytkový", {{"PC_Vynskup", 10}, {"Druh_Pol", "N"}});

        // The period of the tests is February 2024.
        pohyb(1, QDate(2024, 1, 15), "P", "P", 20, 2000, 0);
        pohyb(1, QDate(2024, 2, 5), "D", "V", 5, 500, 800, 11);
        pohyb(1, QDate(2024, 2, 20), "K", "V", 3, 300, 450.5, 12);
        // This March issue lies after the end of unor(), and the January receipt above lies before
        // its start.
        pohyb(1, QDate(2024, 3, 2), "D", "V", 2, 200, 320, 13);
        pohyb(2, QDate(2024, 2, 10), "V", "V", 1, 50, 0, 21);
        pohyb(3, QDate(2024, 2, 12), "D", "V", 2, 100, 0, 31);
        pohyb(3, QDate(2024, 2, 14), "Z", "O", 4, 200, 0, 32);
        // Product 5's only movement falls before the period.
        pohyb(5, QDate(2023, 12, 1), "P", "P", 7, 70, 0, 51);
    }

    // Runs from 1 to 29 February, since 2024 is a leap year.
    vyhodnoceni::Parametry unor() const {
        vyhodnoceni::Parametry p;
        p.od = QDate(2024, 2, 1);
        p.do_ = QDate(2024, 2, 29);
        p.souctyVS = false;
        return p;
    }

    // The work tables the database holds (none once an evaluation is over).
    int pracovnichTabulek() {
        // GLOB '[0-9]*' needs a digit right after the prefix, so any tail may follow it. Only work
        // tables named that way are counted.
        Statement st = db->prepare(
            QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND (name GLOB "
                           "'prac_db_[0-9]*' OR name GLOB 'ciselnik_[0-9]*')"));
        // count(*) always yields one row, so a single step reaches it.
        st.step();
        return int(st.columnInt(0));
    }
};

} // namespace brix::test
