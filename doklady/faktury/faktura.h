#pragma once
// An issued or advance invoice as its payment code and its electronic form read it: the header
// (with the customer completed from the partner), the items with their surcharges and the EAN of
// their products, and the invoice's totals per VAT rate.
//
// Promises:
// - The totals are what the items give: per whole-number rate the sum of the line amounts and
//   its VAT by the system's rule (DPHZakladu: raised to the next 0.10), in the currency the
//   sums of the foreign line amounts and their VAT to the cent. The payable amount in CZK is the
//   header's total (what the printed invoice asks); the rounding is the difference, so that
//   lines + VAT + rounding = payable to the haléř. In the currency nothing is rounded.
// - A text line (TEXT set, no amount) carries only its text; it is not a line of the totals.
// - Reading changes nothing and keeps no cursor anybody sees.

#include "decimal.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace brix {
class Database;
}

namespace brix::faktura {

// A surcharge of an item (the excise duty contained in its price).
struct Prirazka {
    QString druh;  // Druh_Prir: "SD" excise duty
    QString popis; // Popis
    Decimal mnozstvi, jCena, cCena;
    bool zobrazit = false; // Zobrazeni
};

struct PolozkaFaktury {
    int porCis = 0;
    bool text = false; // TEXT
    qint64 cisVyr = 0;
    QString objCis, nazev, druhMn, poznamka;
    QString ean; // the product's EAN13, empty without one
    Decimal mnozstvi;
    std::optional<Decimal> sazba; // DPH in per cent; none when blank
    Decimal pcNetto, pcNettoC, faktor, cenaCizi, cenaCiziC;
    std::vector<Prirazka> prirazky;
    // A line that only carries its text.
    bool jenText() const { return text && pcNettoC.isZero() && cenaCiziC.isZero(); }
    // The whole-number rate its totals take (the rate's whole part), 0 without a rate.
    int celaSazba() const;
};

// The customer as the invoice names him.
struct Odberatel {
    qint64 cislo = 0; // CIS_FIRMY
    QString ico, dic, nazev, jmeno, ulice, mesto, psc, telefon, email;
};

struct Faktura {
    qint64 cislo = 0;       // CIS_UCTU
    QString druhFa;         // "FV" invoice, "FZ" advance invoice (blank: "FV")
    QString stav;           // STAV
    QString uuid;           // the identifier of its electronic form, blank until one is exported
    QDate vystaveni;        // DAT_VYSTAV
    QDate plneni;           // DAT_PLN
    QDate splatnost;        // DAT_SPLATN
    QString kodMeny;        // KOD_MENY, blank for the home currency
    Decimal kurs;           // KURS: CZK of one unit of the currency
    Decimal cenaCelk;       // CENA_CELK, the total to pay in CZK
    Decimal zaplaceno;      // ZAPLACENO, paid so far in CZK
    bool zaplacena = false; // PLATBA
    QString zpusobPlatby;   // ZPUS_PL
    QString oznObj;         // OZN_OBJ, the customer's order
    QDate datumObj;         // Datum_Obj
    qint64 cisDoklad = 0;   // CIS_DOKLAD, the delivery note it was made from
    Odberatel odberatel;
    std::vector<PolozkaFaktury> polozky;

    bool zalohova() const {
        return druhFa.trimmed().compare(QLatin1String("FZ"), Qt::CaseInsensitive) == 0;
    }
    // Invoiced in a currency other than CZK.
    bool vCiziMene() const;
    // The currency of its amounts: KOD_MENY in capitals, "CZK" when blank.
    QString mena() const;
    // "Faktura 2024015", "Zálohová faktura 7".
    QString popis() const;
};

struct SazbaSouhrnu {
    int sazba = 0;
    Decimal zaklad, dph;         // CZK
    Decimal zakladCizi, dphCizi; // in the currency (zero for a CZK invoice)
};

struct SouhrnFaktury {
    std::vector<SazbaSouhrnu> sazby; // ascending rates, each rate once
    Decimal zaklad, dph, zaokrouhleni, celkem;
    Decimal zakladCizi, dphCizi, celkemCizi;
};

// The totals of the invoice's lines (every item that is not only text).
SouhrnFaktury Souhrn(const Faktura& f);

// An amount to the cent, halves away from zero.
Decimal NaSetiny(Decimal x);

// Reads invoices by their number; made once for many (the export of a period).
class CteniFaktur {
public:
    explicit CteniFaktur(Database& db);
    ~CteniFaktur();
    CteniFaktur(const CteniFaktur&) = delete;
    CteniFaktur& operator=(const CteniFaktur&) = delete;

    // The invoice of the number with its items, surcharges and the EAN of their products;
    // nullopt when there is none.
    std::optional<Faktura> nacti(qint64 cislo);
    // The numbers of the invoices issued from `od` to `do_` (DAT_VYSTAV, both included), in
    // order.
    std::vector<qint64> cislaZaObdobi(const QDate& od, const QDate& do_);

private:
    struct Data;
    std::unique_ptr<Data> d_;
};

} // namespace brix::faktura
