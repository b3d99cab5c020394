#pragma once
// The clipboard record of one product, "CF_VUZVyr", with its plain-text form, in the style of
// the partner's record "CF_VUZ" (catalogue/firmy/firmy.h): two running copies of the program
// hand a product from one to the other through the clipboard.
//
// The record is 496 bytes, little-endian: each text a length byte and a zero-filled buffer of
// Windows-1250 characters (a longer value cut to its buffer), amounts and rates 64-bit whole
// numbers of ten-thousandths, a few small numbers of 16 or 32 bits, every unused byte zero.
//
// Promises: reading never reads past the record, whatever its length bytes say; data of another
// length is no record. A paste writes only into a product being inserted, keeps its number and
// series, and never gives it an order code another product has.

#include "decimal.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace brix {

class Table;
class Database;

inline constexpr char kFormatSchrankyVyrobku[] = "CF_VUZVyr";
inline constexpr int kDelkaSchrankyVyrobku = 496;

struct SchrankaVyrobku {
    // Texts, as stored.
    QString Cis_vyr, ObjCis, Kod_Ozn2, Kod_Ozn3, EAN13, SKP, Cis_CelSaz, Obj_Cis_Dod, Nazev,
        NazCizJaz, Kod_Ozn1, Druh_Pol, Druh_Komplet, Obj_Mn, DruhMn, Baleni_dod, Kod_Meny,
        Cis_Sklad, Ozn_Nap, Cis_Rada;
    Decimal DPH;
    bool Sleva_EUR = false;
    qint16 Cis_RabSkp = 0, PC_Vynskup = 0;
    qint32 Cis_Firmy = 0, Faktor_Bal = 0;
    Decimal Vaha, MinZas, CenaZa, NC_MnRab1, NC_Rab1, PC_MnRab1, PC_Rab1, Pc_MnRab2, PC_Rab2,
        PC_MnRab3, PC_Rab3, NC_Netto, NC_Zahr, Min_Marze, PC_Min, Kalk_Prir, PC_Zakl, MO_Marze,
        MO_Cena;

    friend bool operator==(const SchrankaVyrobku&, const SchrankaVyrobku&) = default;

    // The current product of `vyrobky` (its number as text; a blank number field 0).
    static SchrankaVyrobku zVyrobku(Table& vyrobky);
};

QByteArray ZaznamSchrankyVyrobku(const SchrankaVyrobku& v);
// Cis_vyr, ObjCis, Nazev, Kod_Ozn1 + two blanks + Kod_Ozn2, PC_Zakl, MO_Cena (decimal comma),
// lines ending CR LF.
QString TextSchrankyVyrobku(const SchrankaVyrobku& v);
// The values of a record; nullopt unless the data is exactly one record long. A length byte
// larger than its buffer counts as the buffer's size; trailing blanks and zero bytes go.
std::optional<SchrankaVyrobku> CtiSchrankuVyrobku(const QByteArray& data);

// "Vložit za schránky do výrobku" into the product `vyrobky` is inserting: every value of the
// record but the number and the series. The order code only when no other product has it;
// the supplier is written as the record has it and said when "Firmy" does not know him.
struct VysledekVlozeni {
    bool objCisPrevzato = true;
    bool dodavatelNalezen = true;
    QStringList zpravy; // what the user is told, in order
};
VysledekVlozeni VlozDoVyrobku(Table& vyrobky, const SchrankaVyrobku& v);

inline constexpr char16_t kVkladaniJenPriVlozeni[] =
    u"Kopírovat objekt lze prozatím pouze při vkládání nového výrobku";
inline constexpr char16_t kNenalezenDodavatel[] = u"Nenalezen dodavatel";
// "Objednací číslo <code> již má jiný výrobek, nebylo převzato".
QString ObjCisObsazeno(const QString& objCis);

} // namespace brix
