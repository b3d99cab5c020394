/*
 * Turns a supplier's ISDOC file into a new open goods-received document. CtiIsdoc checks the file
 * against the schema, then reads it element by element, matching each element's slash-joined path
 * to fill a DokladIsdoc with its lines. importuj finds the supplier and each line's product by
 * cursor lookups. Inside one transaction it takes a free document number, posts the header, posts
 * the items and the check-table rows, and then writes the header totals summed from the items
 * before committing. ImportIsdocDodavky turns a StorageError from that work into the result's
 * message.
 */
#include "isdoc_import.h"

#include "database.h"
#include "datacis.h"
#include "hlavicka.h"
#include "isdoc_schema.h"
#include "number_series.h"
#include "pending_edits.h"
#include "rodina.h"
#include "rodiny.h"
#include "table.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

namespace brix::faktura {

namespace {

const QString kKontrola = QStringLiteral("Ciselnik\\Kontrola");

// Trims the text and parses it; text that is empty or does not parse gives a default Decimal
// instead of failing the read.
Decimal cislo(const QString& s) {
    return Decimal::parse(s.trimmed()).value_or(Decimal());
}

// Only codes of exactly 8 or 13 digits count, so "8594001234567" passes and a 12-digit code does
// not; codes that fail are still tried as order codes.
bool jeEan(const QString& kod) {
    if (kod.size() != 8 && kod.size() != 13) return false;
    for (QChar c : kod)
        if (!c.isDigit()) return false;
    return true;
}

// A text cut to the field's length.
QString nejvyse(const QString& s, int delka) {
    return s.size() > delka ? s.left(delka) : s;
}

// Skips fields the table lacks and empty values, so an empty text never overwrites a field's
// default.
void nastav(Table& t, const QString& pole, const QString& hodnota) {
    const int i = t.fieldIndex(pole);
    if (i >= 0 && !hodnota.isEmpty()) t.field(pole).setString(hodnota);
}

// Unlike the text overload, a zero value is still written.
void nastav(Table& t, const QString& pole, Decimal hodnota) {
    if (t.fieldIndex(pole) >= 0) t.field(pole).setDecimal(hodnota);
}

// Invalid dates, such as a date the file left out, are skipped; valid ones are stored as midnight.
void nastav(Table& t, const QString& pole, const QDate& hodnota) {
    if (t.fieldIndex(pole) >= 0 && hodnota.isValid())
        t.setFieldValue(t.fieldIndex(pole), QDateTime(hodnota, QTime(0, 0)));
}

// The first kind of goods received (Druhy_uctu of type "3"); empty without one.
QString druhDodavky(Database& db) {
    // The range on the account type limits the cursor to rows of that type, so first() gives the
    // first of them in index order.
    Table druhy(db, QStringLiteral("Ciselnik\\Druhy_uctu"));
    druhy.open();
    druhy.setRange({doklad::dodavka().typUctu}, {doklad::dodavka().typUctu});
    druhy.first();
    return druhy.eof() ? QString() : sklad::textPole(druhy, QStringLiteral("Druh"));
}

} // namespace

// The schema check runs before the reader, so the path matching below only ever sees documents
// that validated. `cesta` is the stack of open element names, and `text` gathers the current
// element's characters.
std::optional<DokladIsdoc> CtiIsdoc(const QByteArray& xml, QString* chyba) {
    if (QString c = ChybaSchematuIsdoc(xml); !c.isEmpty()) {
        if (chyba) *chyba = QStringLiteral("Soubor neodpovídá schématu ISDOC, %1").arg(c);
        return std::nullopt;
    }
    DokladIsdoc d;
    // Both rates start at 1, so a file without rates gives a rate of 1.
    Decimal kurs(1), refKurs(1);
    QXmlStreamReader r(xml);
    QStringList cesta;
    QString text;
    const QString dodavatel = QStringLiteral("Invoice/AccountingSupplierParty/Party/");
    const QString radek = QStringLiteral("Invoice/InvoiceLines/InvoiceLine/");
    const QString platba = QStringLiteral("Invoice/PaymentMeans/Payment/Details/");
    // Only the first Payment's details are kept; this turns false when that Payment element
    // closes.
    bool prvniPlatba = true;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement:
            cesta << r.name().toString();
            text.clear();
            // A line starts with quantity 1, so a line without InvoicedQuantity keeps 1. The line
            // fields that follow always go to the last line added here.
            if (cesta.join(u'/') == QLatin1String("Invoice/InvoiceLines/InvoiceLine")) {
                d.radky.emplace_back();
                d.radky.back().mnozstvi = Decimal(1);
            } else if (cesta.join(u'/') == radek + QLatin1String("InvoicedQuantity")) {
                d.radky.back().jednotka =
                    r.attributes().value(QLatin1String("unitCode")).toString().trimmed();
            }
            break;
        // The reader may split one text into several chunks, so they are appended; clearing at
        // start and end keeps each element's own text.
        case QXmlStreamReader::Characters:
            text += r.text();
            break;
        case QXmlStreamReader::EndElement: {
            const QString p = cesta.join(u'/');
            const QString t = text.trimmed();
            if (p == QLatin1String("Invoice/DocumentType"))
                d.druh = t.toInt();
            else if (p == QLatin1String("Invoice/ID"))
                d.cislo = t;
            else if (p == QLatin1String("Invoice/UUID"))
                d.uuid = t;
            else if (p == QLatin1String("Invoice/IssueDate"))
                d.vystaveni = QDate::fromString(t, Qt::ISODate);
            else if (p == QLatin1String("Invoice/TaxPointDate"))
                d.plneni = QDate::fromString(t, Qt::ISODate);
            else if (p == QLatin1String("Invoice/ForeignCurrencyCode"))
                d.mena = t.toUpper();
            else if (p == QLatin1String("Invoice/CurrRate"))
                kurs = cislo(t);
            else if (p == QLatin1String("Invoice/RefCurrRate"))
                refKurs = cislo(t);
            else if (p == dodavatel + QLatin1String("PartyIdentification/ID"))
                d.ico = t;
            else if (p == dodavatel + QLatin1String("PartyName/Name"))
                d.nazev = t;
            else if (p == dodavatel + QLatin1String("PostalAddress/StreetName"))
                d.ulice = t;
            else if (p == dodavatel + QLatin1String("PostalAddress/BuildingNumber")) {
                // Depends on StreetName closing first, as the schema orders them: "Dlouhá" then
                // "12" gives "Dlouhá 12".
                if (!t.isEmpty()) d.ulice += u' ' + t;
            } else if (p == dodavatel + QLatin1String("PostalAddress/CityName"))
                d.mesto = t;
            else if (p == dodavatel + QLatin1String("PostalAddress/PostalZone"))
                d.psc = t;
            else if (p == dodavatel + QLatin1String("PartyTaxScheme/CompanyID")) {
                // A party may have several tax schemes; the first CompanyID wins.
                if (d.dic.isEmpty()) d.dic = t;
            } else if (p == dodavatel + QLatin1String("Contact/Telephone"))
                d.telefon = t;
            else if (p == QLatin1String("Invoice/LegalMonetaryTotal/PayableAmount"))
                d.celkem = cislo(t);
            else if (prvniPlatba && p == platba + QLatin1String("PaymentDueDate"))
                d.splatnost = QDate::fromString(t, Qt::ISODate);
            else if (prvniPlatba && p == platba + QLatin1String("ID"))
                d.ucet = t;
            else if (prvniPlatba && p == platba + QLatin1String("BankCode"))
                d.kodBanky = t;
            else if (prvniPlatba && p == platba + QLatin1String("VariableSymbol"))
                d.variabilniSymbol = t;
            else if (p == QLatin1String("Invoice/PaymentMeans/Payment"))
                prvniPlatba = false;
            else if (p.startsWith(radek) && !d.radky.empty()) {
                // Everything below InvoiceLine/ is matched on the path relative to the line.
                RadekIsdoc& l = d.radky.back();
                const QString pole = p.mid(radek.size());
                if (pole == QLatin1String("ID"))
                    l.id = t;
                else if (pole == QLatin1String("InvoicedQuantity"))
                    l.mnozstvi = cislo(t);
                else if (pole == QLatin1String("LineExtensionAmount"))
                    l.zaklad = cislo(t);
                else if (pole == QLatin1String("LineExtensionAmountCurr"))
                    l.zakladCizi = cislo(t);
                else if (pole == QLatin1String("UnitPrice"))
                    l.jednotkova = cislo(t);
                else if (pole == QLatin1String("ClassifiedTaxCategory/Percent"))
                    l.sazba = cislo(t);
                else if (pole == QLatin1String("Item/Description"))
                    l.nazev = t;
                else if (pole.startsWith(QLatin1String("Item/")) &&
                         pole.endsWith(QLatin1String("ItemIdentification/ID")) && !t.isEmpty() &&
                         !pole.contains(QLatin1String("Buyers")))
                    l.kody << t;
            }
            // The path is popped only after matching, so `p` held the closing element's full path.
            cesta.removeLast();
            text.clear();
            break;
        }
        default:
            break;
        }
    }
    if (r.hasError()) {
        if (chyba)
            *chyba = QStringLiteral("Soubor ISDOC nelze přečíst, řádek %1: %2")
                         .arg(r.lineNumber())
                         .arg(r.errorString());
        return std::nullopt;
    }
    // The rate is CurrRate per RefCurrRate units: 25.10 and 1 give 25.10, and 2510 and 100 also
    // give 25.10. Without a currency, or with a zero reference rate, it is 1.
    d.kurs = d.mena.isEmpty() || refKurs.isZero() ? Decimal(1) : kurs / refKurs;
    if (d.mena == QLatin1String("CZK")) d.mena.clear();
    return d;
}

namespace {

// Reading the file is done before any table is opened; each refusal returns before the transaction
// starts, so nothing is written.
VysledekImportuIsdoc importuj(TDataCis& dm, const QString& soubor, NesparovaneRadky nesparovane,
                              qint64 dodavatel) {
    VysledekImportuIsdoc out;
    QFile f(soubor);
    if (!f.open(QIODevice::ReadOnly)) {
        out.chyba = QStringLiteral("Soubor \"%1\" nelze otevřít: %2")
                        .arg(QDir::toNativeSeparators(soubor), f.errorString());
        return out;
    }
    QString chyba;
    const std::optional<DokladIsdoc> d = CtiIsdoc(f.readAll(), &chyba);
    if (!d) {
        out.chyba = chyba;
        return out;
    }
    Database& db = dm.database();
    const sklad::RodinaDokladu& rodina = *doklad::dodavka().sklad;

    // The supplier: the user's choice, else the partner of the IČO.
    Table firmy(db, QStringLiteral("Ciselnik\\Firmy"));
    firmy.open();
    // A user's choice is looked up by partner number, otherwise by IČO; an empty IČO is never
    // searched. A successful locate leaves `firmy` on that partner, and the header fields below
    // are copied from it.
    const bool nalezen = dodavatel != 0
                             ? firmy.locate(QStringLiteral("Cis_firmy"), {dodavatel})
                             : !d->ico.isEmpty() && firmy.locate(QStringLiteral("ICO"), {d->ico});
    if (!nalezen) {
        out.chyba = dodavatel != 0
                        ? QStringLiteral("Dodavatel číslo %1 neexistuje.").arg(dodavatel)
                        : QStringLiteral("Dodavatel s IČO %1 není v adresáři firem, vyberte ho.")
                              .arg(d->ico.isEmpty() ? QStringLiteral("(bez IČO)") : d->ico);
        return out;
    }

    Table vyrobky(db, QStringLiteral("Ciselnik\\Vyrobky"));
    vyrobky.open();
    // Two passes: first an EAN among all codes, then any code as an order code. With codes
    // {"ABC-1", "8594001234567"} the second code matches by EAN before "ABC-1" is tried. A match
    // leaves `vyrobky` on the product that the item fields read.
    auto najdi = [&](const RadekIsdoc& l) {
        for (const QString& k : l.kody)
            if (jeEan(k) && vyrobky.locate(QStringLiteral("EAN13"), {k})) return true;
        for (const QString& k : l.kody)
            if (vyrobky.locate(QStringLiteral("ObjCis"), {k})) return true;
        return false;
    };

    // The shared cursors of the data module are used so that the module sees the new rows; any
    // closed one is opened here.
    Table& hlav = TDataCis::sdilena(dm.TableHlaDLP, rodina.hlavicka);
    Table& pol = TDataCis::sdilena(dm.TablePolDLP, rodina.polozky);
    Table& rady = TDataCis::sdilena(dm.TableCisUctu, QStringLiteral("Ciselnik\\CisUctu"));
    for (Table* t : {&hlav, &pol, &rady})
        if (!t->active()) t->open();
    // A separate header cursor, refreshed inside the transaction, lets VolneCisloUctu skip numbers
    // already stored.
    Table existujici(db, rodina.hlavicka);
    existujici.open();
    Table kontrola(db, kKontrola);
    kontrola.open();
    Table sklady(db, QStringLiteral("Ciselnik\\Sklady"));
    sklady.open();
    sklady.first();
    // The first warehouse goes on the header and on every item; it is empty when there is none.
    const QString sklad =
        sklady.eof() ? QString() : sklad::textPole(sklady, QStringLiteral("Cis_Sklad"));
    const QString druh = druhDodavky(db);
    const PopisDokladu& popis = *doklad::dodavka().ceny;

    // A failure rolls the document back and leaves the shared cursors as stored.
    CancelPendingEdits zrus{&hlav, &pol};
    Database::Transaction tr(db);
    existujici.refresh();
    const qint64 cisloDokladu = VolneCisloUctu(rady, doklad::dodavka().typUctu, druh, &existujici);
    // A number of zero or less means there is no series for the type; the return comes before the
    // commit.
    if (cisloDokladu <= 0) {
        out.chyba = QStringLiteral("Číselná řada dokladů typu %1 neexistuje.")
                        .arg(doklad::dodavka().typUctu);
        return out;
    }
    // The header is posted before the items so they can refer to its number; its totals are filled
    // in once all items are summed.
    hlav.insert();
    hlav.field(QStringLiteral("CIS_UCTU")).setInteger(cisloDokladu);
    hlav.field(QStringLiteral("STAV")).setString(QStringLiteral("0"));
    nastav(hlav, QStringLiteral("DRUH"), druh);
    nastav(hlav, QStringLiteral("Druh_Ceny"), QStringLiteral("NC"));
    nastav(hlav, QStringLiteral("Cis_Sklad"), sklad);
    nastav(hlav, QStringLiteral("Dat_Vystaveni"), d->vystaveni);
    // The date of supply falls back to the issue date.
    nastav(hlav, QStringLiteral("Dat_Plneni"), d->plneni.isValid() ? d->plneni : d->vystaveni);
    nastav(hlav, QStringLiteral("Dat_Splatnost"), d->splatnost);
    hlav.field(QStringLiteral("Cis_Firmy"))
        .setInteger(sklad::cisloPole(firmy, QStringLiteral("Cis_firmy")));
    for (const char* pole : {"Nazev", "Jmeno", "Ulice", "Mesto", "PSC", "ICO", "DIC"})
        nastav(hlav, QString::fromLatin1(pole), sklad::textPole(firmy, QString::fromLatin1(pole)));
    nastav(hlav, QStringLiteral("Telefon1"), sklad::textPole(firmy, QStringLiteral("Tlf1")));
    // The file's account and bank code where it gives them, else the partner's.
    nastav(
        hlav, QStringLiteral("UCET"),
        nejvyse(d->ucet.isEmpty() ? sklad::textPole(firmy, QStringLiteral("Bank_Ucet")) : d->ucet,
                20));
    // Values are cut to the field widths: an account of 24 characters keeps its first 20, and a
    // bank code keeps 6.
    nastav(hlav, QStringLiteral("Sm_Kod"),
           nejvyse(d->kodBanky.isEmpty() ? sklad::textPole(firmy, QStringLiteral("Bank_Kod"))
                                         : d->kodBanky,
                   6));
    // The supplier's invoice number, cut to 12, is the variable symbol; the text "ISDOC " plus the
    // number is cut to 60.
    nastav(hlav, QStringLiteral("Var_Symbol"), nejvyse(d->cislo, 12));
    nastav(hlav, QStringLiteral("Text"), nejvyse(QStringLiteral("ISDOC %1").arg(d->cislo), 60));
    hlav.field(QStringLiteral("Platba")).setBoolean(false);
    if (!d->mena.isEmpty()) {
        nastav(hlav, QStringLiteral("Kod_Meny"), d->mena);
        nastav(hlav, QStringLiteral("Kurs"), d->kurs);
    } else {
        // An invoice without a currency gets a rate of 1 and no currency code.
        nastav(hlav, QStringLiteral("Kurs"), Decimal(1));
    }
    hlav.post();

    // Only product lines are added to the sum; text lines never reach it.
    SoucetDokladu soucet(popis);
    int porCis = 0;
    // `porCis` rises only for lines actually posted, so item numbers have no gaps when lines are
    // left out.
    for (const RadekIsdoc& l : d->radky) {
        const bool vyrobek = najdi(l);
        // An unmatched line is reported and recorded in the check table whichever choice was made;
        // only Vynechat then skips it.
        if (!vyrobek) {
            const QString kod = l.kody.value(0);
            out.nesparovane << QStringLiteral("řádek %1: %2%3")
                                   .arg(l.id, l.nazev,
                                        kod.isEmpty() ? QString()
                                                      : QStringLiteral(" (%1)").arg(kod));
            kontrola.insert();
            // The code is cut to 15 for the key and 20 for the value, and the description to 80.
            kontrola.field(QStringLiteral("HlKlicVyr")).setString(nejvyse(kod, 15));
            kontrola.field(QStringLiteral("Popis_Chyby"))
                .setString(nejvyse(QStringLiteral("Faktura %1, řádek %2: výrobek nenalezen, %3")
                                       .arg(d->cislo, l.id, l.nazev),
                                   80));
            kontrola.field(QStringLiteral("Spat_Hodn")).setString(nejvyse(kod, 20));
            kontrola.post();
            if (nesparovane == NesparovaneRadky::Vynechat) continue;
        }
        pol.insert();
        pol.field(QStringLiteral("CIS_UCTU")).setInteger(cisloDokladu);
        pol.field(QStringLiteral("PorCis")).setInteger(++porCis);
        nastav(pol, QStringLiteral("Cis_Sklad"), sklad);
        nastav(pol, QStringLiteral("Stav"), QStringLiteral("P"));
        if (vyrobek) {
            pol.field(QStringLiteral("Text")).setBoolean(false);
            pol.field(QStringLiteral("Cis_Vyr"))
                .setInteger(sklad::cisloPole(vyrobky, QStringLiteral("Cis_vyr")));
            for (const char* pole : {"ObjCis", "Kod_Ozn1", "Kod_Ozn2", "Kod_Ozn3", "Druh_Pol"})
                nastav(pol, QString::fromLatin1(pole),
                       sklad::textPole(vyrobky, QString::fromLatin1(pole)));
            // The file's name and unit come first and the product's are the fallback, cut to 40
            // and 10.
            nastav(pol, QStringLiteral("Nazev"),
                   nejvyse(l.nazev.isEmpty() ? sklad::textPole(vyrobky, QStringLiteral("Nazev"))
                                             : l.nazev,
                           40));
            nastav(pol, QStringLiteral("DruhMn"),
                   nejvyse(l.jednotka.isEmpty() ? sklad::textPole(vyrobky, QStringLiteral("DruhMn"))
                                                : l.jednotka,
                           10));
            nastav(pol, QStringLiteral("Mnozstvi"), l.mnozstvi);
            nastav(pol, QStringLiteral("DPH"), l.sazba);
            nastav(pol, QStringLiteral("PC_Zakl"), l.jednotkova);
            nastav(pol, QStringLiteral("Rabat"), Decimal());
            nastav(pol, QStringLiteral("PC_Netto"), l.jednotkova);
            nastav(pol, QStringLiteral("PC_NettoC"), l.zaklad);
            // The file's prices are per unit: a factor of one.
            nastav(pol, QStringLiteral("Faktor"), Decimal(1));
            if (!d->mena.isEmpty()) {
                // The foreign unit price is the line amount divided by the quantity: 100 over 4
                // gives 25. A zero quantity gives the line amount itself.
                nastav(pol, QStringLiteral("Cena_Cizi"),
                       l.mnozstvi.isZero() ? l.zakladCizi : l.zakladCizi / l.mnozstvi);
                nastav(pol, QStringLiteral("Cena_CiziC"), l.zakladCizi);
            }
            // The CZK base, the foreign base only for an invoice in a currency, and the rate
            // truncated to an integer (21.00 gives 21).
            soucet.pridej({l.zaklad, d->mena.isEmpty() ? Decimal() : l.zakladCizi, Decimal(),
                           int(l.sazba.truncated())});
        } else {
            // A text line carries the line's name and nothing of the totals.
            pol.field(QStringLiteral("Text")).setBoolean(true);
            nastav(pol, QStringLiteral("Nazev"), nejvyse(l.nazev, 40));
        }
        pol.post();
        ++out.polozek;
    }

    // The header values are derived by the goods-received rules from the summed lines.
    const HodnotyHlavicky h = soucet.hlavicka(Decimal());
    // The header is found again by its number before it is edited; if it is not found, its totals
    // stay unwritten but the commit still happens.
    if (hlav.findKey({cisloDokladu})) {
        hlav.edit();
        const PoleHlavicky& p = popis.pole;
        const std::pair<const QString*, Decimal> hodnoty[] = {
            {&p.Zaklad0, h.Zaklad0},    {&p.DPH0, h.DPH0},       {&p.Zaklad1, h.Zaklad1},
            {&p.DPH1, h.DPH1},          {&p.Zaklad2, h.Zaklad2}, {&p.DPH2, h.DPH2},
            {&p.Zaklad, h.Zaklad},      {&p.DPH, h.DPH},         {&p.Cena_Celk, h.Cena_Celk},
            {&p.Cena_Cizi, h.Cena_Cizi}};
        // Fields that the document's description leaves empty are skipped.
        for (const auto& [pole, hodnota] : hodnoty)
            if (!pole->isEmpty()) nastav(hlav, *pole, hodnota);
        hlav.post();
    }
    // The guard is dismissed only after the commit succeeds, so an exception thrown by the commit
    // still cancels the pending edits.
    tr.commit();
    zrus.dismiss();
    // The document number is set only here, so every refused result keeps 0.
    out.cislo = cisloDokladu;
    return out;
}

} // namespace

// Only StorageError is turned into a message; any other exception reaches the caller.
VysledekImportuIsdoc ImportIsdocDodavky(TDataCis& dm, const QString& soubor,
                                        NesparovaneRadky nesparovane, qint64 dodavatel) {
    try {
        return importuj(dm, soubor, nesparovane, dodavatel);
    } catch (const StorageError& e) {
        // The transaction has rolled back: nothing of the document stays.
        VysledekImportuIsdoc out;
        out.chyba = e.message();
        return out;
    }
}

} // namespace brix::faktura
