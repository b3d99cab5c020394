/*
 * Copies the chosen partner and its currency into the header of a purchase document. PrenosFirmy
 * does the main work. It copies fields from the data module's current partner, then the currency,
 * passing it through ExitMena when the rate follows the currency. Next it copies the payment terms
 * from the Skonto list and the accounting unit, and then marks the header as changed. ExitFirma
 * finds the partner by name and then hands over to PrenosFirmy. Every write goes through nastav,
 * which skips fields the target table does not have, so the same routine serves families whose
 * headers differ.
 */
#include "dodavatel.h"

#include "ceny_datacis.h"
#include "datacis.h"
#include "platform.h"
#include "rizeni_dokladu.h"
#include "rodina.h"
#include "table.h"
#include "titulky.h"
#include "util/text_utils.h"
#include "zasoby.h"

#include <QDateTime>

namespace brix::doklad {

namespace {

void nastav(Table& t, const QString& pole, const QVariant& hodnota) {
    const int i = t.fieldIndex(pole);
    if (i >= 0) t.setFieldValue(i, hodnota);
}

// When the source field is missing, the target field is left as it was, not cleared.
void kopiruj(Table& cil, const QString& poleCile, const Table& zdroj, const QString& poleZdroje) {
    const int i = zdroj.fieldIndex(poleZdroje);
    if (i >= 0) nastav(cil, poleCile, zdroj.fieldValue(i));
}

// Writes need the header in edit or insert state; callers call edit() only when this is false.
bool upravovana(const Table& t) {
    return t.state() == TableState::Edit || t.state() == TableState::Insert;
}

QDate datum(const Table& t, const QString& pole) {
    const int i = t.fieldIndex(pole);
    // A missing field gives an invalid date, and the callers treat an invalid date as no date at
    // all.
    return i < 0 ? QDate() : t.fieldValue(i).toDateTime().date();
}

// The partner's payment terms: the due date and the days and discount of the terms.
void platebniPodminky(RizeniDokladu& r, const Table& firma) {
    Table& h = r.hlavicka();
    Table skonto(r.dm().database(), QStringLiteral("Ciselnik\\Skonto"));
    skonto.open();
    const int kod = int(sklad::cisloPole(firma, QStringLiteral("PC_Skonto")));
    // An unknown terms code leaves the due date, the day count and the discount exactly as they
    // were.
    if (!skonto.findKey({kod})) return;
    const qint64 dni = sklad::cisloPole(skonto, QStringLiteral("Splatnost"));
    const QDate vystaveni = datum(h, r.rodina().poleVystaveni);
    // The due date is the issue date plus Splatnost days, at midnight. For example, an issue date
    // of the 1st with 14 days gives the 15th at 00:00. With no valid issue date, only the day
    // count and the discount are copied.
    if (vystaveni.isValid())
        nastav(h, QStringLiteral("Dat_Splatnost"), QDateTime(vystaveni.addDays(dni), QTime(0, 0)));
    nastav(h, QStringLiteral("Splatnost"), dni);
    kopiruj(h, QStringLiteral("Skonto_dni"), skonto, QStringLiteral("Skonto_dni"));
    kopiruj(h, QStringLiteral("Skonto_pr"), skonto, QStringLiteral("Skonto_pr"));
}

// The partner itself when it is an accounting unit, else the first partner of its IČO that is.
void ucetniJednotka(RizeniDokladu& r, const Table& firma) {
    Table& h = r.hlavicka();
    auto jeJednotka = [](const Table& f) {
        return f.fieldValue(f.fieldIndex(QStringLiteral("Uc_jednotka"))).toBool();
    };
    auto prevezmi = [&h](const Table& f) {
        kopiruj(h, QStringLiteral("UcJedn_Cis"), f, QStringLiteral("Cis_firmy"));
        kopiruj(h, QStringLiteral("UcJedn_Naz1"), f, QStringLiteral("Nazev"));
        kopiruj(h, QStringLiteral("UcJedn_Naz2"), f, QStringLiteral("Jmeno"));
        kopiruj(h, QStringLiteral("UcJedn_Ulice"), f, QStringLiteral("Ulice"));
        kopiruj(h, QStringLiteral("UcJedn_Mesto"), f, QStringLiteral("Mesto"));
        kopiruj(h, QStringLiteral("UcJedn_PSC"), f, QStringLiteral("PSC"));
    };
    if (jeJednotka(firma)) {
        prevezmi(firma);
        return;
    }
    // An empty IČO would make the range below cover every partner without an IČO, so the search
    // stops here instead.
    const QString ico = OrizniVpravo(sklad::textPole(firma, QStringLiteral("ICO"))).trimmed();
    if (ico.isEmpty()) return;
    Table firmy(r.dm().database(), QStringLiteral("Ciselnik\\Firmy"));
    firmy.setIndexName(QStringLiteral("ICOF"));
    firmy.open();
    // Setting the range on the ICOF index with the same start and end limits the scan to partners
    // with exactly this IČO. The first one flagged as a unit wins; if none is flagged, the unit
    // fields stay unchanged.
    firmy.setRange({ico}, {ico});
    for (firmy.first(); !firmy.eof() && firmy.hasRecord(); firmy.next())
        if (jeJednotka(firmy)) {
            prevezmi(firmy);
            return;
        }
}

} // namespace

QString TextChybiKurs(const QString& kod, const QDate& datum) {
    return QStringLiteral("Měna %1 nemá k datu %2 platný kurz, ceny v ní nelze přepočítat")
        .arg(kod, datum.toString(QStringLiteral("d.M.yyyy")));
}

void PrenosFirmy(RizeniDokladu& r) {
    const std::optional<PrenosDodavatele>& d = r.rodina().vstup.dodavatel;
    Table* fir = r.dm().TableFir;
    // With no transfer trait, no partner table or no current partner, nothing is touched, not even
    // the header's edit state.
    if (!d || !fir || !fir->hasRecord()) return;
    Table& h = r.hlavicka();
    if (!upravovana(h)) h.edit();
    const Table& f = *fir;
    kopiruj(h, QStringLiteral("Nazev"), f, QStringLiteral("Nazev"));
    kopiruj(h, QStringLiteral("Cis_Firmy"), f, QStringLiteral("Cis_firmy"));
    for (const char* pole : {"Jmeno", "Ulice", "Mesto", "PSC", "ICO", "DIC"})
        kopiruj(h, QString::fromLatin1(pole), f, QString::fromLatin1(pole));
    kopiruj(h, QStringLiteral("Telefon1"), f, QStringLiteral("Tlf1"));
    kopiruj(h, QStringLiteral("UCET"), f, QStringLiteral("Bank_Ucet"));
    kopiruj(h, QStringLiteral("Sm_Kod"), f, QStringLiteral("Bank_Kod"));
    kopiruj(h, QStringLiteral("Zpus_Pl"), f, QStringLiteral("Zpus_platby"));
    // The currency is copied unless the family copies it only when foreign currencies are on and
    // they are off.
    if (!d->menaJenSeZahrMenami || r.nastaveni().ZahrMeny) {
        const QString mena = sklad::textPole(f, QStringLiteral("Kod_Meny")).trimmed();
        nastav(h, d->poleMeny, mena);
        // A false result from ExitMena is ignored here. A partner currency that is not in the list
        // keeps the code just written, and Kurs is not changed.
        if (d->kursZMeny) ExitMena(r, mena);
    }
    platebniPodminky(r, f);
    ucetniJednotka(r, f);
    r.setHlavickaZmenena();
}

bool ExitFirma(RizeniDokladu& r, const QString& nazev) {
    if (!r.dm().NajdiFirmu(nazev)) return false;
    PrenosFirmy(r);
    return true;
}

bool ExitMena(RizeniDokladu& r, const QString& kod) {
    const std::optional<PrenosDodavatele>& d = r.rodina().vstup.dodavatel;
    // Families without the trait are never changed, and every code is accepted for them.
    if (!d) return true;
    Table& h = r.hlavicka();
    if (!upravovana(h)) h.edit();
    const QString k = kod.trimmed();
    if (k.isEmpty()) {
        nastav(h, d->poleMeny, QString());
        // An empty code means the home currency, so the rate becomes 1 where the rate follows the
        // currency.
        if (d->kursZMeny) nastav(h, QStringLiteral("Kurs"), 1);
        return true;
    }
    Table meny(r.dm().database(), QStringLiteral("Ciselnik\\Meny"));
    meny.setIndexName(QStringLiteral("KodMeny"));
    meny.open();
    LocateOptions o;
    o.caseInsensitive = true;
    // The search ignores case, so "eur" finds "EUR". The list's spelling is what gets stored in
    // the header.
    if (!meny.locate(QStringLiteral("KOD_Meny"), {k}, o)) return false;
    const QString spravne = sklad::textPole(meny, QStringLiteral("KOD_Meny")).trimmed();
    nastav(h, d->poleMeny, spravne);
    if (!d->kursZMeny) return true;
    // The rate is taken at the date of supply, not the date of issue. An invalid date is passed on
    // unchanged.
    const QDate plneni = datum(h, r.rodina().polePlneni);
    const std::optional<KursMeny> kurs = r.ceny().kurs(spravne, plneni);
    // A missing rate, or a zero coefficient or rate, would make the conversion meaningless. In
    // that case only the warning is shown and Kurs keeps its value. The result is still true,
    // because the code itself is valid.
    if (!kurs || kurs->Koef.isZero() || kurs->Kurs.isZero()) {
        Platform::current().warning(TextChybiKurs(spravne, plneni), caption::Upozorneni);
        return true;
    }
    // Kurs is the home value of one unit. For example, if 1 unit converts to 25.10 in home
    // currency, Kurs becomes 25.10, stored as a double.
    nastav(h, QStringLiteral("Kurs"),
           r.ceny().PrevodNaTuzemskou(spravne, Decimal(1), plneni).toDouble());
    return true;
}

} // namespace brix::doklad
