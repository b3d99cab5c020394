#pragma once
// The product check of the product form ("Nastavení kontroly výrobků"): every product against
// the code list of designation 1, its stored markups against its prices, its excise duty against
// the customs tariff and, when asked, its stock figures against the ledger, the documents and
// their reservations. The ledger's and the documents' sums come from the stock checker
// (stock/kontrola_skladu.h), which counts as the posting engine does: every P_V but "V" is goods
// in, a transfer moves between warehouses and not out of the product, a mixed product moves its
// components. Findings go to the check table; with "Automatická oprava chyb" each product is
// repaired in one transaction with its findings.
//
// Decisions: a value correction of the 30 % rule is one ledger record per stock level, on its
// warehouse, so that the levels and the product agree after it; the stock sums are compared
// after the repairs made before them; a repair by the documents or of the reservations sets the
// product and its stock levels together (DisponMn follows); a sale unit `CenaZa` of 0 or a VAT
// of -100 % gives the MO margin 999 as a purchase price of 0 does; a purchase price per unit of
// 0 gives no 30 % finding, and a `Faktor_Bal` of 0 takes `NC_Netto` as the unit price.

#include "decimal.h"
#include "kontrola_dokladu.h"

#include <QDate>
#include <QString>

#include <functional>

namespace brix {
class Database;
class Progress;
} // namespace brix

namespace brix::kontrola {

struct VolbyKontrolyVyrobku {
    // Kept in "kontrdl.txt".
    bool CBKodOzn1 = true;
    bool CBPrir = true;
    bool CBOprava = true;
    bool CBSklZas = false;
    bool CBSpotrDan = true;
    // Not kept.
    bool kontrolaRezervace = false;
    bool opravaDleUctu = false; // "Oprava skl.zásob dle účtů"; else by the ledger's movements

    std::vector<std::pair<QString, bool*>> ulozene();
};

VolbyKontrolyVyrobku
CtiVolbyKontrolyVyrobku(const QString& datovyKoren,
                        const std::function<void(const QString& zprava)>& bezHodnoty = {});
bool ZapisVolbyKontrolyVyrobku(const QString& datovyKoren, const VolbyKontrolyVyrobku& v,
                               QString* chyba = nullptr);

namespace textyVyrobku {
inline const QString KodOzn1 = QStringLiteral("výrobek má neexistující kód.označ.1");
inline const QString VoPrirazka = QStringLiteral("výrobek nemá správnou VO přirážku");
inline const QString MoRabat = QStringLiteral("výrobek nemá správný MO rabat");
inline const QString SpotrDan = QStringLiteral("Nesprávná sazba spotřební daně");
inline const QString Objem = QStringLiteral("Chybí OBJEM pro výpočet spotřební daně");
inline const QString PrumCena = QStringLiteral("Výrobek-prům.sklad.cena se liší o více než 30%");
inline const QString VyrobekKs = QStringLiteral("Výrobek-nesprávný součet sklad.položek");
inline const QString VyrobekKc = QStringLiteral("Výrobek-nesprávný součet skl.pol.-sklad.cena");
inline const QString SkladKs = QStringLiteral("Sklady-nesprávný součet sklad.položek");
inline const QString SkladKc = QStringLiteral("Sklady-nesprávný součet skl.pol.-sklad.cena");
inline const QString DokladyKs = QStringLiteral("skl.zásoba nesouhlasí se součtem položek účtů");
inline const QString Rezervace = QStringLiteral("rezervace nesouhlasí se součtem položek účtů");
} // namespace textyVyrobku

// The expected markups of a product: the VO markup over the unit purchase price and the MO
// margin, each step-rounded to 0.01.
Decimal OcekavanaVoPrirazka(Decimal pcZakl, Decimal cenaZa, Decimal ncNetto, Decimal faktorBal);
Decimal OcekavanaMoMarze(Decimal moCena, Decimal cenaZa, Decimal dph, Decimal ncNetto);

struct VysledekKontrolyVyrobku {
    int vyrobku = 0; // products checked
    int nalezu = 0;  // findings written
    bool preruseno = false;
};

// Runs the check over every product in number order; the check table is emptied first. The
// progress gets one step per product; a cancel keeps what the products before it committed.
// Throws StorageError (the product being checked is rolled back).
VysledekKontrolyVyrobku KontrolujVyrobky(Database& db, const VolbyKontrolyVyrobku& volby,
                                         Progress& prubeh, const QDate& dnes);

} // namespace brix::kontrola
