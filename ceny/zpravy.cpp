/*
 * Turns each recorded pricing message into the caption and text of its box. The caption is fixed
 * by the kind: Chyba for a missing document kind, Varování for a class out of range, a missing
 * rebate group or product and a zero rounding step, Upozornění for all others. Texts that name a
 * value either quote it or place it in the shared rate sentence.
 */
#include "zpravy.h"

#include "util/numeric.h"

namespace brix {

namespace {

const QString kChyba = QStringLiteral("Chyba");
const QString kUpozorneni = QStringLiteral("Upozornění");
const QString kVarovani = QStringLiteral("Varování");

QString vUvozovkach(const QString& s) {
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// The three zero-rate messages share this sentence and differ only in the currency and in the
// field that is 0; the date is written as dd.MM.yyyy with leading zeros.
QString nepouzitelnyKurs(const QString& mena, const QDate& datum, const QString& pole) {
    return QStringLiteral("Kurs měny %1 platný k %2 nelze použít (%3 je 0), převedená částka je 0")
        .arg(mena, datum.toString(QStringLiteral("dd.MM.yyyy")), pole);
}

} // namespace

TextZpravyCeny textZpravy(const ZpravaCeny& z) {
    switch (z.druh) {
    case DruhZpravyCeny::NepovolenyDruhCeny:
        return {kUpozorneni, QStringLiteral("Nepovolený druh ceny")};
    case DruhZpravyCeny::NeexistujiciDruh:
        return {kChyba, QStringLiteral("Neexistující druh, nelze nastavit zaokrouhlení")};
    case DruhZpravyCeny::NeexistujiciDRUH:
        return {kChyba, QStringLiteral("Neexistující DRUH")};
    case DruhZpravyCeny::OborMimoRozsah:
        return {kVarovani, QStringLiteral("Obor ") + vUvozovkach(z.hodnota) +
                               QStringLiteral(" mimo rozsah (1-20)")};
    case DruhZpravyCeny::RabatniSkupinaNenalezena:
        return {kVarovani, QStringLiteral("Rabatní skupina ") + vUvozovkach(z.hodnota) +
                               QStringLiteral(" nenalezena")};
    case DruhZpravyCeny::VyrobekNenalezenRabat:
        return {kVarovani, QStringLiteral("Výrobek nenalezen, nelze určit množstevní rabat")};
    case DruhZpravyCeny::SpecialniMnozstevniRabat:
        return {kUpozorneni, QStringLiteral("Výrobek má speciální množstevní rabat")};
    case DruhZpravyCeny::RabatStoProcent:
        return {kUpozorneni, QStringLiteral("Při rabatu 100 % nelze určit základní cenu")};
    case DruhZpravyCeny::NulovyKoef:
        return {kUpozorneni, nepouzitelnyKurs(z.hodnota, z.datum, QStringLiteral("Koef"))};
    case DruhZpravyCeny::NulovyKursEUR:
        return {kUpozorneni, nepouzitelnyKurs(z.hodnota, z.datum, QStringLiteral("Kurs_EUR"))};
    // The currency here is always EUR, so hodnota is not read for this kind.
    case DruhZpravyCeny::NulovyKursEura:
        return {kUpozorneni,
                nepouzitelnyKurs(QStringLiteral("EUR"), z.datum, QStringLiteral("Kurs"))};
    case DruhZpravyCeny::NulovyKrokZaokrouhleni:
        // The text is the shared constant kChybnyKrokZaokrouhleni, read as UTF-16.
        return {kVarovani, QString::fromUtf16(kChybnyKrokZaokrouhleni)};
    }
    // A value outside the enumerators, such as a cast integer, reaches this line and gets an empty
    // caption and text.
    return {};
}

} // namespace brix
