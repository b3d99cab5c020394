/*
 * Turns a text into one new saved document by driving the entry controller the way a user at the
 * form would. ctiSoubor first parses the whole text into header fields and items. nacti then
 * checks every product key before it opens a transaction, builds and numbers the header, moves it
 * to the warehouse the file names, enters each item through the field-leave handlers and saves.
 * Every stop returns 0 before the commit. Messages gather in one QTextStream over the result's
 * text, and NactiDoklad drops them once a number comes back.
 */
#include "nacteni_dokladu.h"

#include "ceny_datacis.h"
#include "database.h"
#include "datacis.h"
#include "pravidla_dokladu.h"
#include "rizeni_dokladu.h"
#include "rodina.h"
#include "table.h"
#include "util/nastaveni.h"
#include "vyber_vyrobku.h"

#include <QTextStream>

#include <optional>
#include <vector>

namespace brix::doklad {

namespace {

// One item line: its 1-based line number for messages, the product key, the quantity and an
// optional price that, when given, goes into each of the item's price fields.
struct Polozka {
    int radek = 0;
    QString klic;
    Decimal mnozstvi;
    std::optional<Decimal> cena;
};

// One "pole=hodnota" line with its 1-based line number; ctiSoubor accepts it only for a field the
// header table has.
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
        // Line numbers count blank lines too (i + 1), so a message points at the line as an editor
        // shows it. A '\r' of CRLF endings is chopped, and a byte-order mark is removed only from
        // the start of the first line.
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
        // A header line needs '=' after at least one character and before any ';'. So
        // "Poznamka=a;b" is a header field, while "A1;2=3" is an item whose quantity "2=3" fails
        // to parse, and "=5" is an item line with one part.
        if (rovnase > 0 && (strednik < 0 || rovnase < strednik)) {
            if (!polozky->empty())
                return spatne(QStringLiteral("pole hlavičky patří před položky."));
            const QString nazev = r.left(rovnase).trimmed();
            if (hlavicka.fieldIndex(nazev) < 0)
                return spatne(QStringLiteral("hlavička nemá pole %1.").arg(nazev));
            pole->push_back({cisloRadku, nazev, r.mid(rovnase + 1).trimmed()});
            continue;
        }
        // Items take two or three ';' parts: "A12;3" has no price, "A12;3;15.50" has price 15.50.
        // A fourth part, an empty key or a number that does not parse stops the whole text.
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
    // A text with header fields but no items is refused, so nacti never gets an empty item list.
    if (polozky->empty()) {
        *chyba = QStringLiteral("%1: soubor nemá žádnou položku.").arg(soubor);
        return false;
    }
    return true;
}

int nacti(TDataCis& dm, const Rodina& rodina, const QString& text, const QString& soubor,
          QTextStream& err) {
    CenyDataCis ceny(dm);
    VyberVyrobkuBezVolby vyber(dm);
    const sklad::NastaveniPohybu posilani = sklad::NastaveniPohybuBehu();
    RizeniDokladu r(dm, rodina, ceny, vyber, nastaveniProgramu(), posilani);
    std::vector<PoleHlavicky> pole;
    std::vector<Polozka> polozky;
    QString chyba;
    if (!ctiSoubor(text, r.hlavicka(), soubor, &pole, &polozky, &chyba)) {
        err << chyba << '\n' << "Ze souboru nebylo uloženo nic.\n";
        return 0;
    }
    // Every key is looked up before the transaction starts, so an unknown product stops the load
    // before anything is written.
    for (const Polozka& x : polozky)
        if (!ceny.vyrobekDleKlice(x.klic)) {
            err << soubor << ", řádek " << x.radek << ": výrobek " << x.klic
                << " není v evidenci výrobků.\n"
                << "Ze souboru nebylo uloženo nic.\n";
            return 0;
        }

    // The whole document is one transaction: whatever stops it leaves nothing.
    Database::Transaction tr(dm.database());
    for (Table* t : {&r.hlavicka(), &r.polozky(), dm.TableVyr, dm.TableCisUctu})
        if (t && !t->active()) t->open();
    // The new header is founded with the controller's first document type as its default type.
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
            return 0;
        }
    // A family without a number series numbers after its last document.
    if (h.field(QStringLiteral("CIS_UCTU")).isNull()) {
        Table vsechny(dm.database(), rodina.hlavicka);
        vsechny.open();
        vsechny.last();
        h.field(QStringLiteral("CIS_UCTU"))
            .setInteger(vsechny.hasRecord()
                            ? sklad::cisloPole(vsechny, QStringLiteral("CIS_UCTU")) + 1
                            : 1);
    }
    if (!r.NovaHlavicka()) {
        err << "Ze souboru nebylo uloženo nic.\n";
        return 0;
    }
    // The header takes its warehouse as the form does; what the file names stays its own.
    const QString& poleSkladu = r.vlastnosti().poleSkladuHlavicky;
    // A warehouse move runs only for a family whose properties list warehouse fields, and only for
    // the file line naming the header's warehouse field, compared case-insensitively.
    for (const PoleHlavicky& x : pole)
        if (!r.vlastnosti().poleSkladu.empty() &&
            x.pole.compare(poleSkladu, Qt::CaseInsensitive) == 0 && !r.PrenosSkladu(x.hodnota)) {
            err << soubor << ", řádek " << x.radek << ": sklad " << x.hodnota
                << " neexistuje.\nZe souboru nebylo uloženo nic.\n";
            return 0;
        }
    // CIS_UCTU is left out of this second pass because the number was settled before NovaHlavicka.
    for (const PoleHlavicky& x : pole)
        if (x.pole.compare(QLatin1String("CIS_UCTU"), Qt::CaseInsensitive) != 0 && !nastavPole(x))
            return 0;
    if (!r.NastavZaokrouhleni()) {
        err << "Ze souboru nebylo uloženo nic.\n";
        return 0;
    }
    // Each item gets the next position number, starting at 1. KeyPressPorCis must treat it as a
    // new item, and NactiVyrobek must find the key, or the line stops the load.
    int porCis = 0;
    for (const Polozka& x : polozky) {
        ++porCis;
        const auto zastav = [&] {
            err << soubor << ", řádek " << x.radek << ": položku nelze uložit.\n"
                << "Ze souboru nebylo uloženo nic.\n";
            return 0;
        };
        if (r.KeyPressPorCis(porCis) != RizeniDokladu::PorCisVysledek::Nova ||
            !r.NactiVyrobek(x.klic, true))
            return zastav();
        r.vstupDoMnozstvi();
        // The quantity goes in as if typed and the field left, so the controller prices the line
        // as the form would. The item fields are read again before each price field because
        // leaving one field can recompute others.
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
    // The document save and then the header check must both succeed before the commit; the
    // returned number is read from the saved header.
    if (!r.UlozDoklad() || !r.KontrolaHlavicky()) {
        err << "Ze souboru nebylo uloženo nic.\n";
        return 0;
    }
    tr.commit();
    return int(sklad::cisloPole(h, QStringLiteral("CIS_UCTU")));
}

} // namespace

VysledekNacteni NactiDoklad(TDataCis& dm, const Rodina& rodina, const QString& text,
                            const QString& soubor) {
    VysledekNacteni v;
    QTextStream err(&v.chyba);
    v.cislo = nacti(dm, rodina, text, soubor, err);
    err.flush();
    // Text written during a run that returned a number is discarded. Trimming removes the trailing
    // newline, so chyba ends with the last message.
    if (v.cislo) v.chyba.clear();
    v.chyba = v.chyba.trimmed();
    return v;
}

} // namespace brix::doklad
