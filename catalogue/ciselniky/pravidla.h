#pragma once
// The rules of the code lists that need no form: the warehouse's field-of-business check, the
// currencies' rates and home currency, the payment terms' periods and the template of the
// customs-tariff list.

#include <QString>

#include <optional>

namespace brix {

class Database;

// The text of a warehouse's "Obor" box read as a whole number 1 .. 20. Not a number (blank,
// letters, a fraction): "Obotr smí být v rozsahu 1..20"; a number outside the range: "Obor smí
// být v rozsahu 1..20". The message is put into `zprava`; nullopt then.
std::optional<int> OborSkladu(const QString& text, QString* zprava);

// The field of business of a partner or a warehouse selects one of the rebate columns
// Rabat1 .. Rabat20 of the rebate groups.
inline constexpr int kPocetOboru = 20;

// The rate of a currency record (values as typed; nullopt for a blank box). `Kurs` must be above
// 0; a rate of 0 is taken only with a euro rate, since the currency then converts through the
// euro. `Kurs_EUR` is not negative, `Koef` (the units the rate is for) above 0. The refusal with
// the field it concerns, or nothing.
struct OdmitnutiMeny {
    QString zprava;
    QString pole;
};
std::optional<OdmitnutiMeny> KontrolaKurzu(std::optional<double> kurs, std::optional<double> koef,
                                           std::optional<double> kursEur);

// The last record of the home currency that the settings name is not deleted (the other dated
// records of that currency may be). The refusal, or nothing. Reads "Meny" of `db`.
std::optional<QString> OdmitnutiSmazaniMeny(Database& db, const QString& kod,
                                            const QString& domaciMena);

// A payment term whose cash-discount period is longer than its due period is most likely a
// typing error: the question to ask before it is saved, or nothing (blank boxes ask nothing).
std::optional<QString> VarovaniSkonta(std::optional<qlonglong> splatnost,
                                      std::optional<qlonglong> skontoDni);

// The customs-tariff list: "ciselnik\CloSeznamZ.pts" while character printing is set on,
// else "ciselnik\CloSeznam.pts".
QString SablonaCelnihoSazebniku(bool znTisk);

} // namespace brix
