/*
 * Implements the field readers the family descriptions share, and the summing of item fields
 * against a header's totals. Each reader looks a field up by name and treats an empty or unknown
 * name, or a null value, as empty text or 0, so descriptors may name fields a table lacks.
 * SouctyPolozek adds each item's fields in the order of its `soucty` and then compares them with
 * the header.
 */
#include "rodiny.h"

#include "util/text_utils.h"

namespace brix::sklad {

QString textSmeru(Smer smer) {
    return smer == Smer::Prijem ? QStringLiteral("P") : QStringLiteral("V");
}

Smer smerZaznamu(const RecordSource& zaznam) {
    // Only "V" after trimming and upper-casing is an issue; a blank or any other letter counts as
    // a receipt.
    return textPole(zaznam, QStringLiteral("P_V")).trimmed().toUpper() == QLatin1String("V")
               ? Smer::Vydej
               : Smer::Prijem;
}

int znamenko(Smer smer) {
    return smer == Smer::Prijem ? 1 : -1;
}

QString textPole(const RecordSource& r, const QString& pole) {
    const int i = pole.isEmpty() ? -1 : r.fieldIndex(pole);
    return i < 0 ? QString() : OrizniVpravo(displayText(r.fieldValue(i), r.fieldDef(i).kind));
}

Decimal castkaPole(const RecordSource& r, const QString& pole) {
    const int i = pole.isEmpty() ? -1 : r.fieldIndex(pole);
    if (i < 0) return Decimal();
    const QVariant v = r.fieldValue(i);
    return v.isNull() ? Decimal() : Decimal::fromDouble(v.toDouble());
}

qint64 cisloPole(const RecordSource& r, const QString& pole) {
    const int i = pole.isEmpty() ? -1 : r.fieldIndex(pole);
    if (i < 0) return 0;
    const QVariant v = r.fieldValue(i);
    // Rounded to the nearest whole number: 3.6 reads as 4.
    return v.isNull() ? 0 : qint64(qRound64(v.toDouble()));
}

bool neuctovana(const RecordSource& polozka) {
    return textPole(polozka, QStringLiteral("Stav")).toUpper() == QLatin1String("P");
}

bool skladova(const RecordSource& polozka) {
    return textPole(polozka, QStringLiteral("Druh_Pol")).toUpper() == QLatin1String("S");
}

void SouctyPolozek::pridej(const RecordSource& polozka) {
    // `soucty_` points at the vector given to the constructor, so that vector must outlive this
    // object.
    for (size_t i = 0; i < soucty_->size(); ++i)
        sumy_[i] += castkaPole(polozka, (*soucty_)[i].polozka);
}

int SouctyPolozek::rozdil(const RecordSource& hlavicka, Decimal tolerance) const {
    for (size_t i = 0; i < soucty_->size(); ++i)
        if ((castkaPole(hlavicka, (*soucty_)[i].hlavicka) - sumy_[i]).abs() > tolerance)
            return int(i);
    return -1;
}

} // namespace brix::sklad
