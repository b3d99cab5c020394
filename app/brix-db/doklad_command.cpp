/*
 * Runs the doklad subcommands: runDokladCommand finds the family by name and checks the action's
 * words, and only then builds a Prostredi, which opens the root, loads the settings, makes the
 * TDataCis and installs the families' rules. nacti, uzavri, storno and kontroluj then work through
 * that Prostredi. PrikazovaPlatforma, installed by Prostredi, sends the messages to the error
 * output and answers the closing question itself. Pouziti marks a wrong command line with exit 2;
 * a StorageError exits 1.
 */
#include "doklad_command.h"

#include "ceny_datacis.h"
#include "console.h"
#include "csv.h"
#include "database.h"
#include "datacis.h"
#include "nacteni_dokladu.h"
#include "pravidla_dokladu.h"
#include "rodina.h"
#include "table.h"
#include "util/nastaveni.h"
#include "uzavreni.h"
#include "vyber_vyrobku.h"

#include <QDate>
#include <QFile>

namespace brix::admin {

namespace {

// Printed after every Pouziti, with its text first when it has one.
const char* kPouziti = "Použití:\n"
                       "  brix-db doklad ROOT RODINA nacti SOUBOR.csv\n"
                       "  brix-db doklad ROOT RODINA uzavri ČÍSLO\n"
                       "  brix-db doklad ROOT RODINA storno ČÍSLO\n"
                       "  brix-db doklad ROOT RODINA kontrola [OD DO]\n"
                       "Soubor dokladu: řádky hlavičky \"pole=hodnota\", pak položky "
                       "\"klíč;množství[;cena]\".\n";

struct Pouziti {
    QString text;
};

// The platform of the commands: every box a line on the error output, the closing question
// answered by the command itself, every other question No (a finding stops the closing).
class PrikazovaPlatforma : public ConsolePlatform {
public:
    using ConsolePlatform::ConsolePlatform;
    // Yes is returned only when the box offers a Yes button and its text equals the closing
    // question exactly; everything else goes to ConsolePlatform.
    Button messageBox(const MessageBox& box) override {
        if ((box.buttons & Button::Yes) &&
            box.text == sklad::textPohybu(sklad::ZpravaPohybu::OtazkaUzavreni))
            return Button::Yes;
        return ConsolePlatform::messageBox(box);
    }
};

// The data root with its settings, the data module with the families' rules, the platform.
struct Prostredi {
    // The members are initialized in declaration order: platforma, then pouzij on it, then db, so
    // the platform is in place before the database opens; err is captured by reference and must
    // outlive the object.
    explicit Prostredi(const QString& koren, QTextStream& err)
        : platforma([&err](const QString& radek) {
              err << radek << '\n';
              err.flush();
          }),
          pouzij(platforma), db(Database::open(koren, {.create = false})) {
        nactiNastaveni(db->root(), nastaveniProgramu());
        // The Nast_Pr table is read into nastaveniTabulky before the data module is created.
        Table nast(*db, QStringLiteral("Nastaven\\Nast_Pr"));
        nastaveniTabulky() = nactiNastaveniTabulky(nast);
        dm = std::make_unique<TDataCis>(*db);
        doklad::InstalujPravidlaDokladu(*dm, sklad::NastaveniPohybuBehu);
    }
    PrikazovaPlatforma platforma;
    ScopedPlatform pouzij;
    std::unique_ptr<Database> db;
    std::unique_ptr<TDataCis> dm;
};

// "12" and " 7 " are accepted; "0", "-3" and "x" throw Pouziti, and the caller exits 2.
int cislo(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n <= 0)
        throw Pouziti{QStringLiteral("Číslo dokladu \"%1\" není kladné celé číslo.").arg(text)};
    return n;
}

// ---- nacti

int nacti(Prostredi& p, const doklad::Rodina& rodina, const QString& soubor, QTextStream& out,
          QTextStream& err) {
    QFile f(soubor);
    if (!f.open(QIODevice::ReadOnly)) {
        err << "Soubor " << soubor << " nelze otevřít.\n";
        return 1;
    }
    const doklad::VysledekNacteni v =
        doklad::NactiDoklad(*p.dm, rodina, QString::fromUtf8(f.readAll()), soubor);
    // No number means the document was refused, and v.chyba says why.
    if (!v.cislo) {
        err << v.chyba << '\n';
        return 1;
    }
    out << v.cislo << '\n';
    return 0;
}

// ---- uzavri, storno

int uzavri(Prostredi& p, const doklad::Rodina& rodina, int c, QTextStream& out) {
    // A family without sklad has nothing to close: the message goes through the platform and the
    // command exits 1.
    if (!rodina.sklad) {
        p.platforma.messageBox(
            {caption::Upozorneni, sklad::textPohybu(sklad::ZpravaPohybu::BezUzavreni)});
        return 1;
    }
    sklad::UzavreniDokladu u(*p.dm, rodina, sklad::NastaveniPohybuBehu());
    if (!u.uzavri(c)) return 1;
    out << "Doklad " << c << " uzavřen.";
    // A zero cisloNavazneho means no follow-up document was made.
    if (u.posledni().cisloNavazneho)
        out << " Navazující doklad " << u.posledni().cisloNavazneho << '.';
    out << '\n';
    return 0;
}

int storno(Prostredi& p, const doklad::Rodina& rodina, int c, QTextStream& out) {
    if (!rodina.sklad) {
        p.platforma.messageBox(
            {caption::Upozorneni, sklad::textPohybu(sklad::ZpravaPohybu::BezStorna)});
        return 1;
    }
    sklad::UzavreniDokladu u(*p.dm, rodina, sklad::NastaveniPohybuBehu());
    if (!u.stornuj(c)) return 1;
    out << "Doklad " << c << " stornován.\n";
    return 0;
}

// ---- kontrola

QDate datum(const QString& text) {
    // Unlike the date parser of the other commands, an invalid date throws Pouziti here, giving
    // exit 2.
    QDate d = QDate::fromString(text, QStringLiteral("d.M.yyyy"));
    if (!d.isValid()) d = QDate::fromString(text, Qt::ISODate);
    if (!d.isValid()) throw Pouziti{QStringLiteral("Neplatné datum %1").arg(text)};
    return d;
}

// The check over the family's documents as the register's boxes stand, without repairs; the
// findings as CSV. Exit 1 when there is one.
int kontroluj(Prostredi& p, const doklad::Rodina& rodina, const QStringList& meze, QTextStream& out,
              QTextStream& err) {
    kontrola::VolbyKontroly volby = kontrola::CtiVolbyKontroly(p.db->root());
    // Set false whatever the saved options say.
    volby.CBOprSklPol = false;
    // Zero or two bounds are accepted; one or three words are a usage error.
    if (meze.size() == 2) {
        volby.od = datum(meze[0]);
        volby.do_ = datum(meze[1]);
    } else if (!meze.isEmpty()) {
        throw Pouziti{};
    }
    Table h(*p.db, rodina.hlavicka);
    h.open();
    // When the family defines patri, only the header records it accepts are checked.
    if (rodina.patri) {
        h.setFilterCallback([&rodina](Table& t) { return rodina.patri(t); });
        h.setFiltered(true);
    }
    const kontrola::VysledekBehu v = kontrola::SpustKontrolu(
        *p.dm, h, rodina.kontrola, volby, nastaveniProgramu(), sklad::NastaveniPohybuBehu());
    if (!v.ok()) {
        err << "Chyba: " << v.chyba << '\n';
        return 1;
    }
    out << csvLine({"HlKlicVyr", "Popis_Chyby", "Spat_Hodn", "Spr_Hodn"}) << "\r\n";
    int nalezu = 0;
    for (const kontrola::Nalez& n : kontrola::NalezyKontroly(*p.dm)) {
        // Findings whose text starts with texty::Filtr are neither printed nor counted.
        if (n.Popis_Chyby.startsWith(kontrola::texty::Filtr)) continue;
        out << csvLine({n.HlKlicVyr, n.Popis_Chyby, n.Spat_Hodn, n.Spr_Hodn}) << "\r\n";
        ++nalezu;
    }
    return nalezu ? 1 : 0;
}

} // namespace

int runDokladCommand(const QStringList& a, QTextStream& out, QTextStream& err) {
    try {
        // The root, the family and the action are the minimum.
        if (a.size() < 3) throw Pouziti{};
        const doklad::Rodina* rodina = doklad::rodinaPodleNazvu(a[1]);
        if (!rodina) {
            QStringList nazvy;
            for (const doklad::Rodina* r : doklad::rodiny())
                nazvy << r->nazev;
            throw Pouziti{QStringLiteral("Neznámá rodina dokladů \"%1\" (%2).")
                              .arg(a[1], nazvy.join(QStringLiteral(", ")))};
        }
        const QString akce = a[2];
        const QStringList zbytek = a.mid(3);
        if (akce == QLatin1String("nacti") && zbytek.size() == 1) {
            Prostredi p(a[0], err);
            return nacti(p, *rodina, zbytek[0], out, err);
        }
        if (akce == QLatin1String("uzavri") && zbytek.size() == 1) {
            // The number is checked before Prostredi is built, so a bad number never opens the
            // database.
            const int c = cislo(zbytek[0]);
            Prostredi p(a[0], err);
            return uzavri(p, *rodina, c, out);
        }
        if (akce == QLatin1String("storno") && zbytek.size() == 1) {
            const int c = cislo(zbytek[0]);
            Prostredi p(a[0], err);
            return storno(p, *rodina, c, out);
        }
        // kontrola takes any number of words; kontroluj checks them itself.
        if (akce == QLatin1String("kontrola")) {
            Prostredi p(a[0], err);
            return kontroluj(p, *rodina, zbytek, out, err);
        }
        throw Pouziti{};
    } catch (const Pouziti& u) {
        if (!u.text.isEmpty()) err << u.text << '\n';
        err << kPouziti;
        return 2;
    } catch (const StorageError& e) {
        err << "Chyba: " << e.message() << '\n';
        return 1;
    }
}

} // namespace brix::admin
