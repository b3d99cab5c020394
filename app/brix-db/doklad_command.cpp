#include "doklad_command.h"

#include "ceny_datacis.h"
#include "console.h"
#include "csv.h"
#include "database.h"
#include "datacis.h"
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
    Button messageBox(const MessageBox& box) override {
        if ((box.buttons & Button::Yes) &&
            box.text == sklad::textPohybu(sklad::ZpravaPohybu::OtazkaUzavreni))
            return Button::Yes;
        return ConsolePlatform::messageBox(box);
    }
};

// The data root with its settings, the data module with the families' rules, the platform.
struct Prostredi {
    explicit Prostredi(const QString& koren, QTextStream& err)
        : platforma([&err](const QString& radek) {
              err << radek << '\n';
              err.flush();
          }),
          pouzij(platforma), db(Database::open(koren, {.create = false})) {
        nactiNastaveni(db->root(), nastaveniProgramu());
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

int cislo(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n <= 0)
        throw Pouziti{QStringLiteral("Číslo dokladu \"%1\" není kladné celé číslo.").arg(text)};
    return n;
}

// ---- nacti

struct Polozka {
    int radek = 0;
    QString klic;
    Decimal mnozstvi;
    std::optional<Decimal> cena;
};

struct PoleHlavicky {
    int radek = 0;
    QString pole;
    QString hodnota;
};

// The lines of the file: the header's fields, then the items. False with the message (naming
// the line) when a line is not one of them.
bool ctiSoubor(const QString& text, const Table& hlavicka, const QString& soubor,
               std::vector<PoleHlavicky>* pole, std::vector<Polozka>* polozky, QString* chyba) {
    const QStringList radky = text.split(QLatin1Char('\n'));
    for (int i = 0; i < radky.size(); ++i) {
        QString r = radky[i];
        if (r.endsWith(QLatin1Char('\r'))) r.chop(1);
        if (i == 0 && r.startsWith(QChar(0xFEFF))) r.remove(0, 1);
        if (r.trimmed().isEmpty()) continue;
        const int cisloRadku = i + 1;
        const auto spatne = [&](const QString& co) {
            *chyba = QStringLiteral("%1, řádek %2: %3").arg(soubor).arg(cisloRadku).arg(co);
            return false;
        };
        const qsizetype rovnase = r.indexOf(QLatin1Char('='));
        const qsizetype strednik = r.indexOf(QLatin1Char(';'));
        if (rovnase > 0 && (strednik < 0 || rovnase < strednik)) {
            if (!polozky->empty())
                return spatne(QStringLiteral("pole hlavičky patří před položky."));
            const QString nazev = r.left(rovnase).trimmed();
            if (hlavicka.fieldIndex(nazev) < 0)
                return spatne(QStringLiteral("hlavička nemá pole %1.").arg(nazev));
            pole->push_back({cisloRadku, nazev, r.mid(rovnase + 1).trimmed()});
            continue;
        }
        const QStringList casti = r.split(QLatin1Char(';'));
        const std::optional<Decimal> q =
            casti.size() >= 2 ? Decimal::parse(casti[1].trimmed()) : std::nullopt;
        std::optional<Decimal> cena;
        if (casti.size() == 3) cena = Decimal::parse(casti[2].trimmed());
        if (casti.size() < 2 || casti.size() > 3 || casti[0].trimmed().isEmpty() || !q ||
            (casti.size() == 3 && !cena))
            return spatne(QStringLiteral("očekává se klíč výrobku;množství[;cena]."));
        polozky->push_back({cisloRadku, casti[0].trimmed(), *q, cena});
    }
    if (polozky->empty()) {
        *chyba = QStringLiteral("%1: soubor nemá žádnou položku.").arg(soubor);
        return false;
    }
    return true;
}

int nacti(Prostredi& p, const doklad::Rodina& rodina, const QString& soubor, QTextStream& out,
          QTextStream& err) {
    QFile f(soubor);
    if (!f.open(QIODevice::ReadOnly)) {
        err << "Soubor " << soubor << " nelze otevřít.\n";
        return 1;
    }
    TDataCis& dm = *p.dm;
    CenyDataCis ceny(dm);
    VyberVyrobkuBezVolby vyber(dm);
    const sklad::NastaveniPohybu posilani = sklad::NastaveniPohybuBehu();
    doklad::RizeniDokladu r(dm, rodina, ceny, vyber, nastaveniProgramu(), posilani);
    std::vector<PoleHlavicky> pole;
    std::vector<Polozka> polozky;
    QString chyba;
    if (!ctiSoubor(QString::fromUtf8(f.readAll()), r.hlavicka(), soubor, &pole, &polozky, &chyba)) {
        err << chyba << '\n' << "Ze souboru nebylo uloženo nic.\n";
        return 1;
    }
    for (const Polozka& x : polozky)
        if (!ceny.vyrobekDleKlice(x.klic)) {
            err << soubor << ", řádek " << x.radek << ": výrobek " << x.klic
                << " není v evidenci výrobků.\n"
                << "Ze souboru nebylo uloženo nic.\n";
            return 1;
        }

    // The whole document is one transaction: whatever stops it leaves nothing.
    Database::Transaction tr(*p.db);
    for (Table* t : {&r.hlavicka(), &r.polozky(), dm.TableVyr, dm.TableCisUctu})
        if (t && !t->active()) t->open();
    r.setVychoziDruh(r.prvniDruh());
    r.ZalozHlavicku(QString());
    Table& h = r.hlavicka();
    const auto nastavPole = [&](const PoleHlavicky& x) {
        try {
            h.field(x.pole).setString(x.hodnota);
        } catch (const StorageError& e) {
            err << soubor << ", řádek " << x.radek << ": " << e.message() << '\n';
            return false;
        }
        return true;
    };
    for (const PoleHlavicky& x : pole)
        if (!nastavPole(x)) {
            err << "Ze souboru nebylo uloženo nic.\n";
            return 1;
        }
    // A family without a number series numbers after its last document.
    if (h.field(QStringLiteral("CIS_UCTU")).isNull()) {
        Table vsechny(*p.db, rodina.hlavicka);
        vsechny.open();
        vsechny.last();
        h.field(QStringLiteral("CIS_UCTU"))
            .setInteger(vsechny.hasRecord()
                            ? sklad::cisloPole(vsechny, QStringLiteral("CIS_UCTU")) + 1
                            : 1);
    }
    if (!r.NovaHlavicka()) {
        err << "Ze souboru nebylo uloženo nic.\n";
        return 1;
    }
    // The header takes its warehouse as the form does; what the file names stays its own.
    const QString& poleSkladu = r.vlastnosti().poleSkladuHlavicky;
    for (const PoleHlavicky& x : pole)
        if (!r.vlastnosti().poleSkladu.empty() &&
            x.pole.compare(poleSkladu, Qt::CaseInsensitive) == 0 && !r.PrenosSkladu(x.hodnota)) {
            err << soubor << ", řádek " << x.radek << ": sklad " << x.hodnota
                << " neexistuje.\nZe souboru nebylo uloženo nic.\n";
            return 1;
        }
    for (const PoleHlavicky& x : pole)
        if (x.pole.compare(QLatin1String("CIS_UCTU"), Qt::CaseInsensitive) != 0 && !nastavPole(x))
            return 1;
    if (!r.NastavZaokrouhleni()) {
        err << "Ze souboru nebylo uloženo nic.\n";
        return 1;
    }
    int porCis = 0;
    for (const Polozka& x : polozky) {
        ++porCis;
        const auto zastav = [&] {
            err << soubor << ", řádek " << x.radek << ": položku nelze uložit.\n"
                << "Ze souboru nebylo uloženo nic.\n";
            return 1;
        };
        if (r.KeyPressPorCis(porCis) != doklad::RizeniDokladu::PorCisVysledek::Nova ||
            !r.NactiVyrobek(x.klic, true))
            return zastav();
        r.vstupDoMnozstvi();
        doklad::PoleVstupu vstup = r.poleZPolozky();
        vstup.nastav(QStringLiteral("Mnozstvi"), x.mnozstvi.toShortString());
        r.opustenoPole(QStringLiteral("Mnozstvi"), vstup);
        if (x.cena)
            for (const QString& polePolozky : r.polaCeny()) {
                vstup = r.poleZPolozky();
                vstup.nastav(polePolozky, x.cena->toShortString());
                r.opustenoPole(polePolozky, vstup);
            }
        if (!r.ClickUlozPol(r.poleZPolozky())) return zastav();
    }
    if (!r.UlozDoklad() || !r.KontrolaHlavicky()) {
        err << "Ze souboru nebylo uloženo nic.\n";
        return 1;
    }
    tr.commit();
    out << sklad::cisloPole(h, QStringLiteral("CIS_UCTU")) << '\n';
    return 0;
}

// ---- uzavri, storno

int uzavri(Prostredi& p, const doklad::Rodina& rodina, int c, QTextStream& out) {
    if (!rodina.sklad) {
        p.platforma.messageBox(
            {caption::Upozorneni, sklad::textPohybu(sklad::ZpravaPohybu::BezUzavreni)});
        return 1;
    }
    sklad::UzavreniDokladu u(*p.dm, rodina, sklad::NastaveniPohybuBehu());
    if (!u.uzavri(c)) return 1;
    out << "Doklad " << c << " uzavřen.";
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
    volby.CBOprSklPol = false;
    if (meze.size() == 2) {
        volby.od = datum(meze[0]);
        volby.do_ = datum(meze[1]);
    } else if (!meze.isEmpty()) {
        throw Pouziti{};
    }
    Table h(*p.db, rodina.hlavicka);
    h.open();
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
        if (n.Popis_Chyby.startsWith(kontrola::texty::Filtr)) continue;
        out << csvLine({n.HlKlicVyr, n.Popis_Chyby, n.Spat_Hodn, n.Spr_Hodn}) << "\r\n";
        ++nalezu;
    }
    return nalezu ? 1 : 0;
}

} // namespace

int runDokladCommand(const QStringList& a, QTextStream& out, QTextStream& err) {
    try {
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
            const int c = cislo(zbytek[0]);
            Prostredi p(a[0], err);
            return uzavri(p, *rodina, c, out);
        }
        if (akce == QLatin1String("storno") && zbytek.size() == 1) {
            const int c = cislo(zbytek[0]);
            Prostredi p(a[0], err);
            return storno(p, *rodina, c, out);
        }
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
