/*
 * Runs one evaluation of the product register from the command line. It parses the options into
 * vyhodnoceni::Parametry and maps the evaluation's name to its Popis. It checks the output choice
 * and the code page, then opens the database and loads the root's settings. Plain evaluations
 * print or export the product table itself, optionally with stock records as detail. Work-table
 * evaluations first fill a work table over the filtered products and print or export that. Engine
 * messages reach the error output through a console platform set for the whole run.
 */
#include "vyhodnoceni_command.h"

#include "beh.h"
#include "ceny_datacis.h"
#include "console.h"
#include "database.h"
#include "datacis.h"
#include "meny.h"
#include "sestava.h"
#include "storage_error.h"
#include "table.h"
#include "util/nastaveni.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <map>

namespace brix::admin {

namespace {

const char* kPouziti =
    "Použití: brix-db vyhodnoceni ROOT DRUH [--od D --do D] [--sklad W] [--obor N] [--vs]\n"
    "                 [--filtr VÝRAZ] [--dni N] [--koeficient K]\n"
    "                 (--csv VÝSTUP.csv | --text VÝSTUP.txt [--codepage "
    "1250|852|kamenicky|ascii])\n"
    "DRUH: cenik, celkove-zasoby, po-vyrobcich, po-skladech, soucty-vs, soucty-ko,\n"
    "      vyhodnoceni-zasob, obratka, pohyb, abc, min-zasoba, ceny, prodej, obrat-zakazniku,\n"
    "      obrat-zakazniku-vs, obrat-zakazniku-objcis, cenik-zakaznika\n";

std::optional<QDate> datum(const QString& t) {
    // Day and month may have one or two digits and the year must have four; surrounding spaces are
    // trimmed before matching.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$"));
    const auto m = re.match(t.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    // A match can still be no calendar date, for example day 31 of month 2, which QDate rejects.
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

} // namespace

int runVyhodnoceniCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    using namespace vyhodnoceni;
    if (args.size() < 2) {
        err << kPouziti;
        return 2;
    }
    QString druhText = args[1];
    Parametry p;
    p.souctyVS = false;
    QString filtr, csv, text, codepage = QStringLiteral("1250");
    for (int i = 2; i < args.size(); ++i) {
        const QString& a = args[i];
        // Returns and consumes the next word. At the end of the list it returns an empty string
        // and leaves i alone, so each option handles a missing value its own way.
        auto hodnota = [&]() -> QString {
            if (i + 1 >= args.size()) return QString();
            return args[++i];
        };
        if (a == QLatin1String("--od") || a == QLatin1String("--do")) {
            const std::optional<QDate> d = datum(hodnota());
            if (!d) {
                err << "Datum " << args[i] << " není platné (dd.mm.rrrr).\n";
                return 2;
            }
            (a == QLatin1String("--od") ? p.od : p.do_) = *d;
        } else if (a == QLatin1String("--sklad")) {
            p.sklad = hodnota();
        } else if (a == QLatin1String("--obor")) {
            // A sector text that oborZTextu does not recognise falls back to 1.
            p.obor = oborZTextu(hodnota()).value_or(1);
        } else if (a == QLatin1String("--vs")) {
            p.souctyVS = true;
        } else if (a == QLatin1String("--filtr")) {
            filtr = hodnota();
        } else if (a == QLatin1String("--dni")) {
            // A value that is not a number gives 0 days.
            p.dniMeziObjednavkami = hodnota().toInt();
        } else if (a == QLatin1String("--koeficient")) {
            // A value that does not parse as a decimal keeps the current coefficient.
            p.koeficient = Decimal::parse(hodnota()).value_or(p.koeficient);
        } else if (a == QLatin1String("--csv")) {
            csv = hodnota();
        } else if (a == QLatin1String("--text")) {
            text = hodnota();
        } else if (a == QLatin1String("--codepage")) {
            // Lower-cased so that the code page names below match whatever case was typed.
            codepage = hodnota().toLower();
        } else {
            err << "Neznámá volba " << a << ".\n" << kPouziti;
            return 2;
        }
    }
    // The two turnover variants are the same evaluation with other grouping. Both clear
    // pouzeZakaznici, but only the "-objcis" one sets dleObjCis. The name is then reduced so
    // popisDleJmena finds the shared description.
    if (druhText == QLatin1String("obrat-zakazniku-vs") ||
        druhText == QLatin1String("obrat-zakazniku-objcis")) {
        p.pouzeZakaznici = false;
        p.dleObjCis = druhText.endsWith(QLatin1String("objcis"));
        druhText = QStringLiteral("obrat-zakazniku");
    }
    const Popis* o = popisDleJmena(druhText);
    // Exactly one of --csv and --text is required: giving both, or neither, makes the two
    // emptiness tests equal.
    if (!o || csv.isEmpty() == text.isEmpty()) {
        if (!o) err << "Neznámý druh vyhodnocení " << druhText << ".\n";
        err << kPouziti;
        return 2;
    }
    static const std::map<QString, report::TSestLanguage> kStranky{
        {QStringLiteral("1250"), report::slCP1250},
        {QStringLiteral("852"), report::slCP852},
        {QStringLiteral("kamenicky"), report::slCP867},
        {QStringLiteral("ascii"), report::slASCII}};
    // The code page is checked for every run, CSV output included.
    const auto stranka = kStranky.find(codepage);
    if (stranka == kStranky.end()) {
        err << "Neznámá kódová stránka " << codepage << ".\n";
        return 2;
    }
    // The minimum-stock evaluation needs both ends of the period.
    if (o->druh == Druh::MinZasoba && (!p.od.isValid() || !p.do_.isValid())) {
        err << "Určení minimální zásoby potřebuje --od a --do.\n";
        return 2;
    }
    // Messages of the engines go to the error output; questions are answered No.
    ConsolePlatform platforma([&err](const QString& radek) { err << radek << '\n'; });
    ScopedPlatform pouzij(platforma);
    try {
        auto db = Database::open(args[0], {.create = false});
        // The settings are loaded into the program-wide object before it is read below for the
        // key, the price rounding and the print suffix.
        nactiNastaveni(db->root(), nastaveniProgramu());
        UdajeFirmy firma;
        nactiUdajeFirmy(db->root(), firma);
        // A blank main product key falls back to CIS_VYR; otherwise it is trimmed and upper-cased,
        // so " cis_kod " becomes "CIS_KOD".
        p.klic = nastaveniProgramu().HlKlicVyr.trimmed().isEmpty()
                     ? QStringLiteral("CIS_VYR")
                     : nastaveniProgramu().HlKlicVyr.trimmed().toUpper();
        p.zaokrCen = nastaveniProgramu().ZaokrCen;
        TDataCis dm(*db);
        CenyDataCis ceny(dm);
        // The converter holds ceny by reference, so it is usable only inside this try block, where
        // every use of p happens.
        p.prevod = [&ceny](const QString& mena, Decimal c, const QDate& d) {
            return ceny.PrevodNaTuzemskou(mena, c, d);
        };
        Table vyrobky(*db, QStringLiteral("Ciselnik\\Vyrobky"));
        vyrobky.open();
        // The filter expression applies to the product table for every evaluation; work-table
        // evaluations see it through pohledTabulky.
        if (!filtr.isEmpty()) {
            vyrobky.setFilter(filtr);
            vyrobky.setFiltered(true);
        }
        Kontext k{*db, vyrobky};
        k.pripona = nastaveniProgramu().ZnTisk ? QStringLiteral("z") : QString();
        k.udajeFirmy = firma.radky();
        // Text output goes to the --text path, resolved against the current directory, in the
        // chosen code page.
        k.vystup = [&](report::TSestava& s) {
            s.ExportLanguage = stranka->second;
            return s.PrintTextToFile(QDir::current().absoluteFilePath(text));
        };
        auto zapisCsv = [&](Table& t) {
            QFile f(csv);
            if (!f.open(QIODevice::WriteOnly)) {
                err << "Soubor " << csv << " nelze zapsat.\n";
                return 1;
            }
            // The CSV is written as UTF-8 whatever --codepage says.
            f.write(csvTabulky(t).toUtf8());
            out << "Zapsáno do " << csv << ".\n";
            return 0;
        };
        auto tisk = [&](Table& data, Table* detail) {
            const int r = TiskniVyhodnoceni(k, o->druh, p, data, detail);
            // Any result other than seOk is printed with its code and gives exit 1.
            if (r != report::seOk) {
                err << "Sestavu nelze vytisknout (" << r << ").\n";
                return 1;
            }
            out << "Vytištěno do " << text << ".\n";
            return 0;
        };
        if (!o->pracovni) {
            if (o->druh == Druh::CelkoveZasoby) {
                // Total stock replaces the product filter with one built from the filter
                // expression, which stays empty when none was given.
                vyrobky.setFilter(filtrCelkovychZasob(filtr));
                vyrobky.setFiltered(true);
            }
            if (!csv.isEmpty()) return zapisCsv(vyrobky);
            if (o->druh != Druh::PoVyrobcichASkladech) return tisk(vyrobky, nullptr);
            Table zasoby(*db, QStringLiteral("Sklady\\SklZas"));
            zasoby.open();
            // The stock table is ordered by product and warehouse and linked to the current
            // product, so the detail holds that product's warehouse records. The link is removed
            // once printing ends.
            zasoby.setIndexFieldNames(QStringLiteral("Cis_Vyr;Cis_Sklad"));
            zasoby.setMaster(&vyrobky, QStringLiteral("Cis_vyr"), QStringLiteral("Cis_Vyr"));
            const int r = tisk(vyrobky, &zasoby);
            zasoby.setMaster(nullptr, QString(), QString());
            return r;
        }
        // Ledger-based evaluations need the ledger's index; without it the run stops with exit 1
        // before any work table is built.
        if (o->ledger && !ledgerMaIndex(*db)) {
            err << QString::fromUtf16(kChybiIndexLedgeru) << '\n';
            return 1;
        }
        std::unique_ptr<PracovniTabulka> prac =
            naplnPracovniTabulku(*db, o->druh, pohledTabulky(vyrobky), p);
        // A null work table ends the run with exit 1 and no further message here.
        if (!prac) return 1;
        // t reads the work table at its address. prac is declared before t, so the work table
        // outlives the Table reading it.
        Table t(*db, prac->adresa());
        t.open();
        nastavPoradi(t, o->druh, p);
        return csv.isEmpty() ? tisk(t, nullptr) : zapisCsv(t);
    } catch (const StorageError& e) {
        err << "Chyba: " << e.message() << '\n';
        return 1;
    } catch (const DivisionByZero&) {
        // A division by zero anywhere in the evaluation ends the run with its own message and exit
        // 1.
        err << QString::fromUtf16(kDeleniNulou) << '\n';
        return 1;
    }
}

} // namespace brix::admin
