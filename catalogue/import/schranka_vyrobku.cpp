/*
 * Moves one product between its table row, a fixed 496-byte clipboard record, a short text and the
 * row of a product being inserted. The kTexty and kCastky tables give each value's field name,
 * byte offset and member pointer. Every conversion loops over them, so writing and reading share
 * one layout; five small values sit at fixed offsets of their own. zVyrobku fills the struct from
 * the table's current row, ZaznamSchrankyVyrobku and CtiSchrankuVyrobku write and read the record,
 * and VlozDoVyrobku writes the struct into the table, checking the order code and the supplier
 * with queries.
 */
#include "schranka_vyrobku.h"

#include "codec.h"
#include "query.h"
#include "table.h"
#include "util/text_utils.h"

#include <QtEndian>

#include <array>

namespace brix {

namespace {

// The record's layout: where each value lies, in the order of the record.
struct Text {
    const char* pole;
    // Offset of the length byte; the text itself starts one byte later. For example, Nazev has its
    // length at 128 and up to 40 bytes at 129–168, so NazCizJaz can start at 169.
    int offset;
    int delka; // the buffer after the length byte
    // The member that every loop in this file reads or writes for this entry, so one table row
    // serves all four conversions.
    QString SchrankaVyrobku::*hodnota;
};
struct Castka {
    // A name with no field in the table reads as a default Decimal and is skipped on write.
    const char* pole;
    // Start of eight little-endian bytes holding the Decimal's raw value. DPH takes 240–247, so
    // the flag at kSlevaEUR can sit at 248.
    int offset;
    Decimal SchrankaVyrobku::*hodnota;
};

using S = SchrankaVyrobku;

// clang-format off
const std::array<Text, 20> kTexty{{
    {"Cis_vyr", 0, 15, &S::Cis_vyr},         {"ObjCis", 16, 15, &S::ObjCis},
    {"Kod_Ozn2", 32, 15, &S::Kod_Ozn2},      {"Kod_Ozn3", 48, 15, &S::Kod_Ozn3},
    {"EAN13", 64, 15, &S::EAN13},            {"SKP", 80, 15, &S::SKP},
    {"Cis_CelSaz", 96, 15, &S::Cis_CelSaz},  {"Obj_Cis_Dod", 112, 15, &S::Obj_Cis_Dod},
    {"Nazev", 128, 40, &S::Nazev},           {"NazCizJaz", 169, 40, &S::NazCizJaz},
    {"Kod_Ozn1", 210, 20, &S::Kod_Ozn1},     {"Druh_Pol", 231, 1, &S::Druh_Pol},
    {"Druh_Komplet", 233, 1, &S::Druh_Komplet},
    {"Obj_Mn", 416, 10, &S::Obj_Mn},         {"DruhMn", 427, 10, &S::DruhMn},
    {"Baleni_dod", 438, 10, &S::Baleni_dod}, {"Kod_Meny", 449, 10, &S::Kod_Meny},
    {"Cis_Sklad", 460, 10, &S::Cis_Sklad},   {"Ozn_Nap", 471, 10, &S::Ozn_Nap},
    {"Cis_Rada", 482, 10, &S::Cis_Rada},
}};
const std::array<Castka, 20> kCastky{{
    {"DPH", 240, &S::DPH},
    {"Vaha", 264, &S::Vaha},           {"MinZas", 272, &S::MinZas},
    {"CenaZa", 280, &S::CenaZa},       {"NC_MnRab1", 288, &S::NC_MnRab1},
    {"NC_Rab1", 296, &S::NC_Rab1},     {"PC_MnRab1", 304, &S::PC_MnRab1},
    {"PC_Rab1", 312, &S::PC_Rab1},     {"Pc_MnRab2", 320, &S::Pc_MnRab2},
    {"PC_Rab2", 328, &S::PC_Rab2},     {"PC_MnRab3", 336, &S::PC_MnRab3},
    {"PC_Rab3", 344, &S::PC_Rab3},     {"NC_Netto", 352, &S::NC_Netto},
    {"NC_Zahr", 360, &S::NC_Zahr},     {"Min_Marze", 368, &S::Min_Marze},
    {"PC_Min", 376, &S::PC_Min},       {"Kalk_Prir", 384, &S::Kalk_Prir},
    {"PC_Zakl", 392, &S::PC_Zakl},     {"MO_Marze", 400, &S::MO_Marze},
    {"MO_Cena", 408, &S::MO_Cena},
}};
// clang-format on
constexpr int kSlevaEUR = 248, kRabSkp = 250, kVynskup = 252, kFirmy = 256, kFaktor = 260;

// A field the table lacks and a null field both give an empty string, so a record built from a
// table without a column carries an empty text there.
QString text(Table& t, const char* pole) {
    const int i = t.fieldIndex(QString::fromLatin1(pole));
    if (i < 0) return {};
    const Field f = t.field(i);
    if (f.isNull()) return {};
    // A number field (the product number) is its whole number, never "12,0".
    return isNumericKind(f.kind()) ? QString::number(f.asInteger()) : f.asString();
}

// Unlike text(), a null field is not checked here; it goes to asDecimal as it is.
Decimal castka(Table& t, const char* pole) {
    const int i = t.fieldIndex(QString::fromLatin1(pole));
    return i < 0 ? Decimal() : t.field(i).asDecimal();
}

// A missing field gives 0; callers narrow the result to 16 or 32 bits.
qint64 cele(Table& t, const char* pole) {
    const int i = t.fieldIndex(QString::fromLatin1(pole));
    return i < 0 ? 0 : t.field(i).asInteger();
}

// Fields the table lacks are skipped silently, so a paste into a table with fewer columns writes
// only those it has.
void nastav(Table& t, const char* pole, const QVariant& v) {
    const int i = t.fieldIndex(QString::fromLatin1(pole));
    if (i >= 0) t.field(i).setValue(v);
}

} // namespace

SchrankaVyrobku SchrankaVyrobku::zVyrobku(Table& vyrobky) {
    SchrankaVyrobku v;
    for (const Text& p : kTexty)
        v.*p.hodnota = text(vyrobky, p.pole);
    for (const Castka& p : kCastky)
        v.*p.hodnota = castka(vyrobky, p.pole);
    // False when the table has no Sleva_EUR field, rather than an error.
    v.Sleva_EUR = vyrobky.hasField(QStringLiteral("Sleva_EUR")) &&
                  vyrobky.field(QStringLiteral("Sleva_EUR")).asBoolean();
    // The casts narrow to the record's widths; a stored value outside qint16 or qint32 does not
    // keep its value.
    v.Cis_RabSkp = qint16(cele(vyrobky, "Cis_RabSkp"));
    v.PC_Vynskup = qint16(cele(vyrobky, "PC_Vynskup"));
    v.Cis_Firmy = qint32(cele(vyrobky, "Cis_Firmy"));
    v.Faktor_Bal = qint32(cele(vyrobky, "Faktor_Bal"));
    return v;
}

QByteArray ZaznamSchrankyVyrobku(const SchrankaVyrobku& v) {
    // Zero-filled, so unused bytes and the unused tail of each text buffer stay zero.
    QByteArray out(kDelkaSchrankyVyrobku, '\0');
    char* d = out.data();
    for (const Text& p : kTexty) {
        // The encoded bytes are cut to the buffer. A 50-byte name writes length 40 at 128 and
        // bytes 129–168, so a text never runs into the next entry.
        const QByteArray t = encode(v.*p.hodnota).left(p.delka);
        d[p.offset] = char(t.size());
        std::copy(t.begin(), t.end(), d + p.offset + 1);
    }
    for (const Castka& p : kCastky)
        qToLittleEndian<qint64>((v.*p.hodnota).raw(), d + p.offset);
    d[kSlevaEUR] = v.Sleva_EUR ? 1 : 0;
    qToLittleEndian<qint16>(v.Cis_RabSkp, d + kRabSkp);
    qToLittleEndian<qint16>(v.PC_Vynskup, d + kVynskup);
    qToLittleEndian<qint32>(v.Cis_Firmy, d + kFirmy);
    qToLittleEndian<qint32>(v.Faktor_Bal, d + kFaktor);
    return out;
}

QString TextSchrankyVyrobku(const SchrankaVyrobku& v) {
    const QString crlf = QStringLiteral("\r\n");
    return v.Cis_vyr + crlf + v.ObjCis + crlf + v.Nazev + crlf + v.Kod_Ozn1 + QStringLiteral("  ") +
           v.Kod_Ozn2 + crlf + v.PC_Zakl.toShortString() + crlf + v.MO_Cena.toShortString();
}

std::optional<SchrankaVyrobku> CtiSchrankuVyrobku(const QByteArray& data) {
    // Checked before any indexing: every offset below is inside 496 bytes only when the size is
    // exact.
    if (data.size() != kDelkaSchrankyVyrobku) return std::nullopt;
    const char* d = data.constData();
    SchrankaVyrobku v;
    for (const Text& p : kTexty) {
        // The length byte is clamped to the buffer. A byte of 255 on a 15-byte field reads just 15
        // bytes and never crosses into the next entry.
        const int delka = std::min<int>(static_cast<unsigned char>(d[p.offset]), p.delka);
        v.*p.hodnota = OrizniVpravo(decode(QByteArrayView(d + p.offset + 1, delka)));
    }
    for (const Castka& p : kCastky)
        v.*p.hodnota = Decimal::fromRaw(qFromLittleEndian<qint64>(d + p.offset));
    v.Sleva_EUR = d[kSlevaEUR] != 0;
    v.Cis_RabSkp = qFromLittleEndian<qint16>(d + kRabSkp);
    v.PC_Vynskup = qFromLittleEndian<qint16>(d + kVynskup);
    v.Cis_Firmy = qFromLittleEndian<qint32>(d + kFirmy);
    v.Faktor_Bal = qFromLittleEndian<qint32>(d + kFaktor);
    return v;
}

QString ObjCisObsazeno(const QString& objCis) {
    return QStringLiteral("Objednací číslo %1 již má jiný výrobek, nebylo převzato").arg(objCis);
}

VysledekVlozeni VlozDoVyrobku(Table& vyrobky, const SchrankaVyrobku& v) {
    VysledekVlozeni r;
    Database& db = vyrobky.database();
    for (const Text& p : kTexty) {
        const QString pole = QString::fromLatin1(p.pole);
        // The new product keeps its own number and series.
        if (pole == QLatin1String("Cis_vyr") || pole == QLatin1String("Cis_Rada")) continue;
        // An empty order code is written without a query.
        if (pole == QLatin1String("ObjCis") && !v.ObjCis.isEmpty()) {
            // Counts every product already holding this code. A hit leaves the field as the user
            // had it, sets the flag and adds a message; the loop then goes on.
            Query q(db, QStringLiteral("SELECT count(*) AS Pocet FROM Ciselnik\\Vyrobky WHERE "
                                       "ObjCis = :OBJCIS"));
            q.setParam(QStringLiteral("OBJCIS"), v.ObjCis);
            q.open();
            if (q.field(QStringLiteral("Pocet")).asInteger() > 0) {
                r.objCisPrevzato = false;
                r.zpravy << ObjCisObsazeno(v.ObjCis);
                continue;
            }
        }
        nastav(vyrobky, p.pole, v.*p.hodnota);
    }
    for (const Castka& p : kCastky)
        nastav(vyrobky, p.pole, (v.*p.hodnota).toDouble());
    nastav(vyrobky, "Sleva_EUR", v.Sleva_EUR);
    nastav(vyrobky, "Cis_RabSkp", v.Cis_RabSkp);
    nastav(vyrobky, "PC_Vynskup", v.PC_Vynskup);
    nastav(vyrobky, "Cis_Firmy", v.Cis_Firmy);
    nastav(vyrobky, "Faktor_Bal", v.Faktor_Bal);
    // The supplier number is already written above whatever this finds; the count only sets the
    // flag and adds a message.
    Query f(db, QStringLiteral("SELECT count(*) AS Pocet FROM Ciselnik\\Firmy WHERE Cis_firmy = "
                               ":FIRMA"));
    f.setParam(QStringLiteral("FIRMA"), v.Cis_Firmy);
    f.open();
    if (f.field(QStringLiteral("Pocet")).asInteger() == 0) {
        r.dodavatelNalezen = false;
        r.zpravy << QString::fromUtf16(kNenalezenDodavatel);
    }
    return r;
}

} // namespace brix
