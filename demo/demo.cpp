/*
 * Builds a demonstration data root. One transaction fills partners, code lists, products and
 * variants, prices, stock, a year of documents, purchases, a supplier price list and bank
 * statements, then adds three employees with passwords and rights. After the commit it writes the
 * own company's file and exports each issued invoice as an ISDOC file. Counts of partners,
 * products, warehouses and ISDOC files go into the result. A StorageError or a failed save ends
 * the run with its text in chyba, and ok is set only when every step has finished.
 */
#include "demo.h"

#include "database.h"
#include "datacis.h"
#include "demo_banka.h"
#include "demo_ceny.h"
#include "demo_ciselniky.h"
#include "demo_firmy.h"
#include "demo_nakup.h"
#include "demo_rok.h"
#include "demo_sklad.h"
#include "demo_varianty.h"
#include "demo_vyrobky.h"
#include "demo_zaklad.h"
#include "isdoc.h"
#include "koren.h"
#include "prihlaseni.h"
#include "prikazy.h"
#include "storage_error.h"
#include "table.h"
#include "util/iban.h"
#include "util/nastaveni.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace brix {

VysledekDema VytvorDemo(const QString& koren) {
    VysledekDema v;
    // Refuses a root that already holds the database file, so existing data is never filled over.
    if (QFileInfo::exists(QDir(koren).filePath(QStringLiteral("brix.sqlite")))) {
        v.chyba = QStringLiteral("Adresář %1 již obsahuje data, ukázková data do něj nelze "
                                 "vytvořit.")
                      .arg(QDir::toNativeSeparators(koren));
        return v;
    }
    try {
        PripravaKorene p = PripravDatovyKoren(koren);
        Database& db = *p.db;
        // Every fill below runs inside this transaction, which is committed only once the
        // employees are stored as well.
        Database::Transaction tr(db);

        v.firem = demo::NaplnFirmy(db);
        NaplnCiselnikyDemo(db);
        v.vyrobku = demo::NaplnVyrobky(db);
        // Variants add to the product count rather than replacing it.
        v.vyrobku += demo::NaplnVarianty(db);
        demo::NaplnCeny(db);
        demo::NaplnSklad(db);
        demo::NaplnRokDokladu(db);
        demo::NaplnNakup(db);
        demo::ZapisCenikDodavatele(db);
        // Last: the statements pay the issued invoices the stages before made.
        demo::NaplnBanku(db);
        {
            // Counts the warehouses the stages above created, for the result.
            Table t(db, QStringLiteral("Ciselnik\\Sklady"));
            t.open();
            v.skladu = int(t.recordCount());
        }
        {
            // Employees: the administrator with every right, a shop assistant and a storeman.
            struct {
                const char16_t* prijmeni;
                const char* jmeno;
                const char16_t* heslo;
                QSet<QString> prava;
            } lide[] = {
                {kDemoSpravce, "Správce", kDemoHeslo, {}},
                {u"NOVÁKOVÁ", "Jana", u"prodej", {"KASA", "DL", "FAV", "OBJP", "CISELNIK"}},
                {u"DVOŘÁK", "Petr", u"sklad", {"INT_UCTY", "DLP", "OBJV", "CISELNIK"}},
            };
            // The administrator's empty set gets every module code, so he holds every right; the
            // other two keep their listed codes.
            for (const ModulPrava& m : ModulyPrav())
                lide[0].prava.insert(m.kod);
            TDataCis dm(db);
            Table& z = *dm.TableZamest;
            z.open();
            for (const auto& l : lide) {
                z.insert();
                z.field(QStringLiteral("PRIJMENI")).setString(QString::fromUtf16(l.prijmeni));
                demo::nastav(z, QStringLiteral("JMENO"), QString::fromUtf8(l.jmeno));
                demo::nastav(z, QStringLiteral("PROVIZE"), 0.0);
                // Saves the inserted record with its password; a failure ends the run before the
                // commit.
                if (!UlozZamestnance(dm, QString::fromUtf16(l.heslo), QString())) {
                    v.chyba = QStringLiteral("Zaměstnance nelze uložit.");
                    return v;
                }
                // Rights are stored under the surname, the same key the record was saved with.
                UlozPrava(dm, QString::fromUtf16(l.prijmeni), l.prava);
            }
            z.close();
        }
        tr.commit();

        // Written after the commit, since the company data goes to a file under the root and not
        // into the database; the export below needs this record.
        UdajeFirmy f;
        f.Nazev = QStringLiteral("Barvy Laky Kolín s.r.o.");
        f.ObchodniJmeno = QStringLiteral("BARVY LAKY KOLÍN");
        f.Ulice = QStringLiteral("Kutnohorská 55");
        f.Mesto = QStringLiteral("Kolín");
        f.PSC = QStringLiteral("280 02");
        f.ICO = QStringLiteral("27145631");
        f.DIC = QStringLiteral("CZ27145631");
        f.Banka = QStringLiteral("Komerční banka Kolín");
        f.Ucet = QStringLiteral("123456702/0100");
        // The account's IBAN and the bank's BIC: the QR payment and the electronic invoice.
        f.IBAN = IBANCeskehoUctu(*RozeberCeskyUcet(f.Ucet));
        f.BIC = QStringLiteral("KOMBCZPP");
        f.PlatceDPH = true;
        f.Telefon = QStringLiteral("321 712 345");
        f.Fax = QStringLiteral("321 712 346");
        f.CisloRegistrace = QStringLiteral("OR Městský soud v Praze, oddíl C, vložka 98765");
        if (!ulozUdajeFirmy(koren, f)) {
            v.chyba = QStringLiteral("Údaje firmy nelze zapsat.");
            return v;
        }
        // The issued invoices also as the electronic invoices "Export ISDOC" writes, one file
        // each; an invoice the format cannot carry is left out (the export says why).
        {
            // Collects the invoice numbers first and closes nothing in between, then exports each
            // invoice on its own call, so each call writes that invoice's files.
            std::vector<qint64> cisla;
            Table fav(db, QStringLiteral("Ext_Ucty\\FaVydane\\Hla_FaV"));
            fav.open();
            for (fav.first(); !fav.eof() && fav.hasRecord(); fav.next())
                cisla.push_back(fav.field(QStringLiteral("Cis_Uctu")).asInteger());
            const QString adresar = QDir(koren).filePath(QStringLiteral("Ext_Ucty/FaVydane/ISDOC"));
            QDir().mkpath(adresar);
            for (const qint64 cislo : cisla) {
                const faktura::VysledekExportuIsdoc e =
                    faktura::ExportIsdoc(db, f, {cislo}, adresar);
                // Counts only the files actually written; an invoice the export skips adds
                // nothing.
                v.isdoc += int(e.soubory.size());
            }
        }
        v.ok = true;
    } catch (const StorageError& e) {
        // Any storage failure in any stage lands here, and ok stays unset.
        v.chyba = e.message();
    }
    return v;
}

} // namespace brix
