#include "pravidla.h"

#include "table.h"

namespace brix {

std::optional<int> OborSkladu(const QString& text, QString* zprava) {
    bool ok = false;
    const int obor = text.trimmed().toInt(&ok, 10);
    QString chyba;
    if (!ok)
        chyba = QStringLiteral("Obotr smí být v rozsahu 1..20");
    else if (obor < 1 || obor > kPocetOboru)
        chyba = QStringLiteral("Obor smí být v rozsahu 1..20");
    if (zprava) *zprava = chyba;
    if (!chyba.isEmpty()) return std::nullopt;
    return obor;
}

std::optional<OdmitnutiMeny> KontrolaKurzu(std::optional<double> kurs, std::optional<double> koef,
                                           std::optional<double> kursEur) {
    const double k = kurs.value_or(0);
    const double eur = kursEur.value_or(0);
    if (eur < 0)
        return OdmitnutiMeny{QStringLiteral("Kurz k EUR nesmí být záporný."),
                             QStringLiteral("Kurs_EUR")};
    if (k < 0 || (k == 0 && eur == 0))
        return OdmitnutiMeny{k < 0 ? QStringLiteral("Kurz musí být větší než 0")
                                   : QStringLiteral("Kurz musí být větší než 0 (kurz 0 jen s "
                                                    "kurzem k EUR, měna se pak přepočítává přes "
                                                    "euro)"),
                             QStringLiteral("Kurs")};
    if (koef && *koef <= 0)
        return OdmitnutiMeny{QStringLiteral("Koeficient musí být větší než 0"),
                             QStringLiteral("Koef")};
    return std::nullopt;
}

std::optional<QString> OdmitnutiSmazaniMeny(Database& db, const QString& kod,
                                            const QString& domaciMena) {
    const QString k = kod.trimmed().toUpper();
    if (k.isEmpty() || k != domaciMena.trimmed().toUpper()) return std::nullopt;
    // Few records: the list is read whole through a cursor of its own.
    Table meny(db, QStringLiteral("Ciselnik\\Meny"));
    meny.open();
    int zaznamu = 0;
    for (meny.first(); !meny.eof(); meny.next())
        if (meny.field(QStringLiteral("KOD_Meny")).asString().trimmed().toUpper() == k) ++zaznamu;
    if (zaznamu > 1) return std::nullopt;
    return QStringLiteral("Měnu %1 nelze smazat: je domácí měnou v nastavení programu (Servis, "
                          "Nastavení, „Domácí měna“). Nejprve tam uveďte jinou měnu.")
        .arg(k);
}

std::optional<QString> VarovaniSkonta(std::optional<qlonglong> splatnost,
                                      std::optional<qlonglong> skontoDni) {
    if (!splatnost || !skontoDni || *skontoDni <= *splatnost) return std::nullopt;
    return QStringLiteral("Lhůta skonta (%1 dní) je delší než splatnost (%2 dní): skonto by "
                          "platilo i po splatnosti. Chcete platební podmínku přesto uložit?")
        .arg(*skontoDni)
        .arg(*splatnost);
}

QString SablonaCelnihoSazebniku(bool znTisk) {
    return znTisk ? QStringLiteral("ciselnik\\CloSeznamZ.pts")
                  : QStringLiteral("ciselnik\\CloSeznam.pts");
}

} // namespace brix
