#pragma once
// The totals of a register's documents per partner ("S&oučet po zákaznících" of the delivery
// notes, the same per supplier of goods received): every document the register's header cursor
// shows (its filter and range as they are; its position kept) with a partner's name adds its
// amounts to the partner's row. The family says which header fields hold the name, the company
// number, the town and the amounts.
//
// Promises:
// - A row is one partner: by name, or by company number (IČO, compared ignoring case) when the
//   user totals by IČO, so two firms of one name stay two rows there. A document without a name
//   counts nowhere.
// - The work table lives under "Prac_Db" only while the report runs (data/pracovni_tabulka.h);
//   by name its rows are in the order of the name, by IČO in the order of the IČO (its index
//   "IdCis").

#include "decimal.h"
#include "pracovni_tabulka.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace brix {
class Table;
}

namespace brix::sklad {

// The header fields a family totals.
struct PopisSouhrnuPartneru {
    QString poleNazvu = QStringLiteral("Nazev");
    QString poleIco = QStringLiteral("ICO");
    QString poleMesta = QStringLiteral("MESTO");
    // The work table's amount fields and the header fields added into them, in order.
    std::vector<std::pair<QString, QString>> castky = {
        {QStringLiteral("Cena_Celk"), QStringLiteral("Cena_Celk")},
        {QStringLiteral("Zaklad"), QStringLiteral("Zaklad")},
        {QStringLiteral("DPH"), QStringLiteral("DPH")}};
};

enum class KlicSouhrnu { Nazev, Ico };

struct RadekSouhrnu {
    QString nazev; // the first document's name, cut to 40 characters
    QString ico;   // ... its company number (12)
    QString mesto; // ... its town (20)
    std::vector<Decimal> castky;
};

// The question that chooses the key: Yes by name, No by company number.
extern const QString kOtazkaSouctu;

// The rows, ordered by their key.
std::vector<RadekSouhrnu> SouhrnPartneru(Table& hlavicky, const PopisSouhrnuPartneru& popis,
                                         KlicSouhrnu klic);

// The report's work table ("Nazev" A40, "ICO" A12, "MESTO" A20, then the amounts) with the rows.
// Throws StorageError.
std::unique_ptr<PracovniTabulka> PracovniTabulkaSouhrnu(Database& db,
                                                        const PopisSouhrnuPartneru& popis,
                                                        KlicSouhrnu klic,
                                                        const std::vector<RadekSouhrnu>& radky);

} // namespace brix::sklad
